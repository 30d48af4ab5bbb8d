/*
 * Builds the "НИ" page: fiscalization inputs and results on one side, fiscal report ranges and
 * buttons on the other. Before each command that needs the inspector's password, ConfirmNI asks
 * the user unless the register does not lock on a wrong password or the password entered already
 * matches the driver's Password. Only after the questions is an OperationScope opened and the
 * driver called. A zero result fills the result fields or, for range commands, copies the driver's
 * session and date range back into the inputs through ShowRange. Fiscalization and the parameter
 * read clear their result fields on failure.
 */
#include "tester/pages/service/fmu_tax_officer.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/format_settings.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/base_form.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/settings_persistence.h"

#include <QLabel>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace fmuTaxOfficer {

namespace {

// Whether the register locks on a wrong inspector's password, asked before the questions: a
// failed read shows its answer in the result panel (kept for a bracket of its own, which calls
// nothing), as an operation's failure does.
bool TaxPasswordLocks(QWidget* page)
{
    TDriver& d = Driver();
    try {
        // A plain result returns directly; only a SilentAbort from the capability read is handled.
        return d.CapTaxPasswordLock();
    } catch (const SilentAbort&) {
        // Only a page that is a TBaseForm gets the kept result; any other page just rethrows.
        if (auto* form = dynamic_cast<TBaseForm*>(page)) {
            OperationScope scope(form);
            PageNotifier().KeepResult({d.ResultCode(), d.ResultCodeDescription(), d.ECRInput(), d.ECROutput()});
        }
        // The abort goes on, so no question is asked and the caller's command is not sent.
        throw;
    }
}

} // namespace

bool ConfirmNI(QWidget* page, bool onlyWhenLocking)
{
    TDriver& d = Driver();
    // With onlyWhenLocking false the lock check is skipped and the question depends only on the
    // password.
    if (onlyWhenLocking && !TaxPasswordLocks(page))
        return true;
    const int32_t password = d.Password();
    // No question when the password already entered equals the one about to be used.
    if (d.EnteredTaxPassword() == password)
        return true;
    const QString text = FormatRes(R("Будет введен пароль налогового инспектора (%d)"), {QString::number(password)}) +
                         QLatin1Char('\n') +
                         R("В случае ошибки принтер будет заблокирован до ввода правильного пароля.") +
                         QLatin1Char('\n') + R("Продолжить?");
    // Returns the Yes/No answer, so No ends the caller's command before its bracket.
    return dialogs::current().question(page, dialogs::MessageKind::WarningYesNo, R("Внимание!"), text);
}

void ShowRange(QSpinBox* firstSession, QSpinBox* lastSession, QDateEdit* firstDate, QDateEdit* lastDate)
{
    TDriver& d = Driver();
    firstSession->setValue(d.FirstSessionNumber());
    lastSession->setValue(d.LastSessionNumber());
    // Only the date part of each driver date-time is shown.
    firstDate->setDate(d.FirstSessionDate().date());
    lastDate->setDate(d.LastSessionDate().date());
}

} // namespace fmuTaxOfficer

TfmTaxOfficer::TfmTaxOfficer(QWidget* parent) : TPage(parent)
{
    using T = TfmTaxOfficer;
    PageForm f(this, "fmTaxOfficer", "НИ", Texts::Resource);
    // Both date pickers start at the same day, so the default date range is a single day.
    const QDate today = QDate::currentDate();
    f.row([&] {
        f.group("Фискализация", [&] {
            f.form([&] {
                // Also where "Параметры фискализации" shows the password read: in clear, never stored.
                edtNewPasswordTI = f.edit("edtNewPasswordTI", "Новый пароль НИ:", QStringLiteral("0"),
                                          {.digits = true, .maxLength = 100});
                // This edit's value is left out of the saved page settings.
                settings::setNoPersist(edtNewPasswordTI);
                edtRNM = f.edit("edtRNM", "РНМ:", QStringLiteral("0"), {.digits = true, .maxLength = 100});
                edtINN = f.edit("edtINN", "ИНН:", QStringLiteral("0"), {.digits = true, .maxLength = 100});
                seRegistrationNumber = f.spin("seRegistrationNumber", "Номер фискализации:", 0);
                edtFreeRegistration =
                    f.edit("edtFreeRegistration", "Количество оставшихся фискализаций:", {}, {.readOnly = true});
                edtSessionNumber =
                    f.edit("edtSessionNumber", "Номер смены перед фискализацией:", {}, {.readOnly = true});
                edtDate = f.edit("edtDate", "Дата фискализации:", {}, {.readOnly = true});
            });
            // The long labels wrap beside their fields.
            for (QLabel* l : {findChild<QLabel*>(QStringLiteral("lblFreeRegistration")),
                              findChild<QLabel*>(QStringLiteral("lblSessionNumber"))})
                if (l)
                    l->setWordWrap(true);
            f.flow([&] {
                btnFiscalization = f.button("btnFiscalization", "Фискализация", {}, &T::btnFiscalizationClick);
                btnGetFiscalizationParameters = f.button("btnGetFiscalizationParameters", "Параметры фискализации", {},
                                                         &T::btnGetFiscalizationParametersClick);
            });
            f.stretch();
        });
        f.group("Фискальные отчеты", [&] {
            f.form([&] {
                // Index 0 is the short report, index 1 the long one.
                cbReportType = f.combo("cbReportType", "Тип отчета:", {"короткий", "длинный"}, 0);
                seFirstSessionNumber = f.spin("seFirstSessionNumber", "Начальная смена:", 0);
                seLastSessionNumber = f.spin("seLastSessionNumber", "Конечная смена:", 0);
                dtpFirstSessionDate = f.date("dtpFirstSessionDate", "Начальная дата:", today);
                dtpLastSessionDate = f.date("dtpLastSessionDate", "Конечная дата:", today);
            });
            f.flow([&] {
                btnGetRangeDatesAndSessions = f.button("btnGetRangeDatesAndSessions", "Получить диапазон дат и смен",
                                                       {}, &T::btnGetRangeDatesAndSessionsClick);
                btnFiscalReportforDatesRange = f.button("btnFiscalReportforDatesRange", "Отчёт по диапазону дат", {},
                                                        &T::btnFiscalReportforDatesRangeClick);
                btnFiscalReportforSessionRange = f.button("btnFiscalReportforSessionRange", "Отчёт по диапазону смен",
                                                          {}, &T::btnFiscalReportforSessionRangeClick);
                btnInterruptFullReport =
                    f.button("btnInterruptFullReport", "Прервать полный отчёт", {}, &T::btnInterruptFullReportClick);
                btnOperationalTaxReport =
                    f.button("btnOperationalTaxReport", "Оперативный отчет НИ", {}, &T::btnOperationalTaxReportClick);
            });
        });
    });
    f.stretch();
}

// The page always asks only when the register locks on a wrong password.
bool TfmTaxOfficer::ConfirmNI() { return fmuTaxOfficer::ConfirmNI(this, true); }

void TfmTaxOfficer::ShowRange()
{
    fmuTaxOfficer::ShowRange(seFirstSessionNumber, seLastSessionNumber, dtpFirstSessionDate, dtpLastSessionDate);
}

// Irreversible: on a register that locks on a wrong password it asks (No by default), then the
// password question; both before anything is sent.
void TfmTaxOfficer::btnFiscalizationClick()
{
    // The new password is refused before anything is asked of the register.
    CheckIntStr(edtNewPasswordTI->text(), R("Новый пароль НИ"));
    // Converted only after CheckIntStr accepted the text.
    const int32_t password = SecretStrToInt(edtNewPasswordTI->text(), R("Новый пароль НИ"));
    // The lock capability is read here and again inside ConfirmNI, so it is asked of the register
    // twice before fiscalization.
    if (fmuTaxOfficer::TaxPasswordLocks(this) &&
        !dialogs::current().question(this, dialogs::MessageKind::WarningYesNoDefaultNo, R("Внимание!"),
                                     R("Фискализацию аппарата нельзя отменить.\nВы хотите продолжить?")))
        return;
    if (!ConfirmNI())
        return;
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setNewPasswordTI(password);
    d.setRNM(edtRNM->text());
    d.setINN(edtINN->text());
    // On failure the inputs stay and only the three read-only results are cleared.
    if (d.Fiscalization() != 0) {
        edtFreeRegistration->clear();
        edtSessionNumber->clear();
        edtDate->clear();
        return;
    }
    seRegistrationNumber->setValue(d.RegistrationNumber());
    edtFreeRegistration->setText(QString::number(d.FreeRegistration()));
    edtSessionNumber->setText(QString::number(d.SessionNumber()));
    edtDate->setText(DateToStr(d.Date().date()));
}

void TfmTaxOfficer::btnGetFiscalizationParametersClick()
{
    if (!ConfirmNI())
        return;
    OperationScope scope(this);
    TDriver& d = Driver();
    // The number selects which fiscalization's parameters are read.
    d.setRegistrationNumber(seRegistrationNumber->value());
    if (d.GetFiscalizationParameters() != 0) {
        edtDate->clear();
        edtSessionNumber->clear();
        return;
    }
    edtNewPasswordTI->setText(QString::number(d.NewPasswordTI()));
    edtRNM->setText(GetRNM(d.RNM()));
    edtINN->setText(GetINN(d.INN()));
    edtSessionNumber->setText(QString::number(d.SessionNumber()));
    edtDate->setText(DateToStr(d.Date().date()));
}

void TfmTaxOfficer::btnGetRangeDatesAndSessionsClick()
{
    if (!ConfirmNI())
        return;
    OperationScope scope(this);
    if (Driver().GetRangeDatesAndSessions() == 0)
        ShowRange();
}

void TfmTaxOfficer::btnFiscalReportforDatesRangeClick()
{
    if (!ConfirmNI())
        return;
    OperationScope scope(this);
    TDriver& d = Driver();
    // True asks for the long report.
    d.setReportType(cbReportType->currentIndex() == 1);
    d.setFirstSessionDate(kelvane::OleDateTime::fromDate(dtpFirstSessionDate->date()));
    d.setLastSessionDate(kelvane::OleDateTime::fromDate(dtpLastSessionDate->date()));
    // On success the inputs take the range the driver reports afterwards.
    if (d.FiscalReportForDatesRange() == 0)
        ShowRange();
}

void TfmTaxOfficer::btnFiscalReportforSessionRangeClick()
{
    if (!ConfirmNI())
        return;
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setReportType(cbReportType->currentIndex() == 1);
    d.setFirstSessionNumber(seFirstSessionNumber->value());
    d.setLastSessionNumber(seLastSessionNumber->value());
    if (d.FiscalReportForSessionRange() == 0)
        ShowRange();
}

void TfmTaxOfficer::btnInterruptFullReportClick()
{
    if (!ConfirmNI())
        return;
    OperationScope scope(this);
    Driver().InterruptFullReport();
}

void TfmTaxOfficer::btnOperationalTaxReportClick()
{
    if (!ConfirmNI())
        return;
    OperationScope scope(this);
    Driver().PrintOperationalTaxReport();
}
