#pragma once
// State of the fiscal-storage area: the storage's identity and resources, and the answer of the
// OKP key update. One per register: fiscalStorage(device). The storage's documents are the
// register's archive (EmulatedDevice::archive(), fiscal_model.h).

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace emu {

class CallContext;
class EmulatedDevice;

struct FiscalStorageState {
    QDate expiry = QDate(2028, 1, 15);
    QString softVersion = QStringLiteral("fn v 2.13.5");
    int softType = 1; // 0 debug, 1 serial
    QString implementation = QStringLiteral("ФН-1.2 исп. 36-3");
    int reregistrationLimit = 30;
    uint32_t documentCapacity = 250000; // documents kept five years
    uint32_t resource30DayKb = 512;
    bool keepsNotifications = true; // false: the storage keeps no marking notifications (fill -1)
    int notificationSize = 0;       // the marking notification being built, bytes
    int osuSupportStatus = 0;       // 0 supported and off, 1 on, 255 not supported

    // The answer data of the OKP key update (raw command FE E1): the first byte is the count of
    // keys updated (0-2), 254 nothing done, 255 no link with the server; empty for no answer.
    QByteArray okpKeyUpdateAnswer = QByteArray(1, '\0');

    int lastResetRequest = -1; // RequestType of the last FNResetState
    int counterSyncs = 0;
};

// The register's storage state; the archive is filled on the way (so that a storage in fiscal
// mode shows its history from the first look).
FiscalStorageState& fiscalStorage(EmulatedDevice& device);

// Opens the session of the linked register and prints its report, answering the report's
// DocumentNumber and FiscalSign, or refuses (Session::open; no paper: kNoReceiptPaper).
int32_t openSession(CallContext& ctx);
// The archive's document numbered DocumentNumber, or null with the refusal in code (no storage,
// no such document).
struct FiscalDocument;
const FiscalDocument* findArchiveDocument(CallContext& ctx, int32_t& code);

// Prints the text lines on the register's paper, one paper line each.
void printLines(EmulatedDevice& device, const QStringList& lines);

// Closes the open session of the linked register (the Z report's fiscal part), answering the
// report's DocumentNumber and FiscalSign, or refuses (Session::close). Printing is the caller's.
int32_t closeSession(CallContext& ctx);

} // namespace emu
