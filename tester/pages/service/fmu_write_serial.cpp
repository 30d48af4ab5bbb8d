#include "tester/pages/service/fmu_write_serial.h"

#include "common/lang_utils.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/guard.h"
#include "tester/page_helpers.h"
#include "tester/settings_persistence.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString R(const char* text) { return GetRes(text); }

void makeSecret(QLineEdit* edit)
{
    settings::markSecret(edit);
    edit->setEchoMode(QLineEdit::PasswordEchoOnEdit);
}

} // namespace

TfmWriteSerial::TfmWriteSerial(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmWriteSerial"));
    setWindowTitle(QStringLiteral("Программирование"));

    auto* layout = new QVBoxLayout(this);

    auto* serialGroup = new QGroupBox(R("Заводской номер"), this);
    auto* serialGrid = new QGridLayout(serialGroup);
    edtSerialNumber = addLabelledEdit(serialGrid, 0, R("Зав. номер:"), QStringLiteral("edtSerialNumber"),
                                      QStringLiteral("0"));
    edtSerialNumber->setMaxLength(16);
    btnSetSerialNumber = makeButton(serialGroup, QStringLiteral("btnSetSerialNumber"), R("Записать"));
    serialGrid->addWidget(btnSetSerialNumber, 0, 2);
    serialGrid->setColumnStretch(1, 1);
    layout->addWidget(serialGroup);

    auto* pointGroup = new QGroupBox(R("Десятичная точка"), this);
    auto* pointGrid = new QGridLayout(pointGroup);
    auto* pointLabel = new QLabel(R("Количество знаков:"), pointGroup);
    pointLabel->setObjectName(QStringLiteral("lblPointPosition"));
    cbPointPosition = new QComboBox(pointGroup);
    cbPointPosition->setObjectName(QStringLiteral("cbPointPosition"));
    cbPointPosition->addItems({QStringLiteral("0"), QStringLiteral("2")});
    cbPointPosition->setCurrentIndex(0);
    pointLabel->setBuddy(cbPointPosition);
    pointGrid->addWidget(pointLabel, 0, 0);
    pointGrid->addWidget(cbPointPosition, 0, 1, Qt::AlignLeft);
    btnSetPointPosition = makeButton(pointGroup, QStringLiteral("btnSetPointPosition"),
                                     R("Установить положение точки"));
    pointGrid->addWidget(btnSetPointPosition, 0, 2);
    pointGrid->setColumnStretch(1, 1);
    layout->addWidget(pointGroup);

    auto* passwordGroup = new QGroupBox(R("Пароль ЦТО"), this);
    auto* passwordGrid = new QGridLayout(passwordGroup);
    edtSCPassword = addLabelledEdit(passwordGrid, 0, R("Пароль ЦТО:"), QStringLiteral("edtSCPassword"),
                                    QStringLiteral("0"));
    edtNewSCPassword = addLabelledEdit(passwordGrid, 1, R("Новый пароль ЦТО:"),
                                       QStringLiteral("edtNewSCPassword"), QStringLiteral("0"));
    makeSecret(edtSCPassword);
    makeSecret(edtNewSCPassword);
    auto* note = new QLabel(R("Установка нового пароля ЦТО длиной до 8 символов"), passwordGroup);
    note->setObjectName(QStringLiteral("lblSCPasswordNote"));
    passwordGrid->addWidget(note, 2, 0, 1, 3);
    btnSetSCPassword = makeButton(passwordGroup, QStringLiteral("btnSetSCPassword"), R("Установить пароль ЦТО"));
    passwordGrid->addWidget(btnSetSCPassword, 1, 2);
    passwordGrid->setColumnStretch(1, 1);
    layout->addWidget(passwordGroup);
    layout->addStretch(1);

    connectClick(btnSetSerialNumber, this, &TfmWriteSerial::btnSetSerialNumberClick);
    connectClick(btnSetPointPosition, this, &TfmWriteSerial::btnSetPointPositionClick);
    connectClick(btnSetSCPassword, this, &TfmWriteSerial::btnSetSCPasswordClick);
}

void TfmWriteSerial::btnSetSerialNumberClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setSerialNumber(edtSerialNumber->text());
    d.SetSerialNumber();
}

void TfmWriteSerial::btnSetPointPositionClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setPointPosition(cbPointPosition->currentText() == QStringLiteral("2"));
    d.SetPointPosition();
}

void TfmWriteSerial::btnSetSCPasswordClick()
{
    OperationScope scope(this);
    // Both texts are converted before anything reaches the driver; a bad text is not repeated.
    const int32_t password = StrToInt(edtSCPassword->text(), true);
    const int32_t newPassword = StrToInt(edtNewSCPassword->text(), true);
    TDriver& d = Driver();
    d.setSCPassword(password);
    d.setNewSCPassword(newPassword);
    d.SetSCPassword();
}
