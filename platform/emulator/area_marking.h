#pragma once
// State of the marking area, one per register (markingState(device)):
// - the marking notifications the fiscal storage keeps, handed out block by block and removed
//   when their reading is confirmed with the right check sum;
// - the marking-code work: the code on check, the answers of the checks (scripted by tests for
//   each planned item status), the results accepted, declined and kept, the product codes sent;
// - the storage's archive read for export and the file it was saved to.
// Tests read and preset it under the emulator's lock:
// EmulatorControl::withDevice([](EmulatedDevice& d) { markingState(d)... }).

#include "driver/kelvane_meta.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace emu {

class EmulatedDevice;
class PropertyStore;

// One notification: bytes 2..3 hold its CRC-16 (CCITT-FALSE over bytes 0..1 and 4..end), low
// byte first.
struct StoredNotification {
    StoredNotification() = default;
    StoredNotification(int32_t n, QByteArray bytes, QDateTime made = {})
        : number(n), data(std::move(bytes)), at(std::move(made))
    {
    }
    int32_t number = 0;
    QByteArray data;
    QDateTime at; // when the storage made it
};

// The room the storage has for notifications, bytes.
inline constexpr int kNotificationRoom = 64 * 1024;

// What a marking-code check answers.
struct MarkingCheckAnswer {
    int localResult = 3;     // CheckItemLocalResult: bit 0 checked, bit 1 positive; -1 no local check
    int localError = 0;      // CheckItemLocalError 0..4
    int markingType2 = 2;    // MarkingType2
    int serverError = 0;     // KMServerErrorCode: -1 no online check, 0 answered, 32 error, 255 no answer
    int serverStatus = 0x0F; // KMServerCheckingStatus: bits 0..4, or the reason when serverError is 32
    QByteArray serverTLV;    // the server's answer tags (TLVDataHex)
};

// A product code sent for the next item (FNSendItemCodeData).
struct SentItemCode {
    int markingType = 0;
    QByteArray serial; // GS1 Data Matrix: the serial number's bytes, with its GTIN
    QString gtin;
    QByteArray barcode; // any other type
};

// A code checked (FNCheckItemBarcode) with what came with it.
struct CheckedCode {
    QByteArray code;
    int itemStatus = 0;
    bool withOSU = false;
    QByteArray quantityTLV; // TLVDataHex given with the check
};

struct MarkingState {
    MarkingState();

    // ---- Notifications, first available first ----
    std::vector<StoredNotification> notifications;
    int blockSize = 128;  // bytes of a block (the last block of a notification may be shorter)
    int rewindOffset = 0; // where FNBeginReadNotifications puts the reading in the first notification
    size_t readIndex = 0; // the notification whose next block is read
    int readOffset = 0;   // and the offset of that block
    struct Confirmation {
        int32_t number;
        int32_t checkSum;
    };
    std::vector<Confirmation> confirmed; // every confirmed reading, in order

    // ---- Marking codes ----
    // The answer of a check by the planned item status (ItemStatus 1..6); a status without one
    // answers from the code (checkAnswerFor).
    std::map<int, MarkingCheckAnswer> answers;
    int checkStatus = 1; // MCCheckStatus: 1 no code on check, 2 sent, 4 answered
    QByteArray codeOnCheck;
    MarkingCheckAnswer lastAnswer;
    std::vector<CheckedCode> checked;
    std::vector<QByteArray> accepted;
    std::vector<QByteArray> declined;
    int savedResults = 0;     // MCCheckResultSavedCount: accepted results kept for the receipt
    int realizationCount = 0; // MCRealizationCount: codes in the notification being built
    std::vector<QByteArray> realized; // the codes of the open receipt's items, in order
    int32_t lastNumber = 0;           // the number of the last notification made
    std::vector<SentItemCode> sentItemCodes;

    // ---- The archive read for export ----
    bool archiveBegun = false;
    std::vector<uint32_t> archiveRead; // document numbers in reading order
    QString savedFileName;
    int savedArchiveType = -1; // FNArchiveType of the last save
    bool savedMarkingOnly = false;
};

MarkingState& markingState(EmulatedDevice& device);

// How full the storage's room for notifications is: the bytes of the notifications it keeps
// against kNotificationRoom, in percent rounded up (one notification of a byte shows as 1 %).
int notificationFillPercent(const MarkingState& m);

// A receipt item made: with a result accepted and saved, the item carries the oldest code not yet
// sold, uses up its saved result and counts in the realisation.
void markingItemAdded(EmulatedDevice& device);
// The receipt closed: with marked items, the storage makes a notification of their codes (to be
// read and confirmed like any other) and the realisation starts anew.
void markingReceiptClosed(EmulatedDevice& device);
// The receipt cancelled: its codes are sold in no notification.
void markingReceiptCancelled(EmulatedDevice& device);

// The CRC-16 of a notification (its bytes 2..3 left out).
uint16_t notificationCrc(const QByteArray& data);
// A notification of `size` bytes (at least 4) numbered `number`, its CRC-16 in place; with
// goodCrc false the stored CRC is wrong.
QByteArray makeNotification(int32_t number, int size, bool goodCrc = true);

// The code the marking methods read: BarCode and BarcodeHex are two views of one byte string;
// writing one sets the other (a hexadecimal text that is no byte string leaves BarCode alone).
void barcodeViewWritten(PropertyStore& props, kelvane::Prop written);

} // namespace emu
