// Area: the tax inspector's operations (area_tax_officer.h): fiscalisation and its parameters,
// the range of dates and sessions, the fiscal reports over a range of sessions or dates, the
// inspector's operational report, the short reports and the activation of the electronic
// journal.
//
// Every operation first checks the inspector's password in Password (the register's operator
// passwords do not count). A wrong one is refused, and on a model that locks on it (model
// parameter 40) the register stays blocked (mode 5) until the right one is given. The password
// accepted is the one the register reports as entered (EnteredTaxPassword).
//
// The sessions are the register's closed ones, dated by their closing reports in the archive;
// the ranges asked for are narrowed to the sessions that exist and answered back. The sums are
// those of the archive's receipts in the sessions of the range. The reports go to the paper and
// take no document number.
#include "platform/emulator/area_tax_officer.h"

#include "platform/emulator/area_reports.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/model_param_list.h"

#include <QStringList>

#include <array>
#include <map>

namespace emu {

using kelvane::Currency;
using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;

namespace {

constexpr int kBlockedMode = 5;
constexpr int kMaxPassword = 99999999;
constexpr int kMaxRnmDigits = 16;
constexpr int kMaxInnDigits = 12;

// The closed sessions by number with the date each was closed on: the archive's closing reports,
// and for a session without one the date of the one before (the first fiscalisation's for the
// first).
std::map<int, QDate> closedSessions(EmulatedDevice& d)
{
    std::map<int, QDate> reported;
    for (const FiscalDocument* doc : d.archive().ofType({doctype::kCloseSession}))
        reported[doc->sessionNumber] = doc->at.date();
    std::map<int, QDate> sessions;
    QDate date = taxOfficer(d).fiscalizations.front().date;
    for (int n = 1; n <= d.session.lastClosed(); ++n) {
        if (const auto it = reported.find(n); it != reported.end())
            date = it->second;
        sessions[n] = date;
    }
    return sessions;
}

struct Range {
    int first = 0;
    int last = 0;
    QDate firstDate;
    QDate lastDate;
};

std::optional<Range> rangeOf(const std::map<int, QDate>& sessions, int first, int last)
{
    if (sessions.empty())
        return std::nullopt;
    first = std::max(first, sessions.begin()->first);
    last = std::min(last, sessions.rbegin()->first);
    if (first > last)
        return std::nullopt;
    return Range{first, last, sessions.at(first), sessions.at(last)};
}

std::optional<Range> rangeOfDates(const std::map<int, QDate>& sessions, const QDate& from, const QDate& to)
{
    int first = 0, last = 0;
    for (const auto& [number, date] : sessions)
        if (date >= from && date <= to) {
            if (first == 0)
                first = number;
            last = number;
        }
    if (first == 0)
        return std::nullopt;
    return rangeOf(sessions, first, last);
}

// The sessions asked for by number (FirstSessionNumber..LastSessionNumber) or by date
// (FirstSessionDate..LastSessionDate), narrowed to the closed ones; none when none is left.
std::optional<Range> requestedSessions(CallContext& ctx)
{
    const int first = ctx.getInt(Prop::FirstSessionNumber);
    const int last = ctx.getInt(Prop::LastSessionNumber);
    ctx.addRequestLe16(uint16_t(first));
    ctx.addRequestLe16(uint16_t(last));
    return rangeOf(closedSessions(ctx.device()), first, last);
}

std::optional<Range> requestedDates(CallContext& ctx)
{
    return rangeOfDates(closedSessions(ctx.device()), ctx.getDate(Prop::FirstSessionDate).date(),
                        ctx.getDate(Prop::LastSessionDate).date());
}

int32_t noSessions(CallContext& ctx)
{
    return ctx.fail(codes::kInvalidValue, QStringLiteral("Нет закрытых смен в заданном диапазоне"));
}

void answerRange(CallContext& ctx, const Range& r)
{
    ctx.setInt(Prop::FirstSessionNumber, r.first);
    ctx.setInt(Prop::LastSessionNumber, r.last);
    ctx.setDate(Prop::FirstSessionDate, OleDateTime::fromDate(r.firstDate));
    ctx.setDate(Prop::LastSessionDate, OleDateTime::fromDate(r.lastDate));
    ctx.addAnswerLe16(uint16_t(r.first));
    ctx.addAnswerLe16(uint16_t(r.last));
}

// Sale, return of sale, buy, return of buy over the receipts of the sessions first..last.
std::array<Currency, 4> totals(EmulatedDevice& d, int first, int last)
{
    std::array<Currency, 4> sums{};
    for (const FiscalDocument* doc : d.archive().ofType({doctype::kReceipt, doctype::kForm}))
        if (doc->sessionNumber >= first && doc->sessionNumber <= last && doc->operationType >= 1 &&
            doc->operationType <= 4)
            sums[size_t(doc->operationType - 1)].raw += doc->summ.raw;
    return sums;
}

QStringList totalLines(const std::array<Currency, 4>& sums)
{
    return {QStringLiteral("ПРОДАЖИ: %1").arg(amountText(sums[0])),
            QStringLiteral("ВОЗВРАТЫ ПРОДАЖ: %1").arg(amountText(sums[1])),
            QStringLiteral("ПОКУПКИ: %1").arg(amountText(sums[2])),
            QStringLiteral("ВОЗВРАТЫ ПОКУПОК: %1").arg(amountText(sums[3]))};
}

// The inspector's password in Password, checked first by every operation (inspector<>); the
// register's lock on a wrong one.
int32_t enterTaxPassword(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    TaxOfficerState& st = taxOfficer(d);
    const int password = ctx.getInt(Prop::Password);
    ctx.addRequestLe32(uint32_t(password));
    if (password != st.password) {
        const std::optional<kelvane::DriverVariant> locks = modelParamValue(d, 40);
        if (locks && kelvane::variantIsTrue(*locks))
            d.modeOverride = kBlockedMode;
        return ctx.fail(codes::kWrongPassword, QStringLiteral("Неверный пароль налогового инспектора"));
    }
    if (d.modeOverride == kBlockedMode)
        d.modeOverride.reset();
    st.entered = password;
    ctx.setInt(Prop::EnteredTaxPassword, password);
    return codes::kOk;
}

bool digitsOnly(const QString& text, int maxDigits)
{
    if (text.size() > maxDigits)
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

int32_t fiscalization(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    TaxOfficerState& st = taxOfficer(d);
    const int newPassword = ctx.getInt(Prop::NewPasswordTI);
    const QString rnm = ctx.getString(Prop::RNM);
    const QString inn = ctx.getString(Prop::INN);
    if (newPassword < 0 || newPassword > kMaxPassword || !digitsOnly(rnm, kMaxRnmDigits) ||
        !digitsOnly(inn, kMaxInnDigits))
        return codes::kInvalidValue;
    if (d.session.isOpen() || d.document.isOpen() || d.pendingDate)
        return ctx.fail(codes::kNotInThisMode);
    if (d.freeRegistrations <= 0)
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Исчерпан лимит фискализаций"));
    if (const int32_t code = checkReportMode(ctx); code != codes::kOk)
        return code;
    d.archive();
    Fiscalization f;
    f.number = ++d.registrationCount;
    f.taxPassword = newPassword;
    f.rnm = rnm;
    f.inn = inn;
    f.sessionNumber = d.session.lastClosed();
    f.date = d.now().date();
    f.eklzNumber = QStringLiteral("%1").arg(f.number, 10, 10, QLatin1Char('0'));
    st.fiscalizations.push_back(f);
    --d.freeRegistrations;
    st.password = newPassword;
    ctx.setInt(Prop::RegistrationNumber, f.number);
    ctx.setInt(Prop::FreeRegistration, d.freeRegistrations);
    ctx.setInt(Prop::SessionNumber, f.sessionNumber);
    ctx.setDate(Prop::Date, OleDateTime::fromDate(f.date));
    ctx.addAnswer({uint8_t(f.number), uint8_t(d.freeRegistrations)});
    ctx.addAnswerLe16(uint16_t(f.sessionNumber));
    printReport(ctx, {QStringLiteral("ФИСКАЛИЗАЦИЯ %1").arg(f.number), QStringLiteral("РНМ: %1").arg(rnm),
                      QStringLiteral("ИНН: %1").arg(inn), QStringLiteral("СМЕНА: %1").arg(f.sessionNumber),
                      f.date.toString(QStringLiteral("dd.MM.yy"))});
    return codes::kOk;
}

// The fiscalisation of RegistrationNumber; nullptr for a number the register never had.
const Fiscalization* findFiscalization(CallContext& ctx)
{
    const int number = ctx.getInt(Prop::RegistrationNumber);
    ctx.addRequest({uint8_t(number)});
    for (const Fiscalization& f : taxOfficer(ctx.device()).fiscalizations)
        if (f.number == number)
            return &f;
    return nullptr;
}

int32_t noFiscalization(CallContext& ctx)
{
    return ctx.fail(codes::kInvalidValue, QStringLiteral("Нет фискализации с таким номером"));
}

int32_t getFiscalizationParameters(CallContext& ctx)
{
    const Fiscalization* f = findFiscalization(ctx);
    if (!f)
        return noFiscalization(ctx);
    ctx.setInt(Prop::NewPasswordTI, f->taxPassword);
    ctx.setString(Prop::RNM, f->rnm);
    ctx.setString(Prop::INN, f->inn);
    ctx.setInt(Prop::SessionNumber, f->sessionNumber);
    ctx.setDate(Prop::Date, OleDateTime::fromDate(f->date));
    ctx.addAnswerLe16(uint16_t(f->sessionNumber));
    return codes::kOk;
}

int32_t getRangeDatesAndSessions(CallContext& ctx)
{
    const std::map<int, QDate> sessions = closedSessions(ctx.device());
    const std::optional<Range> r = rangeOf(sessions, 1, sessions.empty() ? 0 : sessions.rbegin()->first);
    if (!r)
        return noSessions(ctx);
    answerRange(ctx, *r);
    return codes::kOk;
}

int32_t printFiscalReport(CallContext& ctx, const std::optional<Range>& r)
{
    if (!r)
        return noSessions(ctx);
    if (const int32_t code = checkReportMode(ctx); code != codes::kOk)
        return code;
    answerRange(ctx, *r);
    EmulatedDevice& d = ctx.device();
    const bool full = ctx.getBool(Prop::ReportType);
    QStringList lines = {
        QStringLiteral("ФИСКАЛЬНЫЙ ОТЧЕТ"), full ? QStringLiteral("ПОЛНЫЙ") : QStringLiteral("СОКРАЩЕННЫЙ"),
        QStringLiteral("СМЕНЫ С %1 ПО %2").arg(r->first).arg(r->last),
        QStringLiteral("С %1 ПО %2")
            .arg(r->firstDate.toString(QStringLiteral("dd.MM.yy")), r->lastDate.toString(QStringLiteral("dd.MM.yy")))};
    if (full)
        for (int n = r->first; n <= r->last; ++n)
            lines << QStringLiteral("СМЕНА %1: %2").arg(n).arg(amountText(totals(d, n, n)[0]));
    lines << totalLines(totals(d, r->first, r->last));
    printReport(ctx, lines);
    return codes::kOk;
}

int32_t fiscalReportForSessionRange(CallContext& ctx) { return printFiscalReport(ctx, requestedSessions(ctx)); }

int32_t fiscalReportForDatesRange(CallContext& ctx) { return printFiscalReport(ctx, requestedDates(ctx)); }

// The full report prints at once here: there is never one to interrupt.
int32_t interruptFullReport(CallContext& ctx)
{
    return ctx.fail(codes::kNotInThisMode, QStringLiteral("Полный отчет не печатается"));
}

int32_t printOperationalTaxReport(CallContext& ctx)
{
    if (const int32_t code = checkReportMode(ctx); code != codes::kOk)
        return code;
    EmulatedDevice& d = ctx.device();
    d.archive();
    const int session = d.session.current();
    QStringList lines = {QStringLiteral("ОПЕРАТИВНЫЙ ОТЧЕТ НИ"), QStringLiteral("СМЕНА: %1").arg(session)};
    lines << totalLines(totals(d, session, session));
    printReport(ctx, lines);
    return codes::kOk;
}

int32_t answerShortReport(CallContext& ctx, const std::optional<Range>& r)
{
    if (!r)
        return noSessions(ctx);
    answerRange(ctx, *r);
    const std::array<Currency, 4> sums = totals(ctx.device(), r->first, r->last);
    const Prop props[4] = {Prop::Summ1, Prop::Summ2, Prop::Summ3, Prop::Summ4};
    for (size_t i = 0; i < sums.size(); ++i) {
        ctx.setCurrency(props[i], sums[i]);
        ctx.addAnswerLe32(uint32_t(sums[i].raw / 100));
    }
    return codes::kOk;
}

int32_t getShortReportInSessionRange(CallContext& ctx) { return answerShortReport(ctx, requestedSessions(ctx)); }

int32_t getShortReportInDatesRange(CallContext& ctx) { return answerShortReport(ctx, requestedDates(ctx)); }

int32_t readEKLZActivizationParams(CallContext& ctx)
{
    const Fiscalization* f = findFiscalization(ctx);
    if (!f)
        return noFiscalization(ctx);
    ctx.setDate(Prop::Date, OleDateTime::fromDate(f->date));
    ctx.setInt(Prop::SessionNumber, f->sessionNumber);
    ctx.setString(Prop::EKLZNumber, f->eklzNumber);
    ctx.addAnswer(f->eklzNumber.toLatin1());
    return codes::kOk;
}

// An operation of the inspector: the password first, then the operation.
template <Handler Operation>
int32_t inspector(CallContext& ctx)
{
    if (const int32_t code = enterTaxPassword(ctx); code != codes::kOk)
        return code;
    return Operation(ctx);
}

} // namespace

TaxOfficerState& taxOfficer(EmulatedDevice& device)
{
    TaxOfficerState& st = device.state<TaxOfficerState>();
    if (st.seeded)
        return st;
    st.seeded = true;
    st.password = device.taxPassword;
    const EmulatorProfile& p = device.profile();
    for (int n = 1; n <= std::max(1, device.registrationCount); ++n)
        st.fiscalizations.push_back({n, device.taxPassword, p.rnm, p.inn, 0, QDate(2025, 1, 15),
                                     QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'))});
    return st;
}

void registerTaxOfficerArea(MethodTable& t)
{
    // The inspector's password is checked by the operations themselves (not an operator's).
    constexpr MethodOptions kInspector{true, false};
    t.add(Method::Fiscalization, inspector<fiscalization>, 0x65, printing(kInspector));
    t.add(Method::GetFiscalizationParameters, inspector<getFiscalizationParameters>, 0x69, kInspector);
    t.add(Method::GetRangeDatesAndSessions, inspector<getRangeDatesAndSessions>, 0x64, kInspector);
    t.add(Method::FiscalReportForDatesRange, inspector<fiscalReportForDatesRange>, 0x66, printing(kInspector));
    t.add(Method::FiscalReportForSessionRange, inspector<fiscalReportForSessionRange>, 0x67, printing(kInspector));
    t.add(Method::InterruptFullReport, inspector<interruptFullReport>, 0x68, kInspector);
    t.add(Method::PrintOperationalTaxReport, inspector<printOperationalTaxReport>, 0x6A, printing(kInspector));
    t.add(Method::GetShortReportInDatesRange, inspector<getShortReportInDatesRange>, 0xA4, kInspector);
    t.add(Method::GetShortReportInSessionRange, inspector<getShortReportInSessionRange>, 0xA5, kInspector);
    t.add(Method::ReadEKLZActivizationParams, inspector<readEKLZActivizationParams>, 0xA9, kInspector);
}

} // namespace emu
