/*
 * X5-mode page that saves the register's parameters to a file. It combines the typed factory code
 * and automat number with the serial, model and FN serial read from the register. It then asks for
 * a file name and writes the file. Only a completed save moves on to the X5
 * registration-parameters page.
 */
#include "wizard/fmu_kkt_params_x5.h"

#include "common/dialogs.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"
#include "wizard/x5_files.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace wizard {

TfmKKTParamsX5::TfmKKTParamsX5(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmKKTParamsX5");
    l->addWidget(MakeLabel(this, QStringLiteral("Нажмите \"Далее\", чтобы сохранить параметры ФР")));
    l->addSpacing(12);
    auto* grid = new QGridLayout;
    l->addLayout(grid);
    edtFactoryCode = AddEditRow(grid, QStringLiteral("Код завода:"), "edtFactoryCode");
    edtAutomatNumber = AddEditRow(grid, QStringLiteral("Номер автомата:"), "edtAutomatNumber");
    cbbModelFN = new QComboBox(this);
    cbbModelFN->addItems({QStringLiteral("1.0"), QStringLiteral("1.05"), QStringLiteral("1.1")});
    cbbModelFN->setCurrentIndex(0);
    AddRow(grid, QStringLiteral("Модель ФН:"), cbbModelFN, "cbbModelFN");
    grid->setColumnStretch(1, 1);
    l->addStretch(1);
}

void TfmKKTParamsX5::Next()
{
    auto& c = Controller();
    TRegParams& p = c.RegParams;
    TX5KKTParamsRec r;
    r.FactoryCode = edtFactoryCode->text();
    r.AutomatNumber = edtAutomatNumber->text();
    // The automat number is kept in the registration record too, not only in the file record.
    p.AutomatNumber = edtAutomatNumber->text();
    {
        DisconnectGuard disconnect;
        auto& d = WizardDriver();
        CheckResult(d.ReadSerialNumber());
        r.KKTSerial = d.SerialNumber();
        CheckResult(d.GetDeviceMetrics());
        r.KKTModel = d.UDescription();
        r.KKTModelNumber = QString::number(d.UModel());
        CheckResult(d.FNGetSerial());
        r.FNSerial = d.SerialNumber();
    }
    // This is set before the dialog, so a cancelled save still leaves the typed code in the
    // record. The fiscalization-info page builds its X5 file name from it.
    p.X5FactoryCode = edtFactoryCode->text();
    // The FN model is taken from the combo's index, not from its text.
    r.FNModel = FNModelText(cbbModelFN->currentIndex());
    const QString fileName = dialogs::current().saveFileName(
        this, TextFileRequest(X5ReportFileName(4, r.KKTSerial, QDateTime::currentDateTime(), p.X5FactoryCode)));
    // A cancelled dialog writes nothing and keeps the page.
    if (fileName.isEmpty())
        return;
    WriteX5KKTParams(r, fileName);
    c.NextPageClass = pc::TfmOpenRegParamsX5;
}

} // namespace wizard
