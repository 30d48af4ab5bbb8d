#include "tester/pages/fiscal-storage/fmu_rnm.h"

#include "common/code_pages.h"
#include "driver/untdriver.h"
#include "tester/guard.h"
#include "tester/page_helpers.h"
#include "tester/pages/fiscal-storage/rnm_generator.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfmRNM::TfmRNM(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmRNM"));
    setWindowTitle(QStringLiteral("РНМ"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    edtNumber = addLabelledEdit(grid, 0, QStringLiteral("Номер ККТ (макс. 10 симв.):"), QStringLiteral("edtNumber"));
    edtINN = addLabelledEdit(grid, 1, QStringLiteral("ИНН (макс. 12 симв.):"), QStringLiteral("edtINN"));
    edtSerial = addLabelledEdit(grid, 2, QStringLiteral("Зав. Номер ККТ (макс 20 симв.):"), QStringLiteral("edtSerial"));
    edtRNM = addLabelledEdit(grid, 3, QStringLiteral("РНМ:"), QStringLiteral("edtRNM"));
    edtRNM->setReadOnly(true);

    // Digits and "." only, as typed.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this);
    const std::pair<QLineEdit*, int> inputs[] = {{edtNumber, 10}, {edtINN, 12}, {edtSerial, 20}};
    for (const auto& [edit, length] : inputs) {
        edit->setMaxLength(length);
        edit->setValidator(digits);
    }

    const auto buttons = addButtonRow(layout, this,
                                      {{QStringLiteral("btnGenerateRNM"), QStringLiteral("Сгенерировать РНМ")},
                                       {QStringLiteral("btnReadSerialNumber"), QStringLiteral("Запросить зав. номер")}},
                                      true);
    btnGenerateRNM = buttons[0];
    btnReadSerialNumber = buttons[1];
    layout->addStretch(1);
    connectClick(btnGenerateRNM, this, &TfmRNM::btnGenerateRNMClick);
    connectClick(btnReadSerialNumber, this, &TfmRNM::btnReadSerialNumberClick);
}

void TfmRNM::btnGenerateRNMClick()
{
    OperationScope scope(this);
    const QByteArray rnm = GenerateRNM(cp1251::fromUnicode(edtNumber->text()), cp1251::fromUnicode(edtINN->text()),
                                       cp1251::fromUnicode(edtSerial->text()));
    edtRNM->setText(cp1251::toUnicode(rnm));
}

void TfmRNM::btnReadSerialNumberClick()
{
    OperationScope scope(this);
    Check(Driver().ReadSerialNumber());
    edtSerial->setText(Driver().SerialNumber());
}
