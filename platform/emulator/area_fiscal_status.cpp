// Area: fiscal-storage status, the exchange status with the operator, the registration report
// document (begin, build, cancel; its tags come through FNSendTag of the tags area) and the
// writing of a register's serial number.
#include "platform/emulator/area_fiscal_status.h"

#include "common/code_pages.h"
#include "common/storage_phase.h"
#include "platform/emulator/area_fn_documents.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/fiscal_model.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/model_param_list.h"

#include <QStringList>

#include <variant>
#include <vector>

namespace emu {

using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;

namespace {

bool serialEntered(const QString& s)
{
    for (const QChar c : s)
        if (c != QLatin1Char('0'))
            return true;
    return false;
}

int32_t storageMissing(CallContext& ctx) { return refuse(ctx, codes::kFnFailure); }
int32_t wrongState(CallContext& ctx) { return refuse(ctx, codes::kFnWrongState); }

int32_t fnGetStatus(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    const uint32_t last = d.archive().lastNumber();
    const int warnings = d.state<FiscalStatusState>().warningFlags;
    const QDateTime now = d.now();
    const int current = d.storageDocument.currentDocument();
    const int data = d.storageDocument.tags().empty() ? 0 : 1;
    const int session = d.session.isOpen() ? 1 : 0;
    ctx.setInt(Prop::FNLifeState, d.fsLifeState);
    ctx.setInt(Prop::FNCurrentDocument, current);
    ctx.setInt(Prop::FNDocumentData, data);
    ctx.setInt(Prop::FNSessionState, session);
    ctx.setInt(Prop::FNWarningFlags, warnings);
    const QDate today = now.date();
    const QTime time = now.time();
    int year = 0, month = 0, day = 0;
    today.getDate(&year, &month, &day);
    ctx.setDate(Prop::Date, OleDateTime::fromDate(today));
    ctx.setDate(Prop::Time, OleDateTime::fromTime(time));
    ctx.setString(Prop::SerialNumber, d.fsSerial);
    ctx.setInt(Prop::DocumentNumber, int32_t(last));
    ctx.addAnswer({uint8_t(d.fsLifeState), uint8_t(current), uint8_t(data), uint8_t(session), uint8_t(warnings)});
    ctx.addAnswer({uint8_t(year % 100), uint8_t(month), uint8_t(day), uint8_t(time.hour()), uint8_t(time.minute())});
    ctx.addAnswer(cp1251::fromUnicode(d.fsSerial.leftJustified(16, QLatin1Char(' '), true)));
    ctx.addAnswerLe32(last);
    return codes::kOk;
}

int32_t fnGetInfoExchangeStatus(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    const OperatorExchange e = d.archive().exchange();
    const OperatorLinkState& link = operatorLink(d);
    // Bit 1: a message waits to be sent; the other bits are the link's state.
    const int status = (link.statusFlags & ~0x02) | (e.unsent > 0 ? 0x02 : 0);
    ctx.setInt(Prop::InfoExchangeStatus, status);
    ctx.setInt(Prop::MessageState, link.messageState);
    ctx.setInt(Prop::MessageCount, e.unsent);
    ctx.setInt(Prop::DocumentNumber, int32_t(e.firstNumber));
    ctx.setDate(Prop::Date, e.firstAt.isValid() ? OleDateTime::fromDate(e.firstAt.date()) : OleDateTime{});
    ctx.setDate(Prop::Time, e.firstAt.isValid() ? OleDateTime::fromTime(e.firstAt.time()) : OleDateTime{});
    ctx.addAnswer({uint8_t(status), uint8_t(link.messageState)});
    ctx.addAnswerLe16(uint16_t(e.unsent));
    ctx.addAnswerLe32(e.firstNumber);
    return codes::kOk;
}

int32_t setSerialNumber(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const QString serial = ctx.getString(Prop::SerialNumber).trimmed();
    ctx.addRequest(cp1251::fromUnicode(serial));
    if (serialEntered(effectiveSerialNumber(d)))
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Заводской номер уже введен"));
    if (serial.isEmpty() || serial.size() > 20)
        return codes::kInvalidValue;
    d.state<FiscalStatusState>().serialNumber = serial;
    return codes::kOk;
}

int32_t fnBeginRegistrationReport(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    if (d.storageDocument.isOpen() || d.session.isOpen() || d.document.isOpen())
        return wrongState(ctx);
    const int type = ctx.getInt(Prop::ReportTypeInt);
    if (type < 0 || type > 2)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(type)});
    // A registration and a replacement of the storage register this storage anew: it must be
    // ready for fiscalisation; a re-registration without replacement needs it in fiscal mode.
    if (d.fsLifeState != fnphase::phaseForReport(type))
        return wrongState(ctx);
    d.storageDocument.begin(fncurrent::kRegistrationReport, type);
    return codes::kOk;
}

// A cell of the model's fiscal-storage table (model parameter 72) as written to the register, or
// the fallback when nothing of that kind was written.
int fsTableNumber(const EmulatedDevice& d)
{
    if (auto p = d.modelParams.find(72); p != d.modelParams.end() && std::holds_alternative<int32_t>(p->second))
        return std::get<int32_t>(p->second);
    return 18;
}

kelvane::DriverVariant fsTableCell(EmulatedDevice& d, int field, kelvane::DriverVariant fallback)
{
    const auto it = d.tablePresets.find({fsTableNumber(d), 1, field});
    if (it == d.tablePresets.end() || it->second.index() != fallback.index())
        return fallback;
    return it->second;
}

int32_t buildReport(CallContext& ctx, bool reregistration)
{
    EmulatedDevice& d = ctx.device();
    FiscalDocument report;
    report.type = reregistration ? doctype::kReregistration : doctype::kRegistration;
    report.inn = ctx.getString(Prop::INN);
    report.rnm = ctx.getString(Prop::KKTRegistrationNumber);
    report.taxType = ctx.getInt(Prop::TaxType);
    report.workMode = ctx.getInt(Prop::WorkMode);
    report.reasonCode = ctx.getInt(Prop::RegistrationReasonCode);
    // The command carries the report's data whether the storage takes it or not.
    ctx.addRequest(cp1251::fromUnicode(report.inn.leftJustified(12, QLatin1Char(' '), true)));
    ctx.addRequest(cp1251::fromUnicode(report.rnm.leftJustified(20, QLatin1Char(' '), true)));
    ctx.addRequest({uint8_t(report.taxType), uint8_t(report.workMode)});
    if (reregistration)
        ctx.addRequest({uint8_t(report.reasonCode)});
    // Only the report begun is built, and the phase was checked when it was begun, by its kind:
    // a registration report registers a storage not registered yet, a re-registration report the
    // registered one and, on the new table layout, a new storage replacing it. Any other build
    // leaves the storage as it was, the report still begun.
    if (d.storageDocument.kind() != fncurrent::kRegistrationReport ||
        fnphase::buildsReregistrationReport(d.state<FiscalStatusState>().reportType, newTableLayout(d)) !=
            reregistration)
        return wrongState(ctx);
    FiscalArchive& archive = d.archive(); // the storage's history before its state changes
    // A report names the register's registration number and at least one tax system it applies;
    // the storage refuses one without them and keeps the report begun.
    if (report.rnm.trimmed().isEmpty())
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Не задан регистрационный номер ККТ"));
    if ((report.taxType & 0x3F) == 0)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Не задана система налогообложения"));
    report.workModeEx = std::get<int32_t>(fsTableCell(d, 21, int32_t(0)));
    report.reasonCodeEx = uint32_t(std::get<int32_t>(fsTableCell(d, 22, int32_t(0))));
    report.innOfd = std::get<QString>(fsTableCell(d, 12, QString()));
    report.tags = d.storageDocument.finish();
    const FiscalDocument& kept = archive.append(std::move(report));
    d.fsLifeState = fnphase::kFiscalMode;

    // The register keeps what it registered in its fiscal-storage table.
    const int table = fsTableNumber(d);
    d.tablePresets[{table, 1, 2}] = kept.inn;
    d.tablePresets[{table, 1, 3}] = kept.rnm;
    d.tablePresets[{table, 1, 5}] = int32_t(kept.taxType);
    d.tablePresets[{table, 1, 6}] = int32_t(kept.workMode);

    auto& st = d.state<FiscalStatusState>();
    st.registeredInn = kept.inn;
    st.registeredRnm = kept.rnm;
    st.registeredTaxType = kept.taxType;
    st.registeredWorkMode = kept.workMode;
    st.registeredReasonCode = kept.reasonCode;

    answerDocument(ctx, kept);
    return codes::kOk;
}

int32_t fnBuildRegistrationReport(CallContext& ctx) { return buildReport(ctx, false); }
int32_t fnBuildReregistrationReport(CallContext& ctx) { return buildReport(ctx, true); }

int32_t fnCancelDocument(CallContext& ctx)
{
    ctx.device().storageDocument.cancel();
    return codes::kOk;
}

// --- Registration results, read back from the storage's archive.

int32_t noData(CallContext& ctx) { return refuse(ctx, codes::kFnNoData); }

// The registration reports of the archive (registration and re-registration) in document order.
std::vector<const FiscalDocument*> registrationDocuments(EmulatedDevice& d)
{
    return d.archive().ofType({doctype::kRegistration, doctype::kReregistration});
}

// The registration numbered 1, 2, ... in the order the storage made them.
const FiscalDocument* registrationByNumber(CallContext& ctx, int32_t& code)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent) {
        code = storageMissing(ctx);
        return nullptr;
    }
    const int32_t number = ctx.getInt(Prop::RegistrationNumber);
    ctx.addRequest({uint8_t(number)});
    const auto docs = registrationDocuments(d);
    if (number < 1 || number > int32_t(docs.size())) {
        code = noData(ctx);
        return nullptr;
    }
    code = codes::kOk;
    return docs[size_t(number - 1)];
}

int32_t answerRegistration(CallContext& ctx, const FiscalDocument& doc)
{
    ctx.setString(Prop::INN, doc.inn);
    ctx.setString(Prop::INNOFD, doc.innOfd);
    ctx.setString(Prop::KKTRegistrationNumber, doc.rnm);
    ctx.setInt(Prop::TaxType, doc.taxType);
    ctx.setInt(Prop::WorkMode, doc.workMode);
    ctx.setInt(Prop::WorkModeEx, doc.workModeEx);
    ctx.setDate(Prop::Date, OleDateTime::fromDate(doc.at.date()));
    ctx.setDate(Prop::Time, OleDateTime::fromTime(doc.at.time()));
    const bool rereg = doc.type == doctype::kReregistration;
    ctx.setInt(Prop::RegistrationReasonCode, rereg ? doc.reasonCode : 0);
    ctx.setInt(Prop::RegistrationReasonCodeEx, rereg ? int32_t(doc.reasonCodeEx) : 0);
    ctx.setInt(Prop::DocumentNumber, int32_t(doc.number));
    ctx.setInt(Prop::FiscalSign, int32_t(doc.fiscalSign));
    ctx.addAnswer({uint8_t(doc.at.date().year() % 100), uint8_t(doc.at.date().month()), uint8_t(doc.at.date().day()),
                   uint8_t(doc.at.time().hour()), uint8_t(doc.at.time().minute())});
    ctx.addAnswer(cp1251::fromUnicode(doc.inn.leftJustified(12, QLatin1Char(' '), true)));
    ctx.addAnswer(cp1251::fromUnicode(doc.rnm.leftJustified(20, QLatin1Char(' '), true)));
    ctx.addAnswer({uint8_t(doc.taxType), uint8_t(doc.workMode)});
    ctx.addAnswerLe32(doc.number);
    ctx.addAnswerLe32(doc.fiscalSign);
    return codes::kOk;
}

int32_t fnGetFiscalizationResult(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    const auto docs = registrationDocuments(d);
    if (docs.empty())
        return noData(ctx);
    return answerRegistration(ctx, *docs.back());
}

int32_t fnGetFiscalizationResultByNumber(CallContext& ctx)
{
    int32_t code = codes::kOk;
    const FiscalDocument* doc = registrationByNumber(ctx, code);
    return doc ? answerRegistration(ctx, *doc) : code;
}

// RequestDocumentType 0: a document of the archive by its number (the document reader's);
// 1: a registration by its sequence number.
int32_t fnGetDocumentAsString(CallContext& ctx)
{
    const int32_t request = ctx.getInt(Prop::RequestDocumentType);
    if (request == 0)
        return fnArchiveDocumentAsString(ctx);
    if (request != 1)
        return codes::kInvalidValue;
    int32_t code = codes::kOk;
    const FiscalDocument* doc = registrationByNumber(ctx, code);
    if (!doc)
        return code;
    ctx.setString(Prop::StringForPrinting, documentText(*doc, ctx.getBool(Prop::ShowTagNumber)));
    ctx.addAnswerLe32(doc->number);
    return codes::kOk;
}

int32_t fnRequestRegistrationTLV(CallContext& ctx)
{
    const int32_t tag = ctx.getInt(Prop::TagNumber);
    ctx.addRequestLe16(uint16_t(tag));
    int32_t code = codes::kOk;
    const FiscalDocument* doc = registrationByNumber(ctx, code);
    if (!doc)
        return code;
    for (const DocumentField& t : documentFields(*doc)) {
        if (t.tag != tag)
            continue;
        const QByteArray tlv = le16(uint16_t(t.tag)) + le16(uint16_t(t.bytes.size())) + t.bytes;
        ctx.setString(Prop::TLVData, cp1251::toUnicode(tlv));
        ctx.addAnswer(tlv);
        return codes::kOk;
    }
    return noData(ctx);
}

} // namespace

QString effectiveSerialNumber(EmulatedDevice& device)
{
    const QString& written = device.state<FiscalStatusState>().serialNumber;
    return written.isEmpty() ? device.profile().serialNumber : written;
}

void registerFiscalStatusArea(MethodTable& t)
{
    t.add(Method::FNGetStatus, fnGetStatus, 0xFF01);
    t.add(Method::FNGetInfoExchangeStatus, fnGetInfoExchangeStatus, 0xFF39);
    t.add(Method::SetSerialNumber, setSerialNumber, 0x0D);
    t.add(Method::FNBeginRegistrationReport, fnBeginRegistrationReport, 0xFF34);
    t.add(Method::FNBuildRegistrationReport, fnBuildRegistrationReport, 0xFF05);
    t.add(Method::FNBuildReregistrationReport, fnBuildReregistrationReport, 0xFF35);
    t.add(Method::FNCancelDocument, fnCancelDocument, 0xFF08);
    t.add(Method::FNGetFiscalizationResult, fnGetFiscalizationResult, 0xFF09);
    t.add(Method::FNGetFiscalizationResultByNumber, fnGetFiscalizationResultByNumber, 0xFF44);
    t.add(Method::FNGetDocumentAsString, fnGetDocumentAsString, 0xFF45);
    t.add(Method::FNRequestRegistrationTLV, fnRequestRegistrationTLV, 0xFF46);
}

} // namespace emu
