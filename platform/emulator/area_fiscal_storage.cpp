// Area: the fiscal storage's identity, resources, archive and service steps: serial, expiry,
// version, implementation, document sizes, OSU support, free memory, the current session, the
// search of a document and its QR text, the reset of the storage's state, the sync of counters,
// the session steps, closing the fiscal mode and the settlement-state report.
#include "platform/emulator/area_fiscal_storage.h"

#include "common/code_pages.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/area_receipts.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/fiscal_model.h"
#include "platform/emulator/method_table.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace emu {

using kelvane::Currency;
using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;

namespace {

int32_t storageMissing(CallContext& ctx) { return refuse(ctx, codes::kFnFailure); }
int32_t wrongState(CallContext& ctx) { return refuse(ctx, codes::kFnWrongState); }

// Both date and time are cleared to an empty OleDateTime when the value is invalid, for example a
// default-constructed QDateTime. Otherwise the date part and the time part are converted
// separately into the two properties.
void setDateTime(CallContext& ctx, Prop date, Prop time, const QDateTime& at)
{
    if (!at.isValid()) {
        ctx.setDate(date, OleDateTime{});
        ctx.setDate(time, OleDateTime{});
        return;
    }
    ctx.setDate(date, OleDateTime::fromDate(at.date()));
    ctx.setDate(time, OleDateTime::fromTime(at.time()));
}

// Five bytes: year modulo 100, month, day, hour, minute; a year of 2031 is sent as 31. Seconds are
// dropped.
void answerDateTime(CallContext& ctx, const QDateTime& at)
{
    ctx.addAnswer({uint8_t(at.date().year() % 100), uint8_t(at.date().month()), uint8_t(at.date().day()),
                   uint8_t(at.time().hour()), uint8_t(at.time().minute())});
}

// --- Identity and resources.

int32_t fnGetSerial(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    // The property gets the serial as stored. The answer gets it forced to exactly 16 characters:
    // a 3-character serial gets 13 trailing spaces, and a 20-character one is cut to its first 16.
    // The result is then encoded in cp1251.
    ctx.setString(Prop::SerialNumber, d.fsSerial);
    ctx.addAnswer(cp1251::fromUnicode(d.fsSerial.leftJustified(16, QLatin1Char(' '), true)));
    return codes::kOk;
}

int32_t fnGetExpirationTime(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    FiscalStorageState& fs = fiscalStorage(d);
    // Each re-registration document in the archive counts as one used re-registration. With a
    // limit of 30 and 3 such documents, 27 are free and 3 are done. The free count never goes
    // below zero.
    const int done = int(d.archive().ofType({doctype::kReregistration}).size());
    ctx.setDate(Prop::Date, OleDateTime::fromDate(fs.expiry));
    ctx.setInt(Prop::FreeRegistration, std::max(0, fs.reregistrationLimit - done));
    ctx.setInt(Prop::RegistrationNumber, done);
    // The answer is the expiry date as year modulo 100, month and day, then the free and the done
    // counts, each in one byte.
    ctx.addAnswer({uint8_t(fs.expiry.year() % 100), uint8_t(fs.expiry.month()), uint8_t(fs.expiry.day()),
                   uint8_t(std::max(0, fs.reregistrationLimit - done)), uint8_t(done)});
    return codes::kOk;
}

int32_t fnGetVersion(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    const FiscalStorageState& fs = fiscalStorage(d);
    ctx.setString(Prop::FNSoftVersion, fs.softVersion);
    ctx.setInt(Prop::FNSoftType, fs.softType);
    ctx.addAnswer(cp1251::fromUnicode(fs.softVersion.leftJustified(16, QLatin1Char(' '), true)));
    ctx.addAnswer({uint8_t(fs.softType)});
    return codes::kOk;
}

int32_t fnGetImplementation(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    const FiscalStorageState& fs = fiscalStorage(d);
    ctx.setString(Prop::FNImplementation, fs.implementation);
    ctx.addAnswer(cp1251::fromUnicode(fs.implementation));
    return codes::kOk;
}

int32_t fnGetDocumentSize(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    const FiscalStorageState& fs = fiscalStorage(d);
    // The size is the encoded length of every tag sent into the begun storage document, summed. It
    // stays 0 while no storage document is open.
    int size = 0;
    if (d.storageDocument.isOpen())
        for (const FiscalTag& tag : d.storageDocument.tags())
            size += int(fiscalTagBytes(tag).size());
    ctx.setInt(Prop::DocumentSize, size);
    ctx.setInt(Prop::NotificationSize, fs.notificationSize);
    ctx.addAnswerLe16(uint16_t(size));
    ctx.addAnswerLe16(uint16_t(fs.notificationSize));
    return codes::kOk;
}

int32_t fnGetOSUSupportStatus(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    const FiscalStorageState& fs = fiscalStorage(d);
    ctx.setInt(Prop::FNOSUSupportStatus, fs.osuSupportStatus);
    ctx.addAnswer({uint8_t(fs.osuSupportStatus)});
    return codes::kOk;
}

int32_t fnGetFreeMemoryResource(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    const FiscalStorageState& fs = fiscalStorage(d);
    // The archive's last document number stands for the documents used. With a capacity of 250000
    // and last number 1200, 248800 are left. A last number at or above the capacity gives 0
    // instead of wrapping the unsigned subtraction.
    const uint32_t used = d.archive().lastNumber();
    const uint32_t left = fs.documentCapacity > used ? fs.documentCapacity - used : 0;
    ctx.setInt(Prop::FN5YearResource, int32_t(left));
    ctx.setInt(Prop::FN30DayResource, int32_t(fs.resource30DayKb));
    // The room for marking notifications, as full as the notifications the storage keeps make it.
    const int fill = fs.keepsNotifications ? notificationFillPercent(markingState(d)) : -1;
    ctx.setInt(Prop::FNMarkingFillPercentage, fill);
    ctx.addAnswerLe32(left);
    ctx.addAnswerLe32(fs.resource30DayKb);
    // The fill byte is appended only when the storage keeps notifications. Otherwise the answer is
    // the two 32-bit values alone, and the property reads -1.
    if (fill >= 0)
        ctx.addAnswer({uint8_t(fill)});
    return codes::kOk;
}

int32_t fnGetCurrentSessionParams(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    const FiscalArchive& archive = d.archive(); // sessions in the archive count in the number
    const int session = d.session.current();
    const bool open = d.session.isOpen();
    // Receipts are counted only while the session is open: archive receipts whose session number
    // equals the current one. A closed session reports its number with 0 receipts.
    int receipts = 0;
    if (open)
        for (const auto& [number, fd] : archive.documents())
            receipts += fd.isReceipt() && fd.sessionNumber == session ? 1 : 0;
    ctx.setInt(Prop::SessionNumber, session);
    ctx.setInt(Prop::FNSessionState, open ? 1 : 0);
    ctx.setInt(Prop::ReceiptNumber, receipts);
    ctx.addAnswer({uint8_t(open ? 1 : 0)});
    ctx.addAnswerLe16(uint16_t(session));
    ctx.addAnswerLe16(uint16_t(receipts));
    return codes::kOk;
}

// --- Archive.

} // namespace

// The requested number is echoed into the request before the lookup, so a failed search still
// records which number was asked for. On failure, code holds the refusal and the caller returns it
// unchanged.
const FiscalDocument* findArchiveDocument(CallContext& ctx, int32_t& code)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent) {
        code = storageMissing(ctx);
        return nullptr;
    }
    const uint32_t number = uint32_t(ctx.getInt(Prop::DocumentNumber));
    ctx.addRequestLe32(number);
    const FiscalDocument* found = d.archive().find(number);
    code = found ? codes::kOk : refuse(ctx, codes::kFnNoData);
    return found;
}

namespace {

int32_t fnFindDocument(CallContext& ctx)
{
    int32_t code = codes::kOk;
    const FiscalDocument* doc = findArchiveDocument(ctx, code);
    if (!doc)
        return code;
    // The properties common to every document type are set first. The switch then adds those of
    // the found type, and any other type gets only the common ones.
    ctx.setInt(Prop::DocumentType, doc->type);
    ctx.setBool(Prop::OFDTicketReceived, doc->ticketReceived);
    setDateTime(ctx, Prop::Date, Prop::Time, doc->at);
    ctx.setInt(Prop::DocumentNumber, int32_t(doc->number));
    ctx.setInt(Prop::FiscalSign, int32_t(doc->fiscalSign));
    ctx.setString(Prop::FiscalSignAsString, QString::number(doc->fiscalSign));
    switch (doc->type) {
    case doctype::kRegistration:
    case doctype::kReregistration:
        ctx.setString(Prop::INN, doc->inn);
        ctx.setString(Prop::INNOFD, doc->innOfd);
        ctx.setString(Prop::KKTRegistrationNumber, doc->rnm);
        ctx.setInt(Prop::TaxType, doc->taxType);
        ctx.setInt(Prop::WorkMode, doc->workMode);
        ctx.setInt(Prop::WorkModeEx, doc->workModeEx);
        // Reason codes exist only on a re-registration. A first registration shares the other
        // registration properties but leaves these untouched.
        if (doc->type == doctype::kReregistration) {
            ctx.setInt(Prop::RegistrationReasonCode, doc->reasonCode);
            ctx.setInt(Prop::RegistrationReasonCodeEx, int32_t(doc->reasonCodeEx));
        }
        break;
    case doctype::kOpenSession:
    case doctype::kCloseSession: ctx.setInt(Prop::SessionNumber, doc->sessionNumber); break;
    case doctype::kReceipt:
    case doctype::kForm:
    case doctype::kCorrectionReceipt:
    case doctype::kCorrectionForm:
        ctx.setInt(Prop::OperationType, doc->operationType);
        ctx.setCurrency(Prop::Summ1, doc->summ);
        break;
    case doctype::kCloseArchive:
        ctx.setString(Prop::INN, doc->inn);
        ctx.setString(Prop::KKTRegistrationNumber, doc->rnm);
        break;
    case doctype::kCalculationReport:
        ctx.setInt(Prop::DocumentCount, doc->documentCount);
        setDateTime(ctx, Prop::Date2, Prop::Time2, doc->firstUnconfirmedAt);
        break;
    default: break;
    }
    // The binary answer is 15 bytes: type and ticket flag, five date-time bytes, the 32-bit
    // number, then the 32-bit fiscal sign.
    ctx.addAnswer({uint8_t(doc->type), uint8_t(doc->ticketReceived ? 1 : 0)});
    answerDateTime(ctx, doc->at);
    ctx.addAnswerLe32(doc->number);
    ctx.addAnswerLe32(doc->fiscalSign);
    return codes::kOk;
}

int32_t fnReadFiscalBarcode(CallContext& ctx)
{
    int32_t code = codes::kOk;
    const FiscalDocument* doc = findArchiveDocument(ctx, code);
    if (!doc)
        return code;
    // The QR text is built in a fixed order: t (time to the minute), s (sum, receipts only), fn,
    // i, fp, then n (operation type, receipts only).
    QString text = QStringLiteral("t=") + doc->at.toString(QStringLiteral("yyyyMMdd'T'HHmm"));
    // The sum is formatted from the raw currency, which has four decimals. Raw 1234500 gives 123
    // whole units and (4500 / 100) = 45, so "123.45". The digits past the hundredths are dropped,
    // and the cents are zero-padded to two places.
    if (doc->isReceipt())
        text += QStringLiteral("&s=") + QString::number(doc->summ.raw / 10000) + QLatin1Char('.') +
                QStringLiteral("%1").arg((doc->summ.raw % 10000) / 100, 2, 10, QLatin1Char('0'));
    text += QStringLiteral("&fn=") + ctx.device().fsSerial + QStringLiteral("&i=") + QString::number(doc->number) +
            QStringLiteral("&fp=") + QString::number(doc->fiscalSign);
    if (doc->isReceipt())
        text += QStringLiteral("&n=") + QString::number(doc->operationType);
    ctx.setString(Prop::BarCode, text);
    ctx.addAnswer(cp1251::fromUnicode(text));
    return codes::kOk;
}

// --- Service steps.

int32_t fnResetState(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    const int request = ctx.getInt(Prop::RequestType);
    // RequestType must fit in one request byte. Out of range, the call returns kInvalidValue
    // directly, and nothing is cancelled or recorded.
    if (request < 0 || request > 255)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(request)});
    // Any storage document already begun is discarded before the request is stored. This lets a
    // later begin step start afresh.
    d.storageDocument.cancel();
    fiscalStorage(d).lastResetRequest = request;
    return codes::kOk;
}

int32_t fnCountersSync(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    // Sync needs a working storage. Without one, the register's counters are left exactly as they
    // were.
    if (!storageWorking(d))
        return wrongState(ctx);
    // The register's session counters are made anew from the storage's: the receipts of the open
    // session in the archive, their totals and counts by type; none while no session is open.
    RegistersState& r = d.state<RegistersState>();
    std::array<Currency, 4> totals{};
    std::array<int64_t, 4> counts{};
    if (d.session.isOpen())
        for (const auto& [number, doc] : d.archive().documents()) {
            // Only receipts of the current session whose operation type maps to a non-negative
            // index are counted. Forms, corrections and other sessions are skipped.
            const int type = typeOfOperation(doc.operationType);
            if (doc.type != doctype::kReceipt || doc.sessionNumber != d.session.current() || type < 0)
                continue;
            // A receipt's total is the sum of its lines' signed sums, so lines with a negative
            // sign lower it.
            for (const ReceiptLine& line : doc.lines)
                totals[size_t(type)].raw += line.signedSumm().raw;
            counts[size_t(type)] += 1;
        }
    // All four slots are written even when nothing was counted, which zeroes the totals and counts
    // of types with no receipts.
    for (size_t type = 0; type < 4; ++type) {
        r.ex(RegistersState::kExSessionTotals + int(type)) = totals[type];
        // Counts are stored as currency with four decimals, so a count of 3 is written as raw
        // 30000, i.e. 3.0000.
        r.ex(RegistersState::kExSessionCounts[type]) = Currency::fromRaw(counts[type] * 10000);
    }
    fiscalStorage(d).counterSyncs += 1;
    return codes::kOk;
}

// Beginning is refused if the storage is not working, or if a storage document or a register
// document is already open. needsSession and needsNoSession then require an open or a closed
// session. A refused call begins nothing.
int32_t beginDocument(CallContext& ctx, int kind, bool needsSession, bool needsNoSession)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    if (!storageWorking(d) || d.storageDocument.isOpen() || d.document.isOpen())
        return wrongState(ctx);
    if ((needsSession && !d.session.isOpen()) || (needsNoSession && d.session.isOpen()))
        return wrongState(ctx);
    d.storageDocument.begin(kind);
    return codes::kOk;
}

// Opening a session needs none open, and closing one needs one open. Closing the fiscal mode needs
// none open, and the settlement report accepts either.
int32_t fnBeginOpenSession(CallContext& ctx) { return beginDocument(ctx, fncurrent::kOpenSessionReport, false, true); }
int32_t fnBeginCloseSession(CallContext& ctx)
{
    return beginDocument(ctx, fncurrent::kCloseSessionReport, true, false);
}
int32_t fnBeginCloseFiscalMode(CallContext& ctx)
{
    return beginDocument(ctx, fncurrent::kCloseArchiveReport, false, true);
}
int32_t fnBeginCalculationStateReport(CallContext& ctx)
{
    return beginDocument(ctx, fncurrent::kCalculationReport, false, false);
}

} // namespace

// The session steps print their report once the model has made it.
int32_t openSession(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    // The mode is checked first, then the paper, and only then is the model asked to open. Without
    // paper no session is opened, and the report is printed only after the model has made it.
    if (!d.session.mayOpen())
        return ctx.fail(codes::kNotInThisMode);
    if (!d.sensors.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    if (const int32_t code = answer(ctx, d.session.open()); code != codes::kOk)
        return code;
    printLines(d, {QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ"), QStringLiteral("СМЕНА: %1").arg(d.session.current())});
    return codes::kOk;
}

namespace {

// This follows the same order as openSession, for closing. The printed number comes from
// lastClosed(), read after the close, which is the session just ended.
int32_t printReportWithCleaning(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.session.mayClose())
        return ctx.fail(codes::kNotInThisMode);
    if (!d.sensors.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    const int32_t code = closeSession(ctx);
    if (code != codes::kOk)
        return code;
    printLines(d, {QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"), QStringLiteral("СМЕНА: %1").arg(d.session.lastClosed())});
    return codes::kOk;
}

// The storage's own documents: built from the register's state and taken into the archive with
// the tags of the begun document.
const FiscalDocument& appendStorageDocument(EmulatedDevice& d, FiscalDocument fd)
{
    // The tags gathered in the begun storage document are moved into the new document before it
    // enters the archive. The reference returned points at the archive's stored copy.
    fd.tags = d.storageDocument.finish();
    return d.archive().append(std::move(fd));
}

int32_t fnCloseFiscalMode(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    // The fiscal mode can be closed only with the storage working, no session open and no register
    // document open.
    if (!storageWorking(d) || d.session.isOpen() || d.document.isOpen())
        return wrongState(ctx);
    FiscalDocument closing;
    closing.type = doctype::kCloseArchive;
    closing.inn = d.profile().inn;
    closing.rnm = d.profile().rnm;
    answerDocument(ctx, appendStorageDocument(d, closing));
    // Only bit 0x04 is set; the other life-state bits are kept.
    d.fsLifeState |= 0x04;
    return codes::kOk;
}

int32_t fnBuildCalculationStateReport(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    if (!storageWorking(d) || d.document.isOpen())
        return wrongState(ctx);
    // The exchange is read before the report is appended. The report therefore carries the unsent
    // count and first time from before it existed.
    const OperatorExchange exchange = d.archive().exchange();
    FiscalDocument report;
    report.type = doctype::kCalculationReport;
    report.documentCount = exchange.unsent;
    report.firstUnconfirmedAt = exchange.firstAt;
    const FiscalDocument& kept = appendStorageDocument(d, report);
    answerDocument(ctx, kept);
    // The properties are filled from the archived copy, so they match what a later search of this
    // document returns.
    ctx.setInt(Prop::DocumentCount, kept.documentCount);
    setDateTime(ctx, Prop::Date, Prop::Time, kept.firstUnconfirmedAt);
    // The count follows the answer that answerDocument has already added.
    ctx.addAnswerLe32(uint32_t(kept.documentCount));
    return codes::kOk;
}

} // namespace

void printLines(EmulatedDevice& d, const QStringList& lines)
{
    // Each string becomes one paper line carrying only its text.
    for (const QString& text : lines) {
        PaperLine line;
        line.text = text;
        d.print(line);
    }
}

int32_t closeSession(CallContext& ctx) { return answer(ctx, ctx.device().session.close()); }

FiscalStorageState& fiscalStorage(EmulatedDevice& device)
{
    // The archive call's result is dropped; it is made only for its effect on the device before
    // the storage state is returned.
    device.archive();
    return device.state<FiscalStorageState>();
}

void registerFiscalStorageArea(MethodTable& t)
{
    t.add(Method::FNGetSerial, fnGetSerial, 0xFF02);
    t.add(Method::FNGetExpirationTime, fnGetExpirationTime, 0xFF03);
    t.add(Method::FNGetVersion, fnGetVersion, 0xFF04);
    t.add(Method::FNGetImplementation, fnGetImplementation, 0xFF72);
    t.add(Method::FNGetDocumentSize, fnGetDocumentSize, 0xFF70);
    t.add(Method::FNGetOSUSupportStatus, fnGetOSUSupportStatus, 0xFF74);
    t.add(Method::FNGetFreeMemoryResource, fnGetFreeMemoryResource, 0xFF3D);
    t.add(Method::FNGetCurrentSessionParams, fnGetCurrentSessionParams, 0xFF40);
    t.add(Method::FNFindDocument, fnFindDocument, 0xFF0A);
    t.add(Method::FNReadFiscalBarcode, fnReadFiscalBarcode, 0xFF3C);
    t.add(Method::FNResetState, fnResetState, 0xFF07);
    t.add(Method::FNCountersSync, fnCountersSync, 0xFF61);
    t.add(Method::FNBeginOpenSession, fnBeginOpenSession, 0xFF41);
    t.add(Method::FNBeginCloseSession, fnBeginCloseSession, 0xFF42);
    // Only the two session steps are registered with printing(), the ones that put a report on
    // paper.
    t.add(Method::OpenSession, openSession, 0xE0, printing());
    t.add(Method::PrintReportWithCleaning, printReportWithCleaning, 0x41, printing());
    t.add(Method::FNBeginCloseFiscalMode, fnBeginCloseFiscalMode, 0xFF3E);
    t.add(Method::FNCloseFiscalMode, fnCloseFiscalMode, 0xFF3F);
    t.add(Method::FNBeginCalculationStateReport, fnBeginCalculationStateReport, 0xFF37);
    t.add(Method::FNBuildCalculationStateReport, fnBuildCalculationStateReport, 0xFF38);
}

} // namespace emu
