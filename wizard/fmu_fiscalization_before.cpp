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
    DisconnectGuard disconnect;
    TRegParams& p = Controller().RegParams;
    lbl1->setText(p.FirstTime ? QStringLiteral("Будет произведена регистрация ККТ со следующими параметрами:")
                              : QStringLiteral("Будет произведена перерегистрация ККТ со следующими параметрами:"));
    auto& d = WizardDriver();
    CheckResult(d.ReadSerialNumber());
    p.KKTSerial = d.SerialNumber();
    CheckResult(d.FNGetSerial());
    p.FNSerial = d.SerialNumber();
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
    if (!c.Registered) {
        DisconnectGuard disconnect;
        RegisterKKT(c.RegParams);
        c.Registered = true;
    }
    c.NextPageClass = pc::TfmFiscalizationInfo;
}

} // namespace wizard
