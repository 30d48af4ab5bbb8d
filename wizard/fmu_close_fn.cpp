/*
 * Closes the fiscal archive each time the page is shown and reports the result. In X5 mode it then
 * gathers the closing document's details from the driver and the register's tables into FX5Params.
 * It then shows the controls that save those details as an X5 report file named with the factory
 * code typed in. The save button writes what the last successful show collected. Next returns to
 * the work-type selection.
 */
#include "wizard/fmu_close_fn.h"

#include "common/dialogs.h"
#include "common/guard.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"
#include "wizard/wizard_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wizard {

TfmCloseFN::TfmCloseFN(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmCloseFN");
    lblStatus = MakeLabel(this, QString(), "lblStatus");
    QFont f = lblStatus->font();
    f.setBold(true);
    lblStatus->setFont(f);
    l->addWidget(lblStatus);
    l->addSpacing(16);
    auto* row = new QHBoxLayout;
    lblX5FactoryCode = MakeLabel(this, QStringLiteral("Код завода:"), "lblX5FactoryCode");
    edtX5FactoryCode = new QLineEdit(this);
    edtX5FactoryCode->setObjectName(QStringLiteral("edtX5FactoryCode"));
    lblX5FactoryCode->setBuddy(edtX5FactoryCode);
    btnSaveX5 = new QPushButton(QStringLiteral("Сохранить в формате X5..."), this);
    btnSaveX5->setObjectName(QStringLiteral("btnSaveX5"));
    btnSaveX5->setAutoDefault(false);
    row->addWidget(lblX5FactoryCode);
    row->addWidget(edtX5FactoryCode);
    row->addWidget(btnSaveX5);
    row->addStretch(1);
    l->addLayout(row);
    l->addStretch(1);
    // The X5 controls stay hidden until a show in X5 mode has collected everything.
    showX5Controls(false);
    connectClick(btnSaveX5, this, &TfmCloseFN::btnSaveX5Click);
}

void TfmCloseFN::showX5Controls(bool visible)
{
    btnSaveX5->setVisible(visible);
    lblX5FactoryCode->setVisible(visible);
    edtX5FactoryCode->setVisible(visible);
}

void TfmCloseFN::FormShow()
{
    // The controls are hidden again on each show, so a failed close does not offer data from an
    // earlier one.
    showX5Controls(false);
    // The guard's scope covers the rest of FormShow, including the early returns and any throw
    // from CheckResult.
    DisconnectGuard disconnect;
    auto& d = WizardDriver();
    // A failed close is reported in the label with its code and description instead of being
    // thrown.
    if (d.FNCloseFiscalMode() != 0) {
        setTextColor(lblStatus, Qt::red);
        lblStatus->setText(
            QStringLiteral("Ошибка при закрытии архива ФН: %1, %2").arg(d.ResultCode()).arg(d.ResultCodeDescription()));
        return;
    }
    setTextColor(lblStatus, Qt::black);
    lblStatus->setText(QStringLiteral("Архив ФН успешно закрыт "));
    if (!Controller().X5Mode)
        return;
    TX5CloseFNRec& r = FX5Params;
    // The document number and fiscal sign are read directly after the close, before any other
    // command runs.
    r.DocNumber = d.DocumentNumber();
    r.FiscalSign = d.FiscalSignAsString();
    r.Address = ReadTableStr(18, 1, 9).trimmed();
    r.PayPlace = ReadTableStr(18, 1, 14).trimmed();
    r.UserName = ReadTableStr(18, 1, 7).trimmed();
    r.INN = ReadTableStr(18, 1, 2).trimmed();
    r.RNM = ReadTableStr(18, 1, 3).trimmed();
    r.KKTSerial = ReadTableStr(18, 1, 1).trimmed();
    r.FFD = GetFFDVersion();
    r.Cashier = ReadTableStr(18, 1, 8).trimmed();
    // The cashier's INN is left empty.
    r.CashierINN.clear();
    r.FNSerial = ReadTableStr(18, 1, 4).trimmed();
    // A failure here throws, which leaves the X5 controls hidden and FX5Params only partly filled.
    CheckResult(d.FNGetStatus());
    CheckResult(d.FNFindDocument());
    r.DateTime = QDateTime(d.Date().date(), d.Time().time());
    CheckResult(d.FNGetCurrentSessionParams());
    r.SessionNumber = d.SessionNumber();
    // The controls are shown last, so only a fully collected record can be saved.
    showX5Controls(true);
}

void TfmCloseFN::btnSaveX5Click()
{
    const QString fileName = dialogs::current().saveFileName(
        this, TextFileRequest(X5ReportFileName(3, FX5Params.KKTSerial, FX5Params.DateTime, edtX5FactoryCode->text())));
    // An empty file name writes nothing.
    if (!fileName.isEmpty())
        WriteX5CloseReport(FX5Params, fileName);
}

void TfmCloseFN::Next() { Controller().NextPageClass = pc::TfmSelectWorkType; }

} // namespace wizard
