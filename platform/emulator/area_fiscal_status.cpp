// Area: fiscal-storage status, the exchange status with the operator, the registration report
// document (begin, build, cancel; its tags come through FNSendTag of the tags area) and the
// writing of a register's serial number.
#include "platform/emulator/area_fiscal_status.h"
#include "platform/emulator/area_fiscal_storage.h"

#include "common/code_pages.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;

namespace {

// The storage's own answers.
constexpr int32_t kFnWrongState = 0x02;   // the command needs another state of the storage
constexpr int32_t kFnFailure = 0x03;      // the storage does not answer

bool serialEntered(const QString& s)
{
    for (const QChar c : s)
        if (c != QLatin1Char('0'))
            return true;
    return false;
}

int32_t storageMissing(CallContext& ctx)
{
    return ctx.fail(kFnFailure, QStringLiteral("Отказ ФН"));
}

int32_t wrongState(CallContext& ctx)
{
    return ctx.fail(kFnWrongState, QStringLiteral("Данная команда требует другого состояния ФН"));
}

int32_t fnGetStatus(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    fiscalStorage(d); // the archive's documents count in the last document number
    auto& st = d.state<FiscalStatusState>();
    const QDateTime now = d.now();
    // A receipt open in the register is the storage's open document (04h).
    const int current = st.currentDocument != 0 ? st.currentDocument : (d.documentOpen ? 0x04 : 0);
    ctx.setInt(Prop::FNLifeState, d.fsLifeState);
    ctx.setInt(Prop::FNCurrentDocument, current);
    ctx.setInt(Prop::FNDocumentData, st.sentTags.empty() ? 0 : 1);
    ctx.setInt(Prop::FNSessionState, d.sessionOpen ? 1 : 0);
    ctx.setInt(Prop::FNWarningFlags, st.warningFlags);
    ctx.setDate(Prop::Date, OleDateTime::fromDate(now.date()));
    ctx.setDate(Prop::Time, OleDateTime::fromTime(now.time()));
    ctx.setString(Prop::SerialNumber, d.fsSerial);
    ctx.setInt(Prop::DocumentNumber, st.lastDocumentNumber);
    ctx.addAnswer({uint8_t(d.fsLifeState), uint8_t(current), uint8_t(st.sentTags.empty() ? 0 : 1),
                   uint8_t(d.sessionOpen ? 1 : 0), uint8_t(st.warningFlags)});
    ctx.addAnswer({uint8_t(now.date().year() % 100), uint8_t(now.date().month()), uint8_t(now.date().day()),
                   uint8_t(now.time().hour()), uint8_t(now.time().minute())});
    ctx.addAnswer(cp1251::fromUnicode(d.fsSerial.leftJustified(16, QLatin1Char(' '), true)));
    ctx.addAnswer(le32(uint32_t(st.lastDocumentNumber)));
    return codes::kOk;
}

int32_t fnGetInfoExchangeStatus(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return storageMissing(ctx);
    auto& st = d.state<FiscalStatusState>();
    const int unsent = st.unsentCount > 0 ? st.unsentCount : 0;
    // Bit 0: a link with the operator exists; bit 1: a message waits to be sent.
    ctx.setInt(Prop::InfoExchangeStatus, unsent > 0 ? 2 : 0);
    ctx.setInt(Prop::MessageState, 0);
    ctx.setInt(Prop::MessageCount, unsent);
    ctx.setInt(Prop::DocumentNumber, unsent > 0 ? st.firstUnsentNumber : 0);
    const QDateTime first = unsent > 0 && st.firstUnsentAt.isValid() ? st.firstUnsentAt : QDateTime();
    if (first.isValid()) {
        ctx.setDate(Prop::Date, OleDateTime::fromDate(first.date()));
        ctx.setDate(Prop::Time, OleDateTime::fromTime(first.time()));
    }
    ctx.addAnswer({uint8_t(unsent > 0 ? 2 : 0), 0});
    ctx.addAnswer(le16(uint16_t(unsent)));
    ctx.addAnswer(le32(uint32_t(unsent > 0 ? st.firstUnsentNumber : 0)));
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
    auto& st = d.state<FiscalStatusState>();
    if (st.currentDocument != 0 || d.sessionOpen || d.documentOpen)
        return wrongState(ctx);
    const int type = ctx.getInt(Prop::ReportTypeInt);
    if (type < 0 || type > 2)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(type)});
    st.currentDocument = 1;
    st.reportType = type;
    st.sentTags.clear();
    return codes::kOk;
}

int32_t buildReport(CallContext& ctx, bool reregistration)
{
    EmulatedDevice& d = ctx.device();
    auto& st = d.state<FiscalStatusState>();
    if (st.currentDocument != 1)
        return wrongState(ctx);
    // A registration needs a storage ready for it; a re-registration one in fiscal mode.
    if (!reregistration && d.fsLifeState != 1 && d.fsLifeState != 3)
        return wrongState(ctx);
    if (reregistration && d.fsLifeState != 3)
        return wrongState(ctx);
    st.registeredInn = ctx.getString(Prop::INN);
    st.registeredRnm = ctx.getString(Prop::KKTRegistrationNumber);
    st.registeredTaxType = ctx.getInt(Prop::TaxType);
    st.registeredWorkMode = ctx.getInt(Prop::WorkMode);
    st.registeredReasonCode = ctx.getInt(Prop::RegistrationReasonCode);
    st.lastReportWasReregistration = reregistration;
    st.currentDocument = 0;
    st.lastDocumentNumber += 1;
    st.lastFiscalSign = uint32_t(0x5A5A0000u ^ uint32_t(st.lastDocumentNumber * 2654435761u));
    st.registrations += 1;
    d.fsLifeState = 3;
    d.documentNumber += 1;
    ctx.setInt(Prop::DocumentNumber, st.lastDocumentNumber);
    ctx.setInt(Prop::FiscalSign, int32_t(st.lastFiscalSign));
    ctx.addRequest(cp1251::fromUnicode(st.registeredInn.leftJustified(12, QLatin1Char(' '), true)));
    ctx.addRequest(cp1251::fromUnicode(st.registeredRnm.leftJustified(20, QLatin1Char(' '), true)));
    ctx.addRequest({uint8_t(st.registeredTaxType), uint8_t(st.registeredWorkMode)});
    ctx.addAnswer(le32(uint32_t(st.lastDocumentNumber)));
    ctx.addAnswer(le32(st.lastFiscalSign));
    return codes::kOk;
}

int32_t fnBuildRegistrationReport(CallContext& ctx) { return buildReport(ctx, false); }
int32_t fnBuildReregistrationReport(CallContext& ctx) { return buildReport(ctx, true); }

int32_t fnCancelDocument(CallContext& ctx)
{
    auto& st = ctx.device().state<FiscalStatusState>();
    st.currentDocument = 0;
    st.sentTags.clear();
    return codes::kOk;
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
    t.add(Method::FNBuildRegistrationReport, fnBuildRegistrationReport, 0xFF03);
    t.add(Method::FNBuildReregistrationReport, fnBuildReregistrationReport, 0xFF35);
    t.add(Method::FNCancelDocument, fnCancelDocument, 0xFF08);
}

} // namespace emu
