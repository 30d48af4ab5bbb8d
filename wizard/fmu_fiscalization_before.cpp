/*
 * Page shown before registration. On the first visit FormShow reads the register and FN serial
 * numbers into the record and shows the record's report in the memo. Next then registers with that
 * record and keeps a copy as RegisteredParams. The controller's Registered flag decides whether a
 * later visit only shows the earlier result.
 */
#include "wizard/fmu_fiscalization_before.h"

#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace wizard {

TfmFiscalizationBefore::TfmFiscalizationBefore(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmFiscalizationBefore", {16, 8, 16, 8});
    lbl1 = MakeLabel(this, QString(), "lbl1");
    l->addWidget(lbl1);
    Memo = MakeReportMemo(this, false);
    l->addWidget(Memo, 1);
}

void TfmFiscalizationBefore::FormShow()
{
    auto& c = Controller();
    if (c.Registered) {
        // Back after the registration and forward again: nothing is registered a second time,
        // and the page says so before Next, with the parameters registered.
        lbl1->setText(c.RegisteredParams.FirstTime
                          ? QStringLiteral("Регистрация ККТ уже произведена; изменения, внесенные после нее, в ККТ "
                                           "записаны не будут.\r\nДля новой регистрации вернитесь к выбору типа "
                                           "работы. Зарегистрированы параметры:")
                          : QStringLiteral("Перерегистрация ККТ уже произведена; изменения, внесенные после нее, в "
                                           "ККТ записаны не будут.\r\nДля новой перерегистрации вернитесь к выбору "
                                           "типа работы. Зарегистрированы параметры:"));
        ShowReport(c.RegisteredParams);
        return;
    }
    // Only an unregistered pass reaches the device here. The guard covers both serial reads.
    DisconnectGuard disconnect;
    TRegParams& p = c.RegParams;
    lbl1->setText(p.FirstTime ? QStringLiteral("Будет произведена регистрация ККТ со следующими параметрами:")
                              : QStringLiteral("Будет произведена перерегистрация ККТ со следующими параметрами:"));
    auto& d = WizardDriver();
    CheckResult(d.ReadSerialNumber());
    // SerialNumber holds the result of the last read, so each value is taken right after its own
    // read; the FN read below overwrites it.
    p.KKTSerial = d.SerialNumber();
    CheckResult(d.FNGetSerial());
    p.FNSerial = d.SerialNumber();
    ShowReport(p);
}

void TfmFiscalizationBefore::ShowReport(const TRegParams& p)
{
    // The screen report uses a fixed 80-column, left-aligned layout. Clearing the slip first keeps
    // a repeated FormShow from appending to the old report.
    FSlip.Width = 80;
    FSlip.Width2 = 24;
    FSlip.RightAligned = false;
    FSlip.Clear();
    BuildRegistrationReport(FSlip, p, false);
    Memo->setPlainText(FSlip.Lines.join(QLatin1Char('\n')));
}

void TfmFiscalizationBefore::Next()
{
    auto& c = Controller();
    if (c.Registered) {
        // What was changed after the registration is dropped, as the page said: the pages
        // after this one show what the register holds.
        c.RegParams = c.RegisteredParams;
    } else {
        DisconnectGuard disconnect;
        // If RegisterKKT throws, the two lines below are skipped. Registered then stays false, and
        // the next Next tries again.
        RegisterKKT(c.RegParams);
        c.Registered = true;
        c.RegisteredParams = c.RegParams;
    }
    c.NextPageClass = pc::TfmFiscalizationInfo;
}

} // namespace wizard
