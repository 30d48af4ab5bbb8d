/*
 * Collects the organisation, operator, address, place of settlements, sender e-mail and cashier
 * taxpayer number into the controller's RegParams. FormShow prefers values already in RegParams
 * and falls back to register table cells for the first four. The e-mail comes only from RegParams,
 * and the cashier number edit is never prefilled. Next validates the fields, throwing UserError at
 * the first bad one, and only then copies all six edits into RegParams and moves to TfmINN.
 */
#include "wizard/fmu_user_params.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/reg_checks.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace wizard {

TfmUserParams::TfmUserParams(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmUserParams", {30, 16, 30, 12});
    auto* grid = new QGridLayout;
    l->addLayout(grid);
    edtUser = AddEditRow(grid, QStringLiteral("Наименование организации:"), "edtUser");
    edtOperator = AddEditRow(grid, QStringLiteral("Имя оператора:"), "edtOperator");
    edtAddress = AddEditRow(grid, QStringLiteral("Адрес расчетов:"), "edtAddress");
    edtPaymentPlace = AddEditRow(grid, QStringLiteral("Место расчетов:"), "edtPaymentPlace", 256);
    edtSenderEmail = AddEditRow(grid, QStringLiteral("E-mail отправителя:"), "edtSenderEmail", 64);
    edtCashierINN = AddEditRow(grid, QStringLiteral("ИНН кассира*:"), "edtCashierINN", 64);
    grid->setColumnStretch(1, 1);
    l->addSpacing(8);
    l->addWidget(
        MakeLabel(this, QStringLiteral("* Если нет необходимости передавать ИНН кассира, поле можно оставить пустым")));
    l->addStretch(1);
}

void TfmUserParams::FormShow()
{
    DisconnectGuard disconnect;
    const TRegParams& p = Controller().RegParams;
    SetEditText(edtUser, !p.User.isEmpty() ? p.User : ReadTableStr(18, 1, 7));
    SetEditText(edtOperator, !p.Cashier.isEmpty() ? p.Cashier : ReadTableStr(18, 1, 8));
    SetEditText(edtAddress, !p.Address.isEmpty() ? p.Address : ReadTableStr(18, 1, 9));
    // The place of settlements uses the OrEmpty read, while the other three use the plain one.
    SetEditText(edtPaymentPlace, !p.PayPlace.isEmpty() ? p.PayPlace : ReadTableStrOrEmpty(18, 1, 14));
    SetEditText(edtSenderEmail, p.SenderEmail);
}

void TfmUserParams::Next()
{
    auto& c = Controller();
    RequireText(edtUser, QStringLiteral("Наименование организации"));
    RequireText(edtOperator, QStringLiteral("Имя оператора"));
    // Address and place may both be left blank; once either one is filled, the address becomes
    // required.
    const bool bothEmpty = edtAddress->text().isEmpty() && edtPaymentPlace->text().isEmpty();
    if (!bothEmpty)
        RequireText(edtAddress, QStringLiteral("Адрес организации"));
    // The place and e-mail checks run only for FFD values of 2 and up. Example: with the address
    // filled and the place empty, the user is asked; Cancel runs RequireText on the empty place,
    // and OK lets it stay blank.
    if (c.RegParams.FFD >= 2) {
        if (!bothEmpty && edtPaymentPlace->text().isEmpty() &&
            !dialogs::current().question(this, dialogs::MessageKind::WarningOkCancel, QStringLiteral("Внимание"),
                                         QStringLiteral("Не введено место расчета\r\nПродолжить?\r\n")))
            RequireText(edtPaymentPlace, QStringLiteral("Место расчетов"));
        RequireText(edtSenderEmail, QStringLiteral("E-mail отправителя"));
        if (!SenderEmailValid(edtSenderEmail->text()))
            throw UserError(QStringLiteral("Введен некорректный E-mail отправителя"));
    }
    // A number with anything but digits is as invalid as a wrong check digit.
    if (!edtCashierINN->text().isEmpty() && ValidINN(edtCashierINN->text()) != InnCheck::Valid)
        throw UserError(QStringLiteral("Введен невалидный \"ИНН кассира\" !"));
    TRegParams& p = c.RegParams;
    p.User = edtUser->text();
    p.Cashier = edtOperator->text();
    p.Address = edtAddress->text();
    p.PayPlace = edtPaymentPlace->text();
    p.SenderEmail = edtSenderEmail->text();
    p.CashierINN = edtCashierINN->text();
    // The fields are stored before the driver is disconnected and the next page is set.
    DisconnectDriver();
    c.NextPageClass = pc::TfmINN;
}

} // namespace wizard
