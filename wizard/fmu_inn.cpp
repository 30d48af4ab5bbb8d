/*
 * Page for the taxpayer number and the registration number. FormShow clears both edits and fills
 * them from table 18 on a re-registration. It locks them when the FN is kept. Next checks the
 * taxpayer number, requires a registration number and checks it against the register's serial,
 * letting the user go on anyway. It then stores both values in the record.
 */
#include "wizard/fmu_inn.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/reg_checks.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"
#include "wizard/wizard_widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace wizard {

namespace {

// A registration number: 10 digits of its order number and 6 of its check part.
constexpr int kRnmDigits = 16;

} // namespace

TfmINN::TfmINN(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmINN");
    auto* grid = new QGridLayout;
    l->addLayout(grid);
    edtINN = AddEditRow(grid, QStringLiteral("ИНН:"), "edtINN", 12, nullptr, new DigitsEdit(this));
    edtRNM = AddEditRow(grid, QStringLiteral("РНМ:"), "edtRNM", 20, nullptr, new DigitsEdit(this));
    FitDigits(edtRNM, kRnmDigits); // read-only in a re-registration: the whole number in view
    grid->setColumnStretch(2, 1);
    l->addSpacing(12);
    lblInfo = MakeLabel(this, QStringLiteral("Внимание! Менять ИНН и РНМ при перерегистрации без замены ФН нельзя!"),
                        "lblInfo");
    lblInfo->hide();
    l->addWidget(lblInfo);
    l->addStretch(1);
}

void TfmINN::FormShow()
{
    auto& c = Controller();
    const TRegParams& p = c.RegParams;
    // keep is true only on a re-registration without a new FN, when both numbers must stay as the
    // register holds them.
    const bool keep = !p.FirstTime && !p.NewFN;
    lblInfo->setVisible(keep);
    edtINN->setEnabled(!keep);
    edtRNM->setEnabled(!keep);
    // The edits are cleared first, so a value from an earlier pass never survives a first-time
    // registration.
    SetEditText(edtINN, QString());
    SetEditText(edtRNM, QString());
    // The typing limit is 10 digits for Yur and 12 otherwise.
    SetTypingLimit(edtINN, c.Yur ? 10 : 12);
    if (!p.FirstTime) {
        SetEditText(edtINN, ReadTableStr(18, 1, 2).trimmed());
        SetEditText(edtRNM, ReadTableStr(18, 1, 3).trimmed());
    }
    if (edtINN->isEnabled()) {
        edtINN->setFocus();
        edtINN->setCursorPosition(0);
    }
}

void TfmINN::Next()
{
    if (ValidINN(edtINN->text()) != InnCheck::Valid)
        throw UserError(QStringLiteral("Введен некорректный ИНН!"));
    if (edtRNM->text().isEmpty())
        throw UserError(QStringLiteral("Введите РНМ!"));
    QString serial;
    {
        DisconnectGuard disconnect;
        auto& d = WizardDriver();
        CheckResult(d.ReadSerialNumber());
        serial = d.SerialNumber().trimmed();
    }
    // The check uses the trimmed RNM, the trimmed INN and the register's serial. On a mismatch the
    // user may still go on, while Cancel throws SilentAbort and nothing is stored.
    if (!RNMUtil::CheckRNM(edtRNM->text().trimmed(), edtINN->text().trimmed(), serial) &&
        !dialogs::current().question(this, dialogs::MessageKind::WarningOkCancelDefaultCancel,
                                     QStringLiteral("Внимание!"),
                                     QStringLiteral("Введен некорректный РНМ для данной ККТ\r\nВсе равно продолжить?")))
        throw SilentAbort();
    auto& c = Controller();
    c.RegParams.INN = edtINN->text();
    c.RegParams.RNM = edtRNM->text();
    c.NextPageClass = pc::TfmWorkMode;
}

} // namespace wizard
