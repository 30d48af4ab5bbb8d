#pragma once
// The fast-payment processing as the emulated driver offers it: payments kept in memory with
// identifiers numbered from 1 (so every run gives the same ones), their statuses, the register's
// static payment link, and what SaveParams kept. No network. Tests set the next status a query
// answers through the register's state:
//
//     EmulatorControl::withDevice([](EmulatedDevice& d) {
//         d.state<TallimarState>().nextStatus = 12;
//         d.state<TallimarState>().nextFinal = true;
//     });

#include "common/kelvane_types.h"

#include <QString>

#include <optional>
#include <vector>

namespace emu {

struct TallimarPayment {
    QString serverId;
    QString clientId;
    QString link; // the link the payer's QR code carries
    kelvane::Currency amount;
    kelvane::Currency refunded;
    int status = 1;
    bool final = false;
};

struct TallimarState {
    // Where the processing's links point; no such host is ever contacted.
    static constexpr const char* kLinkBase = "https://qr.example.test/";

    std::vector<TallimarPayment> payments;
    int current = -1; // the payment the driver acts on (the last one made or refunded)
    int linksMade = 0;
    // The next status query answers these once instead of the payment's progress.
    std::optional<int> nextStatus;
    std::optional<bool> nextFinal;
    // The driver's settings as SaveParams kept them.
    std::optional<QString> savedCashRegisterCode;

    TallimarPayment* find(const QString& serverId);
};

// Statuses after which the payment changes no more by itself: done, failed, cancelled, refunded.
bool tallimarStatusFinal(int status);

} // namespace emu
