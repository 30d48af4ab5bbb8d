#include "tester/pages/service/fmu_totalizers.h"

#include "common/lang_utils.h"
#include "driver/untdriver.h"
#include "tester/guard.h"
#include "tester/page_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {
QString R(const char* text) { return GetRes(text); }
} // namespace

TfmTotalizers::TfmTotalizers(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTotalizers"));
    setWindowTitle(QStringLiteral("Регистры"));

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);
    auto* grid = new QGridLayout;
    left->addLayout(grid);

    auto* label = new QLabel(R("Номер регистра:"), this);
    label->setObjectName(QStringLiteral("lblRegisterNumber"));
    seRegisterNumber = new QSpinBox(this);
    seRegisterNumber->setObjectName(QStringLiteral("seRegisterNumber"));
    seRegisterNumber->setRange(INT_MIN, INT_MAX);
    seRegisterNumber->setValue(0);
    seRegisterNumber->setMinimumWidth(
        seRegisterNumber->fontMetrics().horizontalAdvance(QStringLiteral("-00000000000")) + 32);
    label->setBuddy(seRegisterNumber);
    grid->addWidget(label, 0, 0);
    grid->addWidget(seRegisterNumber, 0, 1, Qt::AlignLeft);
    edtRegName = addLabelledEdit(grid, 1, R("Название регистра:"), QStringLiteral("edtRegName"));
    edtRegContent = addLabelledEdit(grid, 2, R("Содержимое регистра:"), QStringLiteral("edtRegContent"));
    edtRegName->setReadOnly(true);
    edtRegContent->setReadOnly(true);
    grid->setColumnStretch(1, 1);
    left->addStretch(1);

    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    btnGetOperationReg = makeButton(this, QStringLiteral("btnGetOperationReg"), R("Операционный регистр"));
    btnGetCashReg = makeButton(this, QStringLiteral("btnGetCashReg"), R("Денежный регистр"));
    btnGetCashRegEx = makeButton(this, QStringLiteral("btnGetCashRegEx"), R("Денежный регистр (K)"));
    for (QPushButton* b : {btnGetOperationReg, btnGetCashReg, btnGetCashRegEx})
        buttons->addWidget(b);
    buttons->addStretch(1);

    connectClick(btnGetOperationReg, this, &TfmTotalizers::btnGetOperationRegClick);
    connectClick(btnGetCashReg, this, &TfmTotalizers::btnGetCashRegClick);
    connectClick(btnGetCashRegEx, this, &TfmTotalizers::btnGetCashRegExClick);
}

void TfmTotalizers::clearEdits()
{
    edtRegName->clear();
    edtRegContent->clear();
}

void TfmTotalizers::btnGetOperationRegClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setRegisterNumber(seRegisterNumber->value());
    if (d.GetOperationReg() != 0) {
        clearEdits();
        return;
    }
    edtRegName->setText(d.NameOperationReg());
    // The count is shown as that many whole units of money.
    edtRegContent->setText(d.AmountToStr(kelvane::Currency::fromUnits(d.ContentsOfOperationRegister())));
}

void TfmTotalizers::btnGetCashRegClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setRegisterNumber(seRegisterNumber->value());
    if (d.GetCashReg() != 0) {
        clearEdits();
        return;
    }
    edtRegName->setText(d.NameCashReg());
    edtRegContent->setText(d.AmountToStr(d.ContentsOfCashRegister()));
}

void TfmTotalizers::btnGetCashRegExClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setRegisterNumber(seRegisterNumber->value());
    if (d.GetCashRegEx() != 0) {
        clearEdits();
        return;
    }
    edtRegName->setText(d.NameCashRegEx());
    edtRegContent->setText(d.AmountToStr(d.ContentsOfCashRegister()));
}
