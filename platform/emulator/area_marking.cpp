// Area: marking. The fiscal storage's marking notifications (begun, read block by block,
// confirmed), the marking-code work of the format 1.2 (a code sent for recognition, checked by
// the storage and the marking server, accepted or declined, the kept results cleared, the work
// status), the product code of the format 1.05, the TLV of a tag built inside the component, and
// the export of the storage's archive (begun, read document by document, saved to a file).
#include "platform/emulator/area_marking.h"

#include "common/code_pages.h"
#include "common/crc16.h"
#include "common/hex_text.h"
#include "common/safe_save.h"
#include "platform/emulator/area_fiscal_storage.h"
#include "platform/emulator/area_tags.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/fiscal_model.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/printing_support.h"
#include "platform/emulator/property_store.h"

#include <QDir>

#include <algorithm>
#include <optional>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

constexpr char kGS = 0x1D;
constexpr int kTypeSTLV = 8;
// The storage's room for notifications, for the fill class of the work status.

// GS1 Data Matrix, and the other code types the storage tells apart.
constexpr int kDataMatrix = 17485;

// Unspaced upper-case hexadecimal, as the component gives TLV data.
QString plainHex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

} // namespace

// ---- State ----

MarkingState::MarkingState()
{
    // A storage with three notifications waiting: one block, three blocks, two blocks.
    const QDateTime made(QDate(2024, 3, 20), QTime(10, 0), Qt::UTC);
    notifications = {{1, makeNotification(1, 100), made},
                     {2, makeNotification(2, 300), made.addSecs(600)},
                     {3, makeNotification(3, 180), made.addSecs(1200)}};
    lastNumber = 3;
}

MarkingState& markingState(EmulatedDevice& device) { return device.state<MarkingState>(); }

int notificationFillPercent(const MarkingState& m)
{
    qint64 used = 0;
    for (const StoredNotification& n : m.notifications)
        used += n.data.size();
    return int((used * 100 + kNotificationRoom - 1) / kNotificationRoom);
}

uint16_t notificationCrc(const QByteArray& data) { return CRCCITT16(data.left(2) + data.mid(4), 0x1021, 0xFFFF); }

QByteArray makeNotification(int32_t number, int size, bool goodCrc)
{
    QByteArray data(std::max(size, 4), '\0');
    data[0] = char(0x01); // a notification of sale
    data[1] = char(0x00);
    for (int i = 4; i < data.size(); ++i)
        data[i] = char((number * 31 + i * 7) & 0xFF);
    uint16_t crc = notificationCrc(data);
    if (!goodCrc)
        crc ^= 0xFFFF;
    data[2] = char(crc & 0xFF);
    data[3] = char(crc >> 8);
    return data;
}

void markingItemAdded(EmulatedDevice& device)
{
    MarkingState& m = markingState(device);
    if (m.savedResults <= 0)
        return;
    // The accepted codes not yet sold, oldest first: those before the saved ones were used up.
    const size_t index = m.accepted.size() - size_t(std::min<int>(m.savedResults, int(m.accepted.size())));
    if (index < m.accepted.size())
        m.realized.push_back(m.accepted[index]);
    --m.savedResults;
    ++m.realizationCount;
}

void markingReceiptClosed(EmulatedDevice& device)
{
    MarkingState& m = markingState(device);
    if (m.realizationCount <= 0)
        return;
    // A notification of sale: its header, then each code with its length.
    QByteArray body;
    for (const QByteArray& code : m.realized) {
        body.append(char(std::min<qsizetype>(code.size(), 255)));
        body.append(code.left(255));
    }
    const int32_t number = ++m.lastNumber;
    QByteArray data = makeNotification(number, int(4 + body.size()));
    data.replace(4, body.size(), body);
    const uint16_t crc = notificationCrc(data);
    data[2] = char(crc & 0xFF);
    data[3] = char(crc >> 8);
    m.notifications.push_back({number, data, device.now()});
    m.realized.clear();
    m.realizationCount = 0;
}

void markingReceiptCancelled(EmulatedDevice& device)
{
    MarkingState& m = markingState(device);
    m.realized.clear();
    m.realizationCount = 0;
}

void barcodeViewWritten(PropertyStore& props, Prop written)
{
    if (written == Prop::BarCode) {
        props.setString(Prop::BarcodeHex, plainHex(textToBytes(props.string(Prop::BarCode))));
    } else if (written == Prop::BarcodeHex) {
        if (const std::optional<QByteArray> bytes = parseHexBytes(props.string(Prop::BarcodeHex)))
            props.setString(Prop::BarCode, bytesToText(*bytes));
    }
}

namespace {

// 0 with a storage, else the refusal of a register without one.
int32_t storageCheck(CallContext& ctx) { return ctx.device().fsPresent ? codes::kOk : refuse(ctx, codes::kFnFailure); }

// ---- Notifications ----

int32_t fnBeginReadNotifications(CallContext& ctx)
{
    if (const int32_t r = storageCheck(ctx); r != codes::kOk)
        return r;
    MarkingState& m = markingState(ctx.device());
    m.readIndex = 0;
    m.readOffset = m.notifications.empty() ? 0 : std::clamp(m.rewindOffset, 0, int(m.notifications[0].data.size()));
    const int count = int(m.notifications.size());
    const int32_t first = count ? m.notifications[0].number : 0;
    const int size = count ? int(m.notifications[0].data.size()) : 0;
    ctx.setInt(Prop::NotificationCount, count);
    ctx.setInt(Prop::NotificationNumber, first);
    ctx.setInt(Prop::NotificationSize, size);
    ctx.addAnswerLe16(uint16_t(count));
    ctx.addAnswerLe32(uint32_t(first));
    ctx.addAnswerLe16(uint16_t(size));
    return codes::kOk;
}

// The next block of the notification being read; past its end the next notification; past the
// last one the storage has no data (8).
int32_t fnReadNotificationBlock(CallContext& ctx)
{
    if (const int32_t r = storageCheck(ctx); r != codes::kOk)
        return r;
    MarkingState& m = markingState(ctx.device());
    while (m.readIndex < m.notifications.size() && m.readOffset >= m.notifications[m.readIndex].data.size()) {
        ++m.readIndex;
        m.readOffset = 0;
    }
    if (m.readIndex >= m.notifications.size())
        return refuse(ctx, codes::kFnNoData);
    const StoredNotification& n = m.notifications[m.readIndex];
    const QByteArray block = n.data.mid(m.readOffset, std::max(m.blockSize, 1));
    ctx.setInt(Prop::NotificationNumber, n.number);
    ctx.setInt(Prop::NotificationSize, int(n.data.size()));
    ctx.setInt(Prop::DataOffset, m.readOffset);
    ctx.setString(Prop::DataBlock, bytesToText(block));
    ctx.addAnswerLe32(uint32_t(n.number));
    ctx.addAnswerLe16(uint16_t(n.data.size()));
    ctx.addAnswerLe16(uint16_t(m.readOffset));
    ctx.addAnswer(block);
    m.readOffset += int(block.size());
    return codes::kOk;
}

// The reading of a notification confirmed: its number and its CRC-16; it leaves the storage.
int32_t fnConfirmNotificationRead(CallContext& ctx)
{
    if (const int32_t r = storageCheck(ctx); r != codes::kOk)
        return r;
    MarkingState& m = markingState(ctx.device());
    const int32_t number = ctx.getInt(Prop::NotificationNumber);
    const int32_t checkSum = ctx.getInt(Prop::CheckSum);
    ctx.addRequestLe32(uint32_t(number));
    ctx.addRequestLe16(uint16_t(checkSum));
    const auto it = std::find_if(m.notifications.begin(), m.notifications.end(),
                                 [number](const StoredNotification& n) { return n.number == number; });
    if (it == m.notifications.end())
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Нет уведомления с номером %1").arg(number));
    const QByteArray& data = it->data;
    const int stored = data.size() < 4 ? 0 : uint8_t(data[2]) | (uint8_t(data[3]) << 8);
    if (checkSum != stored)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверная контрольная сумма уведомления %1").arg(number));
    const size_t index = size_t(it - m.notifications.begin());
    m.notifications.erase(it);
    if (index < m.readIndex)
        --m.readIndex;
    else if (index == m.readIndex)
        m.readOffset = 0;
    m.confirmed.push_back({number, checkSum});
    return codes::kOk;
}

// ---- Marking codes ----

// The code the caller gave: the BarCode view, unless BarcodeHex was written last and is no
// hexadecimal byte string.
bool codeBytes(CallContext& ctx, QByteArray& code)
{
    if (lastWritten(ctx, Prop::BarCode, Prop::BarcodeHex, Prop::BarCode) == Prop::BarcodeHex &&
        !parseHexBytes(ctx.getString(Prop::BarcodeHex)))
        return false;
    code = textToBytes(ctx.getString(Prop::BarCode));
    return !code.isEmpty();
}

struct CodeKind {
    int type = 0;   // MarkingType
    int typeEx = 0; // MarkingTypeEx of a GS1 Data Matrix code
};

bool allDigits(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The code's type as the storage recognises it: the product codes by their length (with the
// OSU sign the OSU kinds of EAN-8, EAN-13 and ITF-14), the fur code, the short tobacco code, the
// EGAIS codes, and a GS1 element string with its check code (AI 92 of 88 or 44 characters, or
// the symmetric AI 93).
CodeKind classify(const QByteArray& code, bool osu)
{
    const int n = int(code.size());
    if ((n == 8 || n == 13 || n == 14) && allDigits(code)) {
        const int plain = n == 8 ? 17672 : n == 13 ? 17677 : 18702;
        const int withOsu = n == 8 ? 20232 : n == 13 ? 20237 : 20238;
        return {osu ? withOsu : plain, 0};
    }
    if (n == 20 && code[2] == '-' && code[9] == '-')
        return {21062, 0};
    if (n == 29)
        return {kDataMatrix, 2};
    if (n == 68)
        return {50452, 0};
    if (n == 150)
        return {50462, 0};
    if (n > 18 && code.startsWith("01") && allDigits(code.mid(2, 14))) {
        const QList<QByteArray> parts = code.split(kGS);
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (parts[i].startsWith("92"))
                return {kDataMatrix, parts[i].size() - 2 >= 88 ? 0 : 3};
            if (parts[i].startsWith("93"))
                return {kDataMatrix, 1};
        }
        return {kDataMatrix, 255};
    }
    return {0, 0};
}

// MarkingType2 of a code kind: 2 KM-88, 5 symmetric (4 characters), 1 short, 3 KM-44, 255 a code
// not to be checked, 0 unidentified.
int markingType2(const CodeKind& k)
{
    if (k.type != kDataMatrix)
        return 0;
    switch (k.typeEx) {
    case 0: return 2;
    case 1: return 5;
    case 2: return 1;
    case 3: return 3;
    default: return 255;
    }
}

// The answer of a check without a scripted one: a KM-88 code is checked by the storage with a
// positive result, any other code cannot be; the server confirms the code and the status.
MarkingCheckAnswer checkAnswerFor(const CodeKind& k)
{
    MarkingCheckAnswer a;
    const bool checkable = k.type == kDataMatrix && k.typeEx == 0;
    a.localResult = checkable ? 3 : 0;
    a.localError = checkable ? 0 : 1;
    a.markingType2 = markingType2(k);
    a.serverError = 0;
    // The server confirms the code and the status of a code the storage checked; of a code it
    // could not check only the status it finds; of a code it does not recognise nothing.
    a.serverStatus = checkable ? 0x0F : k.type != 0 && a.markingType2 != 255 ? 0x0C : 0x00;
    a.serverTLV = le16(2106) + le16(1) + QByteArray(1, char(a.serverStatus));
    return a;
}

void setLocalAnswer(CallContext& ctx, const CodeKind& k, const MarkingCheckAnswer& a)
{
    ctx.setInt(Prop::MarkingType, k.type);
    ctx.setInt(Prop::MarkingTypeEx, k.typeEx);
    ctx.setInt(Prop::CheckItemLocalResult, a.localResult);
    ctx.setInt(Prop::CheckItemLocalError, a.localError);
    ctx.setInt(Prop::MarkingType2, a.markingType2);
    ctx.addAnswerLe16(uint16_t(k.type));
    ctx.addAnswer({uint8_t(k.typeEx), uint8_t(a.localResult), uint8_t(a.localError), uint8_t(a.markingType2)});
}

// Recognition: the code goes to the storage, which names its type and checks it locally.
int32_t fnSendItemBarcode(CallContext& ctx)
{
    if (const int32_t r = storageCheck(ctx); r != codes::kOk)
        return r;
    QByteArray bytes;
    if (!codeBytes(ctx, bytes))
        return codes::kBadParameter;
    ctx.addRequest(bytes);
    MarkingState& m = markingState(ctx.device());
    const CodeKind k = classify(bytes, ctx.getBool(Prop::MCOSUSign));
    MarkingCheckAnswer a = checkAnswerFor(k);
    a.serverError = -1;
    setLocalAnswer(ctx, k, a);
    ctx.setInt(Prop::KMServerErrorCode, -1);
    m.codeOnCheck = bytes;
    m.lastAnswer = a;
    m.checkStatus = 2;
    return codes::kOk;
}

// The check: the planned status and the quantity tags go with the code; the storage checks it
// and, when the register reaches the server, the server answers.
int32_t fnCheckItemBarcode(CallContext& ctx)
{
    if (const int32_t r = storageCheck(ctx); r != codes::kOk)
        return r;
    QByteArray bytes;
    if (!codeBytes(ctx, bytes))
        return codes::kBadParameter;
    const int status = ctx.getInt(Prop::ItemStatus);
    if (status < 1 || status > 6)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный планируемый статус товара %1").arg(status));
    const std::optional<QByteArray> quantity = parseHexBytes(ctx.getString(Prop::TLVDataHex));
    if (!quantity)
        return ctx.fail(codes::kBadParameter, QStringLiteral("Неверные данные TLV"));
    ctx.addRequest({uint8_t(status)});
    ctx.addRequest(bytes);
    ctx.addRequest(*quantity);
    MarkingState& m = markingState(ctx.device());
    const CodeKind k = classify(bytes, ctx.getBool(Prop::MCOSUSign));
    const auto scripted = m.answers.find(status);
    const MarkingCheckAnswer a = scripted != m.answers.end() ? scripted->second : checkAnswerFor(k);
    setLocalAnswer(ctx, k, a);
    ctx.setInt(Prop::KMServerErrorCode, a.serverError);
    ctx.setInt(Prop::KMServerCheckingStatus, a.serverStatus);
    ctx.setString(Prop::TLVDataHex, plainHex(a.serverTLV));
    ctx.addAnswer({uint8_t(a.serverError), uint8_t(a.serverStatus)});
    ctx.addAnswer(a.serverTLV);
    m.checked.push_back({bytes, status, ctx.getBool(Prop::MCCheckWithOSU), *quantity});
    m.codeOnCheck = bytes;
    m.lastAnswer = a;
    m.checkStatus = a.serverError == -1 ? 2 : 4;
    return codes::kOk;
}

// The result of the code on check, accepted or declined; the saved result is answered.
int32_t decideCode(CallContext& ctx, bool accept)
{
    if (const int32_t r = storageCheck(ctx); r != codes::kOk)
        return r;
    MarkingState& m = markingState(ctx.device());
    if (m.checkStatus < 2 || m.codeOnCheck.isEmpty())
        return refuse(ctx, codes::kFnWrongState);
    const int saved = m.lastAnswer.serverError == 0 ? m.lastAnswer.serverStatus : 0;
    ctx.setInt(Prop::KMServerCheckingStatus, saved);
    ctx.addAnswer({uint8_t(saved)});
    if (accept) {
        m.accepted.push_back(m.codeOnCheck);
        ++m.savedResults;
    } else {
        m.declined.push_back(m.codeOnCheck);
    }
    m.codeOnCheck.clear();
    m.checkStatus = 1;
    return codes::kOk;
}

int32_t fnAcceptMakringCode(CallContext& ctx) { return decideCode(ctx, true); }
int32_t fnDeclineMarkingCode(CallContext& ctx) { return decideCode(ctx, false); }

int32_t fnMarkingClearBuffer(CallContext& ctx)
{
    if (const int32_t r = storageCheck(ctx); r != codes::kOk)
        return r;
    MarkingState& m = markingState(ctx.device());
    m.savedResults = 0;
    m.codeOnCheck.clear();
    m.checkStatus = 1;
    return codes::kOk;
}

// The work status: the check's state, the notification being built, which commands are allowed
// (bit 0 a check, bit 1 accepting or declining, bit 2 clearing the kept results), the counts and
// the fill class of the notifications' room.
int32_t fnGetMarkingCodeWorkStatus(CallContext& ctx)
{
    if (const int32_t r = storageCheck(ctx); r != codes::kOk)
        return r;
    const MarkingState& m = markingState(ctx.device());
    const int percent = notificationFillPercent(m);
    const int fill = percent < 50 ? 0 : percent < 80 ? 1 : percent < 90 ? 2 : 3;
    const int flags = 0x01 | (m.checkStatus >= 2 ? 0x02 : 0) | (m.savedResults > 0 ? 0x04 : 0);
    ctx.setInt(Prop::MCCheckStatus, m.checkStatus);
    ctx.setInt(Prop::MCNotificationStatus, m.realizationCount > 0 ? 1 : 0);
    ctx.setInt(Prop::MCCommandFlags, flags);
    ctx.setInt(Prop::MCCheckResultSavedCount, m.savedResults);
    ctx.setInt(Prop::MCRealizationCount, m.realizationCount);
    ctx.setInt(Prop::MCStorageSize, fill);
    ctx.setInt(Prop::MessageCount, int(m.notifications.size()));
    ctx.addAnswer({uint8_t(m.checkStatus), uint8_t(m.realizationCount > 0 ? 1 : 0), uint8_t(flags),
                   uint8_t(m.savedResults), uint8_t(m.realizationCount), uint8_t(fill)});
    ctx.addAnswerLe16(uint16_t(m.notifications.size()));
    return codes::kOk;
}

// The product code of the format 1.05 for the next item: a GS1 Data Matrix code as serial number
// and GTIN, any other type as its barcode.
int32_t fnSendItemCodeData(CallContext& ctx)
{
    if (const int32_t r = storageCheck(ctx); r != codes::kOk)
        return r;
    static const int known[] = {0, 17672, 17677, 18702, kDataMatrix, 21062, 50452, 50462};
    SentItemCode sent;
    sent.markingType = ctx.getInt(Prop::MarkingType);
    if (std::find(std::begin(known), std::end(known), sent.markingType) == std::end(known))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный тип маркировки %1").arg(sent.markingType));
    ctx.addRequestLe16(uint16_t(sent.markingType));
    if (sent.markingType == kDataMatrix) {
        sent.serial = textToBytes(ctx.getString(Prop::SerialNumber));
        sent.gtin = ctx.getString(Prop::GTIN);
        ctx.addRequest(cp1251::fromUnicode(sent.gtin));
        ctx.addRequest(sent.serial);
    } else {
        if (!codeBytes(ctx, sent.barcode))
            return codes::kBadParameter;
        ctx.addRequest(sent.barcode);
    }
    markingState(ctx.device()).sentItemCodes.push_back(std::move(sent));
    return codes::kOk;
}

// The TLV of the tag in TagNumber with its value, as unspaced hexadecimal in TLVDataHex; type 8
// gives the composite begun with FNBeginSTLVTag and filled with FNAddTag.
int32_t getTagAsTLV(CallContext& ctx)
{
    FiscalTag tag;
    if (ctx.getInt(Prop::TagType) == kTypeSTLV) {
        const std::optional<FiscalTag>& container = ctx.device().state<FiscalTagsState>().container;
        if (!container)
            return ctx.fail(codes::kNotInThisMode, QStringLiteral("Составной тег не начат"));
        tag = *container;
    } else if (const int32_t r = readFiscalTag(ctx, tag); r != codes::kOk) {
        return r;
    }
    ctx.setString(Prop::TLVDataHex, plainHex(fiscalTagBytes(tag)));
    return codes::kOk;
}

// ---- The archive export ----

int32_t fnBeginReadArchive(CallContext& ctx)
{
    if (const int32_t r = storageCheck(ctx); r != codes::kOk)
        return r;
    MarkingState& m = markingState(ctx.device());
    m.archiveBegun = true;
    m.archiveRead.clear();
    return codes::kOk;
}

int32_t fnReadArchiveItem(CallContext& ctx)
{
    MarkingState& m = markingState(ctx.device());
    if (!m.archiveBegun)
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Чтение архива не начато"));
    int32_t code = codes::kOk;
    const FiscalDocument* doc = findArchiveDocument(ctx, code);
    if (!doc)
        return code;
    ctx.setInt(Prop::DocumentType, doc->type);
    ctx.addAnswerLe16(uint16_t(doc->type));
    m.archiveRead.push_back(doc->number);
    return codes::kOk;
}

bool hasTag(const FiscalDocument& doc, int tag)
{
    for (const FiscalTag& t : doc.tags)
        if (t.tag == tag)
            return true;
    for (const SentFiscalTag& t : doc.operationTags)
        if (t.tag.tag == tag)
            return true;
    return false;
}

// The documents read, as the file of the type: 0 the documents' TLV (each: number and length,
// 32 bits little-endian, and its records), 1 their text (Windows-1251, each line ended by CR LF,
// an empty line after each document). MarkingOnly keeps the receipts with tag 1162 alone.
QByteArray archiveFile(const FiscalArchive& archive, const std::vector<uint32_t>& numbers, int type, bool markingOnly)
{
    QByteArray file;
    for (const uint32_t number : numbers) {
        const FiscalDocument* doc = archive.find(number);
        if (!doc || (markingOnly && !(doc->isReceipt() && hasTag(*doc, 1162))))
            continue;
        if (type == 0) {
            QByteArray records;
            for (const QByteArray& r : documentRecords(*doc))
                records += r;
            file += le32(doc->number) + le32(uint32_t(records.size())) + records;
        } else {
            const QString text = documentText(*doc, true).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            file += cp1251::fromUnicode(text + QStringLiteral("\r\n\r\n"));
        }
    }
    return file;
}

int32_t fnSaveArchive(CallContext& ctx)
{
    MarkingState& m = markingState(ctx.device());
    if (!m.archiveBegun)
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Чтение архива не начато"));
    const QString fileName = ctx.getString(Prop::FileName);
    const int type = ctx.getInt(Prop::FNArchiveType);
    if (fileName.isEmpty() || type < 0 || type > 1)
        return codes::kBadParameter;
    const bool markingOnly = ctx.getBool(Prop::MarkingOnly);
    const QByteArray data = archiveFile(ctx.device().archive(), m.archiveRead, type, markingOnly);
    if (const QString reason = TrySaveFileData(fileName, data); !reason.isEmpty())
        return ctx.fail(codes::kFileError,
                        QString::fromUtf8(kSaveFailedFormat).arg(QDir::toNativeSeparators(fileName), reason));
    m.savedFileName = fileName;
    m.savedArchiveType = type;
    m.savedMarkingOnly = markingOnly;
    return codes::kOk;
}

} // namespace

void registerMarkingArea(MethodTable& t)
{
    t.add(Method::FNBeginReadNotifications, fnBeginReadNotifications, 0xFF80);
    t.add(Method::FNReadNotificationBlock, fnReadNotificationBlock, 0xFF81);
    t.add(Method::FNConfirmNotificationRead, fnConfirmNotificationRead, 0xFF82);
    t.add(Method::FNSendItemBarcode, fnSendItemBarcode, 0xFF83);
    t.add(Method::FNCheckItemBarcode, fnCheckItemBarcode, 0xFF84);
    t.add(Method::FNAcceptMakringCode, fnAcceptMakringCode, 0xFF85);
    t.add(Method::FNDeclineMarkingCode, fnDeclineMarkingCode, 0xFF86);
    t.add(Method::FNMarkingClearBuffer, fnMarkingClearBuffer, 0xFF87);
    t.add(Method::FNGetMarkingCodeWorkStatus, fnGetMarkingCodeWorkStatus, 0xFF88);
    t.add(Method::FNSendItemCodeData, fnSendItemCodeData, 0xFF89);
    t.add(Method::FNBeginReadArchive, fnBeginReadArchive, 0xFF8A);
    t.add(Method::FNReadArchiveItem, fnReadArchiveItem, 0xFF8B);
    // The component keeps the documents read and writes the file itself; and it builds a tag's
    // TLV (the composite from its own buffer) without the register.
    t.add(Method::FNSaveArchive, fnSaveArchive, 0, {true, false});
    t.add(Method::GetTagAsTLV, getTagAsTLV, 0, {true, false});
}

} // namespace emu
