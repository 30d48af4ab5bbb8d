#pragma once
// State of the fiscal-storage area: the archive of fiscal documents (found by number), the
// storage's identity and resources, and the answer of the OKP key update. One per register:
// fiscalStorage(device), which fills the archive of a storage in fiscal mode on first use and
// takes over the registration reports that the fiscal-status area builds.

#include "driver/kelvane_types.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>

namespace emu {

class CallContext;
class EmulatedDevice;

// One fiscal document of the archive. The fields a type does not carry stay at their defaults.
struct FNDocument {
    int type = 0; // as FNFindDocument's DocumentType: 1, 11, 2, 21, 3, 31, 4, 41, 5, 6
    uint32_t number = 0;
    QDateTime at;
    uint32_t fiscalSign = 0;
    bool ticketReceived = true;
    // Registration (1, 11) and closing of the storage (6).
    QString inn;
    QString innOfd;
    QString rnm;
    int taxType = 0;
    int workMode = 0;
    int workModeEx = 0;
    int reasonCode = 0;
    uint32_t reasonCodeEx = 0;
    // Session reports (2, 5) and receipts.
    int sessionNumber = 0;
    // Receipts and forms (3, 4, 31, 41).
    int operationType = 0;
    kelvane::Currency summ;
    // Settlement-state report (21).
    int documentCount = 0;
    QDateTime firstUnconfirmedAt;
};

struct FiscalStorageState {
    bool seeded = false;
    int syncedRegistrations = 0; // registration reports of the status area already in the archive
    std::map<uint32_t, FNDocument> documents;

    QDate expiry = QDate(2028, 1, 15);
    QString softVersion = QStringLiteral("fn v 2.13.5");
    int softType = 1; // 0 debug, 1 serial
    QString implementation = QStringLiteral("ФН-1.2 исп. 36-3");
    int reregistrationLimit = 30;
    uint32_t documentCapacity = 250000; // documents kept five years
    uint32_t resource30DayKb = 512;
    int markingFillPercentage = 0; // -1: the storage keeps no marking notifications
    int notificationSize = 0;      // the marking notification being built, bytes
    int osuSupportStatus = 0;      // 0 supported and off, 1 on, 255 not supported

    // The answer data of the OKP key update (raw command FE E1): the first byte is the count of
    // keys updated (0-2), 254 nothing done, 255 no link with the server; empty for no answer.
    QByteArray okpKeyUpdateAnswer = QByteArray(1, '\0');

    int lastResetRequest = -1; // RequestType of the last FNResetState
    int counterSyncs = 0;
};

// The register's storage state: the archive is filled on first use (a storage in fiscal mode
// has a registration, a session with a receipt, a re-registration, a settlement report and a
// correction form; a closed one also its closing report) and picks up registration reports
// built since.
FiscalStorageState& fiscalStorage(EmulatedDevice& device);

// Numbers a new document after the last one (fiscal sign, time now), keeps it and returns it.
const FNDocument& appendFiscalDocument(EmulatedDevice& device, FNDocument doc);

// Closes the open session of the linked register (the Z report's fiscal part): refuses outside
// an open session (or with a document open, or a date waiting for confirmation) and with a
// storage not in fiscal mode; numbers the session, archives its closing report and answers its
// DocumentNumber and FiscalSign. Printing is the caller's.
int32_t closeSession(CallContext& ctx);

} // namespace emu
