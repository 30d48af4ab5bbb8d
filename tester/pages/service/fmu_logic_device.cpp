/*
 * Edits the driver's logical-device records: form inputs are copied into the driver's LD
 * properties, one LD method runs, and the driver's LD properties are copied back into every input.
 * Run serves the methods that need at most a number. btnAddLDClick and btnSetParamLDClick write
 * the whole form first, and btnEnumLDClick sets an index. GetLDParams selects combo items by
 * index, so the port and speed combos show nothing until Initialize has filled their lists.
 */
#include "tester/pages/service/fmu_logic_device.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/connection_inputs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace connectionInputs;

TfmLogicDevice::TfmLogicDevice(QWidget* parent) : TPage(parent)
{
    using T = TfmLogicDevice;
    PageForm f(this, "fmLogicDevice", "ЛУ", Texts::Resource);
    f.row([&] {
        f.column(
            [&] {
                f.form([&] {
                    edtLDName = f.edit("edtLDName", "Название:", {}, {.hint = QStringLiteral("LDName")});
                    seLDNumber = f.spin("seLDNumber", "Номер:", 1);
                    seLDNumber->setToolTip(QStringLiteral("LDNumber"));
                    // Both combos start with no items and no selection (-1); Initialize fills
                    // them.
                    cbComNumber = f.combo("cbComNumber", "COM порт:", QStringList{}, -1, QStringLiteral("LDComNumber"));
                    cbBaudRate = f.combo("cbBaudRate", "Скорость:", QStringList{}, -1, QStringLiteral("LDBaudrate"));
                    edtComputerName =
                        f.edit("edtComputerName", "Компьютер:", {}, {.hint = QStringLiteral("LDComputerName")});
                    btnBrowse = f.button("btnBrowse", QStringLiteral("..."), {}, &T::btnBrowseClick);
                    seTimeout = f.spin("seTimeout", "Таймаут:", 1);
                    seTimeout->setToolTip(QStringLiteral("LDTimeout"));
                    edtLDCount =
                        f.edit("edtLDCount", "Количество:", {}, {.readOnly = true, .hint = QStringLiteral("LDCount")});
                    seLDIndex = f.spin("seLDIndex", "Индекс:", 0);
                    seLDIndex->setToolTip(QStringLiteral("LDIndex"));
                });
                f.stretch();
            },
            1);
        f.buttonColumn([&] {
            btnAddLD = f.button("btnAddLD", "Добавить ЛУ", QStringLiteral("AddLD"), &T::btnAddLDClick);
            btnDeleteLD = f.button("btnDeleteLD", "Удалить ЛУ", QStringLiteral("DeleteLD"), &T::btnDeleteLDClick);
            btnSetParamLD = f.button("btnSetParamLD", "Установить параметры ЛУ", QStringLiteral("SetParamLD"),
                                     &T::btnSetParamLDClick);
            btnGetParamLD = f.button("btnGetParamLD", "Получить параметры ЛУ", QStringLiteral("GetParamLD"),
                                     &T::btnGetParamLDClick);
            btnSetActiveLD = f.button("btnSetActiveLD", "Установить активное ЛУ", QStringLiteral("SetActiveLD"),
                                      &T::btnSetActiveLDClick);
            btnGetActiveLD = f.button("btnGetActiveLD", "Получить активное ЛУ", QStringLiteral("GetActiveLD"),
                                      &T::btnGetActiveLDClick);
            btnGetCountLD =
                f.button("btnGetCountLD", "Количество ЛУ", QStringLiteral("GetCountLD"), &T::btnGetCountLDClick);
            btnEnumLD = f.button("btnEnumLD", "Перечислить ЛУ", QStringLiteral("EnumLD"), &T::btnEnumLDClick);
        });
    });
}

void TfmLogicDevice::Initialize()
{
    FillComList(cbComNumber);
    FillBaudRates(cbBaudRate);
}

int TfmLogicDevice::LDNumberInput() const { return SpinValue(seLDNumber, R("Номер")); }

int TfmLogicDevice::TimeoutInput() const { return SpinValue(seTimeout, R("Таймаут")); }

// Sets everything except the number, which the caller either sets or leaves as the driver holds
// it.
void TfmLogicDevice::SetLDParams() { WriteLDParams(TimeoutInput()); }

void TfmLogicDevice::WriteLDParams(int timeout)
{
    TDriver& d = Driver();
    d.setLDName(edtLDName->text());
    // The speed is the combo index itself, but the port index is one below the port number: index
    // 0 is COM1, and GetLDParams subtracts 1 on the way back.
    d.setLDBaudrate(cbBaudRate->currentIndex());
    d.setLDComNumber(cbComNumber->currentIndex() + 1);
    d.setLDComputerName(edtComputerName->text());
    d.setLDTimeout(timeout);
}

void TfmLogicDevice::GetLDParams()
{
    TDriver& d = Driver();
    edtLDName->setText(d.LDName());
    seLDNumber->setValue(d.LDNumber());
    cbComNumber->setCurrentIndex(d.LDComNumber() - 1);
    cbBaudRate->setCurrentIndex(d.LDBaudrate());
    edtLDCount->setText(QString::number(d.LDCount()));
    seLDIndex->setValue(d.LDIndex());
    edtComputerName->setText(d.LDComputerName());
    seTimeout->setValue(d.LDTimeout());
}

// Sets the number only when byNumber is true, calls the given kelvane::Kelvane member on the
// driver and ignores its result. The count and active-device calls take no number.
void TfmLogicDevice::Run(int32_t (kelvane::Kelvane::*method)(), bool byNumber)
{
    OperationScope scope(this);
    TDriver& d = Driver();
    if (byNumber)
        d.setLDNumber(LDNumberInput());
    (d.*method)();
    GetLDParams(); // whatever the method answered: the driver's values as they are now
}

void TfmLogicDevice::btnAddLDClick()
{
    OperationScope scope(this);
    SetLDParams();
    // AddLD uses the number the driver already holds, since SetLDParams leaves it out; the result
    // is not checked before the form is refilled.
    Driver().AddLD();
    GetLDParams();
}

void TfmLogicDevice::btnDeleteLDClick() { Run(&kelvane::Kelvane::DeleteLD, true); }
void TfmLogicDevice::btnGetCountLDClick() { Run(&kelvane::Kelvane::GetCountLD, false); }
void TfmLogicDevice::btnGetParamLDClick() { Run(&kelvane::Kelvane::GetParamLD, true); }
void TfmLogicDevice::btnSetActiveLDClick() { Run(&kelvane::Kelvane::SetActiveLD, true); }
void TfmLogicDevice::btnGetActiveLDClick() { Run(&kelvane::Kelvane::GetActiveLD, false); }

void TfmLogicDevice::btnEnumLDClick()
{
    OperationScope scope(this);
    // The index is read before the driver is touched, then EnumLD fills the driver's LD
    // properties, which GetLDParams shows.
    const int index = SpinValue(seLDIndex, R("Индекс"));
    TDriver& d = Driver();
    d.setLDIndex(index);
    d.EnumLD();
    GetLDParams();
}

void TfmLogicDevice::btnSetParamLDClick()
{
    OperationScope scope(this);
    // Both spin values are read before the first driver property is set, and SetParamLD runs last,
    // after the number and every field have been written.
    const int number = LDNumberInput();
    const int timeout = TimeoutInput();
    Driver().setLDNumber(number);
    WriteLDParams(timeout);
    Driver().SetParamLD();
}

// Only fills the computer-name edit; the name reaches the driver with the next add or set.
void TfmLogicDevice::btnBrowseClick() { BrowseComputerInto(this, edtComputerName); }
