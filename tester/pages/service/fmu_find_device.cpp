/*
 * Runs the driver's FindDevice under one operation scope and writes the outcome to the memo:
 * either a not-found line, or a found line followed by the port and speed that the driver now
 * holds.
 */
#include "tester/pages/service/fmu_find_device.h"

#include "common/util.h"
#include "driver/untdriver.h"
#include "platform/com_port.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"

#include <QPlainTextEdit>
#include <QPushButton>

TfmFindDevice::TfmFindDevice(QWidget* parent) : TPage(parent)
{
    using T = TfmFindDevice;
    PageForm f(this, "fmFindDevice", "Поиск устройства", Texts::Resource);
    f.row([&] {
        Memo = f.listing("Memo", ScrollBars::Vertical);
        f.buttonColumn([&] { btnFind = f.button("btnFind", "Поиск", QStringLiteral("FindDevice"), &T::btnFindClick); });
    });
}

void TfmFindDevice::btnFindClick()
{
    OperationScope scope(this);
    MemoUpdatesSuspended suspended(Memo);
    memoClear(Memo);
    TDriver& d = Driver();
    // Any non-zero result counts as not found, and the code itself is not shown.
    if (d.FindDevice() != 0) {
        memoAdd(Memo, R("Устройство не найдено."));
        return;
    }
    memoAdd(Memo, R("Устройство найдено."));
    // The driver's baud rate passes through ComPort::IntToBaudRate before it is printed.
    memoAdd(Memo, FormatRes(R("Порт: COM%d, Скорость: %d"),
                            {QString::number(d.ComNumber()), QString::number(ComPort::IntToBaudRate(d.BaudRate()))}));
}
