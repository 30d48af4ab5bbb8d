// Area: the fiscal storage's identity, resources, archive and service steps: serial, expiry,
// version, implementation, document sizes, OSU support, free memory, the current session, the
// search of a document and its QR text, the reset of the storage's state, the sync of counters,
// the session steps, closing the fiscal mode and the settlement-state report.
#include "platform/emulator/area_fiscal_storage.h"

#include "common/code_pages.h"
#include "platform/emulator/area_fiscal_status.h"
#include "platform/emulator/area_tags.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <algorithm>

namespace emu {

using kelvane::Currency;
using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;

namespace {

// The storage's own answers.
constexpr int32_t kFnWrongState = 0x02; // the command needs another state of the storage
constexpr int32_t kFnFailure = 0x03;    // no storage answers
constexpr int32_t kFnNoData = 0x08;     // the archive holds no such document

// FNCurrentDocument of the documents a begin step opens.
constexpr int kOpenSessionReport = 0x02;
constexpr int kCloseSessionReport = 0x08;
constexpr int kCloseFiscalModeReport = 0x10;
constexpr int kCalculationReport = 0x17;

bool fiscalModeOpen(const EmulatedDevice& d) { return d.fsPresent && (d.fsLifeState & 0x02) != 0; }
bool fiscalModeClosed(const EmulatedDevice& d) { return (d.fsLifeState & 0x04) != 0; }
// In fiscal mode and not yet closed: documents can be made.
bool working(const EmulatedDevice& d) { return fiscalModeOpen(d) && !fiscalModeClosed(d); }

uint32_t signOf(uint32_t number, const QDateTime& at)
{
    uint32_t h = 2166136261u ^ number;
    h = (h * 16777619u) ^ uint32_t(at.toSecsSinceEpoch());
    h = (h * 16777619u) ^ 0x5EEDu;
    return h | 0x80000000u >> (number % 3); // some signs above 2^31, so the unsigned display shows
}

uint32_t lastArchived(const FiscalStorageState& fs)
{
    return fs.documents.empty() ? 0 : fs.documents.rbegin()->first;
}

void keep(FiscalStorageState& fs, FNDocument doc)
{
    if (doc.fiscalSign == 0)
        doc.fiscalSign = signOf(doc.number, doc.at);
    fs.documents[doc.number] = doc;
}

void seed(EmulatedDevice& d, FiscalStorageState& fs)
{
    fs.seeded = true;
    if (!fiscalModeOpen(d))
        return;
    const EmulatorProfile& p = d.profile();
    const QDateTime registered(QDate(2025, 1, 15), QTime(10, 0));
    FNDocument reg;
    reg.type = 1;
    reg.number = 1;
    reg.at = registered;
    reg.inn = p.inn;
    reg.innOfd = QStringLiteral("7704211201");
    reg.rnm = p.rnm;
    reg.taxType = 0x01 | 0x02;
    reg.workMode = 0x01 | 0x08;
    reg.workModeEx = 0x01;
    keep(fs, reg);

    FNDocument open;
    open.type = 2;
    open.number = 2;
    open.at = registered.addSecs(600);
    open.sessionNumber = 1;
    keep(fs, open);

    FNDocument receipt;
    receipt.type = 3;
    receipt.number = 3;
    receipt.at = registered.addSecs(900);
    receipt.sessionNumber = 1;
    receipt.operationType = 1;
    receipt.summ = Currency::fromRaw(1234500);
    keep(fs, receipt);

    FNDocument close;
    close.type = 5;
    close.number = 4;
    close.at = registered.addSecs(8 * 3600);
    close.sessionNumber = 1;
    keep(fs, close);

    FNDocument rereg = reg;
    rereg.type = 11;
    rereg.number = 5;
    rereg.at = registered.addDays(20);
    rereg.fiscalSign = 0;
    rereg.reasonCode = 4;
    rereg.reasonCodeEx = 0x80000001u; // storage replaced, and other reasons
    keep(fs, rereg);

    FNDocument report;
    report.type = 21;
    report.number = 6;
    report.at = registered.addDays(21);
    report.documentCount = 1;
    report.firstUnconfirmedAt = registered.addDays(21).addSecs(-3600);
    keep(fs, report);

    FNDocument form;
    form.type = 41;
    form.number = 7;
    form.at = registered.addDays(22);
    form.operationType = 2;
    form.summ = Currency::fromUnits(10);
    form.ticketReceived = false;
    keep(fs, form);

    if (fiscalModeClosed(d)) {
        FNDocument closing;
        closing.type = 6;
        closing.number = 8;
        closing.at = registered.addDays(30);
        closing.inn = p.inn;
        closing.rnm = p.rnm;
        keep(fs, closing);
    }
    d.sessionNumber = std::max(d.sessionNumber, 1);
    auto& status = d.state<FiscalStatusState>();
    status.lastDocumentNumber = std::max(status.lastDocumentNumber, int(lastArchived(fs)));
}

// Registration reports the status area built since the last look become archive documents.
void takeOverRegistrations(EmulatedDevice& d, FiscalStorageState& fs)
{
    auto& status = d.state<FiscalStatusState>();
    if (status.registrations == fs.syncedRegistrations)
        return;
    fs.syncedRegistrations = status.registrations;
    const uint32_t number = uint32_t(status.lastDocumentNumber);
    if (number == 0 || fs.documents.count(number))
        return;
    FNDocument doc;
    doc.type = status.lastReportWasReregistration ? 11 : 1;
    doc.number = number;
    doc.at = d.now();
    doc.fiscalSign = status.lastFiscalSign;
    doc.ticketReceived = false;
    doc.inn = status.registeredInn;
    doc.rnm = status.registeredRnm;
    doc.taxType = status.registeredTaxType;
    doc.workMode = status.registeredWorkMode;
    doc.reasonCode = status.registeredReasonCode;
    doc.workModeEx = status.registeredWorkModeEx;
    doc.reasonCodeEx = status.registeredReasonCodeEx;
    doc.innOfd = status.registeredInnOfd;
    keep(fs, doc);
}

int32_t storageMissing(CallContext& ctx) { return ctx.fail(kFnFailure, QStringLiteral("Отказ ФН")); }

int32_t wrongState(CallContext& ctx)
{
    return ctx.fail(kFnWrongState, QStringLiteral("Данная команда требует другого состояния ФН"));
}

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

void answerDateTime(CallContext& ctx, const QDateTime& at)
{
    ctx.addAnswer({uint8_t(at.date().year() % 100), uint8_t(at.date().month()), uint8_t(at.date().day()),
                   uint8_t(at.time().hour()), uint8_t(at.time().minute())});
}

int currentSession(const EmulatedDevice& d) { return d.sessionOpen ? d.sessionNumber + 1 : d.sessionNumber; }

bool isReceipt(int type) { return type == 3 || type == 4 || type == 31 || type == 41; }

// --- Identity and resources.

int32_t fnGetSerial(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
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
    const int done = int(std::count_if(fs.documents.begin(), fs.documents.end(),
                                       [](const auto& e) { return e.second.type == 11; }));
    ctx.setDate(Prop::Date, OleDateTime::fromDate(fs.expiry));
    ctx.setInt(Prop::FreeRegistration, std::max(0, fs.reregistrationLimit - done));
    ctx.setInt(Prop::RegistrationNumber, done);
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
    const auto& status = d.state<FiscalStatusState>();
    int size = 0;
    if (status.currentDocument != 0)
        for (const FiscalTag& tag : status.sentTags)
            size += int(fiscalTagBytes(tag).size());
    ctx.setInt(Prop::DocumentSize, size);
    ctx.setInt(Prop::NotificationSize, fs.notificationSize);
    ctx.addAnswer(le16(uint16_t(size)));
    ctx.addAnswer(le16(uint16_t(fs.notificationSize)));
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
    const uint32_t used = uint32_t(std::max(0, d.state<FiscalStatusState>().lastDocumentNumber));
    const uint32_t left = fs.documentCapacity > used ? fs.documentCapacity - used : 0;
    ctx.setInt(Prop::FN5YearResource, int32_t(left));
    ctx.setInt(Prop::FN30DayResource, int32_t(fs.resource30DayKb));
    ctx.setInt(Prop::FNMarkingFillPercentage, fs.markingFillPercentage);
    ctx.addAnswer(le32(left));
    ctx.addAnswer(le32(fs.resource30DayKb));
    if (fs.markingFillPercentage >= 0)
        ctx.addAnswer({uint8_t(fs.markingFillPercentage)});
    return codes::kOk;
}

int32_t fnGetCurrentSessionParams(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    const FiscalStorageState& fs = fiscalStorage(d);
    const int session = currentSession(d);
    int receipts = 0;
    if (d.sessionOpen)
        for (const auto& [number, doc] : fs.documents)
            receipts += isReceipt(doc.type) && doc.sessionNumber == session ? 1 : 0;
    ctx.setInt(Prop::SessionNumber, session);
    ctx.setInt(Prop::FNSessionState, d.sessionOpen ? 1 : 0);
    ctx.setInt(Prop::ReceiptNumber, receipts);
    ctx.addAnswer({uint8_t(d.sessionOpen ? 1 : 0)});
    ctx.addAnswer(le16(uint16_t(session)));
    ctx.addAnswer(le16(uint16_t(receipts)));
    return codes::kOk;
}

// --- Archive.

const FNDocument* findDocument(CallContext& ctx, int32_t& code)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent) {
        code = storageMissing(ctx);
        return nullptr;
    }
    const FiscalStorageState& fs = fiscalStorage(d);
    const uint32_t number = uint32_t(ctx.getInt(Prop::DocumentNumber));
    ctx.addRequest(le32(number));
    const auto it = fs.documents.find(number);
    if (it == fs.documents.end()) {
        code = ctx.fail(kFnNoData, QStringLiteral("Нет запрошенных данных"));
        return nullptr;
    }
    code = codes::kOk;
    return &it->second;
}

int32_t fnFindDocument(CallContext& ctx)
{
    int32_t code = codes::kOk;
    const FNDocument* doc = findDocument(ctx, code);
    if (!doc)
        return code;
    ctx.setInt(Prop::DocumentType, doc->type);
    ctx.setBool(Prop::OFDTicketReceived, doc->ticketReceived);
    setDateTime(ctx, Prop::Date, Prop::Time, doc->at);
    ctx.setInt(Prop::DocumentNumber, int32_t(doc->number));
    ctx.setInt(Prop::FiscalSign, int32_t(doc->fiscalSign));
    switch (doc->type) {
    case 1:
    case 11:
        ctx.setString(Prop::INN, doc->inn);
        ctx.setString(Prop::INNOFD, doc->innOfd);
        ctx.setString(Prop::KKTRegistrationNumber, doc->rnm);
        ctx.setInt(Prop::TaxType, doc->taxType);
        ctx.setInt(Prop::WorkMode, doc->workMode);
        ctx.setInt(Prop::WorkModeEx, doc->workModeEx);
        if (doc->type == 11) {
            ctx.setInt(Prop::RegistrationReasonCode, doc->reasonCode);
            ctx.setInt(Prop::RegistrationReasonCodeEx, int32_t(doc->reasonCodeEx));
        }
        break;
    case 2:
    case 5:
        ctx.setInt(Prop::SessionNumber, doc->sessionNumber);
        break;
    case 3:
    case 4:
    case 31:
    case 41:
        ctx.setInt(Prop::OperationType, doc->operationType);
        ctx.setCurrency(Prop::Summ1, doc->summ);
        break;
    case 6:
        ctx.setString(Prop::INN, doc->inn);
        ctx.setString(Prop::KKTRegistrationNumber, doc->rnm);
        break;
    case 21:
        ctx.setInt(Prop::DocumentCount, doc->documentCount);
        setDateTime(ctx, Prop::Date2, Prop::Time2, doc->firstUnconfirmedAt);
        break;
    default:
        break;
    }
    ctx.addAnswer({uint8_t(doc->type), uint8_t(doc->ticketReceived ? 1 : 0)});
    answerDateTime(ctx, doc->at);
    ctx.addAnswer(le32(doc->number));
    ctx.addAnswer(le32(doc->fiscalSign));
    return codes::kOk;
}

int32_t fnReadFiscalBarcode(CallContext& ctx)
{
    int32_t code = codes::kOk;
    const FNDocument* doc = findDocument(ctx, code);
    if (!doc)
        return code;
    QString text = QStringLiteral("t=") + doc->at.toString(QStringLiteral("yyyyMMdd'T'HHmm"));
    if (isReceipt(doc->type))
        text += QStringLiteral("&s=") + QString::number(doc->summ.raw / 10000) + QLatin1Char('.') +
                QStringLiteral("%1").arg((doc->summ.raw % 10000) / 100, 2, 10, QLatin1Char('0'));
    text += QStringLiteral("&fn=") + ctx.device().fsSerial + QStringLiteral("&i=") + QString::number(doc->number) +
            QStringLiteral("&fp=") + QString::number(doc->fiscalSign);
    if (isReceipt(doc->type))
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
    if (request < 0 || request > 255)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(request)});
    auto& status = d.state<FiscalStatusState>();
    status.currentDocument = 0;
    status.sentTags.clear();
    fiscalStorage(d).lastResetRequest = request;
    return codes::kOk;
}

int32_t fnCountersSync(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    if (!working(d))
        return wrongState(ctx);
    fiscalStorage(d).counterSyncs += 1;
    return codes::kOk;
}

int32_t beginDocument(CallContext& ctx, int current, bool needsSession, bool needsNoSession)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    auto& status = d.state<FiscalStatusState>();
    if (!working(d) || status.currentDocument != 0 || d.documentOpen)
        return wrongState(ctx);
    if ((needsSession && !d.sessionOpen) || (needsNoSession && d.sessionOpen))
        return wrongState(ctx);
    status.currentDocument = current;
    status.sentTags.clear();
    return codes::kOk;
}

int32_t fnBeginOpenSession(CallContext& ctx) { return beginDocument(ctx, kOpenSessionReport, false, true); }
int32_t fnBeginCloseSession(CallContext& ctx) { return beginDocument(ctx, kCloseSessionReport, true, false); }
int32_t fnBeginCloseFiscalMode(CallContext& ctx) { return beginDocument(ctx, kCloseFiscalModeReport, false, true); }
int32_t fnBeginCalculationStateReport(CallContext& ctx) { return beginDocument(ctx, kCalculationReport, false, false); }

void printLines(EmulatedDevice& d, std::initializer_list<QString> lines)
{
    for (const QString& text : lines) {
        PaperLine line;
        line.text = text;
        d.print(line);
    }
}

void answerDocument(CallContext& ctx, const FNDocument& doc)
{
    ctx.setInt(Prop::DocumentNumber, int32_t(doc.number));
    ctx.setInt(Prop::FiscalSign, int32_t(doc.fiscalSign));
    ctx.addAnswer(le32(doc.number));
    ctx.addAnswer(le32(doc.fiscalSign));
}

int32_t openSession(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (d.sessionOpen || d.documentOpen || d.pendingDate)
        return ctx.fail(codes::kNotInThisMode);
    if (!d.sensors.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    if (d.fsPresent && !working(d))
        return wrongState(ctx);
    d.state<FiscalStatusState>().currentDocument = 0;
    d.sessionOpen = true;
    d.sessionOpenedAt = d.now();
    if (d.fsPresent) {
        FNDocument doc;
        doc.type = 2;
        doc.sessionNumber = d.sessionNumber + 1;
        answerDocument(ctx, appendFiscalDocument(d, doc));
    }
    printLines(d, {QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ"),
                   QStringLiteral("СМЕНА: %1").arg(d.sessionNumber + 1)});
    return codes::kOk;
}

int32_t printReportWithCleaning(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.sessionOpen || d.documentOpen || d.pendingDate)
        return ctx.fail(codes::kNotInThisMode);
    if (!d.sensors.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    const int32_t code = closeSession(ctx);
    if (code != codes::kOk)
        return code;
    printLines(d, {QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ"), QStringLiteral("СМЕНА: %1").arg(d.sessionNumber)});
    return codes::kOk;
}

int32_t fnCloseFiscalMode(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    if (!working(d) || d.sessionOpen || d.documentOpen)
        return wrongState(ctx);
    fiscalStorage(d);
    d.state<FiscalStatusState>().currentDocument = 0;
    FNDocument doc;
    doc.type = 6;
    doc.inn = d.profile().inn;
    doc.rnm = d.profile().rnm;
    answerDocument(ctx, appendFiscalDocument(d, doc));
    d.fsLifeState |= 0x04;
    return codes::kOk;
}

int32_t fnBuildCalculationStateReport(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    if (!working(d) || d.documentOpen)
        return wrongState(ctx);
    auto& status = d.state<FiscalStatusState>();
    status.currentDocument = 0;
    FNDocument doc;
    doc.type = 21;
    doc.documentCount = std::max(0, status.unsentCount);
    if (doc.documentCount > 0)
        doc.firstUnconfirmedAt = status.firstUnsentAt;
    const FNDocument& kept = appendFiscalDocument(d, doc);
    answerDocument(ctx, kept);
    ctx.setInt(Prop::DocumentCount, kept.documentCount);
    setDateTime(ctx, Prop::Date, Prop::Time, kept.firstUnconfirmedAt);
    ctx.addAnswer(le32(uint32_t(kept.documentCount)));
    return codes::kOk;
}

} // namespace

int32_t closeSession(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.sessionOpen || d.documentOpen || d.pendingDate)
        return ctx.fail(codes::kNotInThisMode);
    if (d.fsPresent && !working(d))
        return wrongState(ctx);
    d.state<FiscalStatusState>().currentDocument = 0;
    d.sessionOpen = false;
    d.sessionNumber += 1;
    if (d.fsPresent) {
        FNDocument doc;
        doc.type = 5;
        doc.sessionNumber = d.sessionNumber;
        answerDocument(ctx, appendFiscalDocument(d, doc));
    }
    return codes::kOk;
}

FiscalStorageState& fiscalStorage(EmulatedDevice& device)
{
    FiscalStorageState& fs = device.state<FiscalStorageState>();
    if (!fs.seeded)
        seed(device, fs);
    takeOverRegistrations(device, fs);
    return fs;
}

const FNDocument& appendFiscalDocument(EmulatedDevice& device, FNDocument doc)
{
    FiscalStorageState& fs = fiscalStorage(device);
    auto& status = device.state<FiscalStatusState>();
    doc.number = std::max(uint32_t(std::max(0, status.lastDocumentNumber)), lastArchived(fs)) + 1;
    if (!doc.at.isValid())
        doc.at = device.now();
    doc.ticketReceived = false;
    keep(fs, doc);
    const FNDocument& kept = fs.documents[doc.number];
    status.lastDocumentNumber = int(kept.number);
    status.lastFiscalSign = kept.fiscalSign;
    device.documentNumber += 1;
    return kept;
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
    t.add(Method::OpenSession, openSession, 0xE0);
    t.add(Method::PrintReportWithCleaning, printReportWithCleaning, 0x41);
    t.add(Method::FNBeginCloseFiscalMode, fnBeginCloseFiscalMode, 0xFF3E);
    t.add(Method::FNCloseFiscalMode, fnCloseFiscalMode, 0xFF3F);
    t.add(Method::FNBeginCalculationStateReport, fnBeginCalculationStateReport, 0xFF37);
    t.add(Method::FNBuildCalculationStateReport, fnBuildCalculationStateReport, 0xFF38);
}

} // namespace emu
