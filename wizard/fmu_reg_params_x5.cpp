/*
 * Collects the cashier, the tax authority site, the sender address, the FFD version and, for a
 * re-registration, its reason. Next validates them, stores them in the record and moves on to the
 * fiscalization page.
 */
#include "wizard/fmu_reg_params_x5.h"

#include "common/errors.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/reg_checks.h"
#include "wizard/wizard_config.h"
#include "wizard/wizard_page_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace wizard {

TfmRegParamsX5::TfmRegParamsX5(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmRegParamsX5", {40, 20, 40, 20});
    auto* grid = new QGridLayout;
    l->addLayout(grid);
    edtCashierName = AddEditRow(grid, QStringLiteral("ФИО кассира:"), "edtCashierName");
    edtCashierPosition = AddEditRow(grid, QStringLiteral("Должность кассира:"), "edtCashierPosition");
    edtCashierINN = AddEditRow(grid, QStringLiteral("ИНН кассира:"), "edtCashierINN", 12);
    edtFNSSite = AddEditRow(grid, QStringLiteral("Сайт ФНС:"), "edtFNSSite");
    // Prefilled with the built-in tax authority URL; whatever the edit holds is stored as typed.
    edtFNSSite->setText(QString::fromUtf8(kTaxOfficeUrl));
    // The chain's receipt-sender address is not known to the program: the user enters it.
    edtSenderEmail = AddEditRow(grid, QStringLiteral("Адрес отправителя:"), "edtSenderEmail");
    cbbFFD = new QComboBox(this);
    // Item i is the FFD code i (the first two labels do not follow the codes' names).
    cbbFFD->addItems(
        {QStringLiteral("1.0"), QStringLiteral("1.0 beta"), QStringLiteral("1.05"), QStringLiteral("1.1")});
    AddRow(grid, QStringLiteral("Версия ФФД:"), cbbFFD, "cbbFFD");
    cbbReasonCode = new QComboBox(this);
    cbbReasonCode->addItems({QStringLiteral("Замена ОФД"), QStringLiteral("Изменение реквизитов"),
                             QStringLiteral("Изменение настроек ККТ")});
    lblReasonCode = AddRow(grid, QStringLiteral("Причина перерегистрации:"), cbbReasonCode, "cbbReasonCode");
    grid->setColumnStretch(1, 1);
    l->addSpacing(12);
    l->addWidget(MakeLabel(this, QStringLiteral("Нажмите \"Далее\"")));
    l->addStretch(1);
}

void TfmRegParamsX5::FormShow()
{
    const TRegParams& p = Controller().RegParams;
    // A reason applies only to a re-registration, which is neither the first registration nor one
    // with a new fiscal drive.
    const bool reason = !p.FirstTime && !p.NewFN;
    lblReasonCode->setVisible(reason);
    cbbReasonCode->setVisible(reason);
}

void TfmRegParamsX5::Next()
{
    if (edtCashierName->text().isEmpty())
        throw UserError(QStringLiteral("Введите ФИО кассира!"));
    if (edtCashierPosition->text().isEmpty())
        throw UserError(QStringLiteral("Введите должность кассира!"));
    // The cashier INN is optional: an empty edit skips the check, and any other text must be fully
    // valid.
    if (!edtCashierINN->text().isEmpty() && ValidINN(edtCashierINN->text()) != InnCheck::Valid)
        throw UserError(QStringLiteral("Некорректный ИНН кассира!"));
    RequireText(edtSenderEmail, QStringLiteral("Адрес отправителя"));
    if (!SenderEmailValid(edtSenderEmail->text()))
        throw UserError(QStringLiteral("Введен некорректный E-mail отправителя"));
    auto& c = Controller();
    TRegParams& p = c.RegParams;
    // Position first, then name, joined by one space: position "A" and name "B" give "A B".
    p.Cashier = edtCashierPosition->text() + QLatin1Char(' ') + edtCashierName->text();
    p.CashierINN = edtCashierINN->text();
    p.TaxOfficeURL = edtFNSSite->text();
    p.SenderEmail = edtSenderEmail->text();
    // The combo index is the FFD code itself, following the item order set in the constructor.
    p.FFD = cbbFFD->currentIndex();
    // The three reasons map to codes 2, 3 and 4. The value is set even while the combo is hidden;
    // if its first item is still chosen, that gives 2.
    p.ReasonCode = cbbReasonCode->currentIndex() + 2;
    c.NextPageClass = pc::TfmFiscalizationBefore;
}

} // namespace wizard
