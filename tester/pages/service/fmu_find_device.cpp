#include "tester/pages/service/fmu_find_device.h"

#include "common/util.h"
#include "driver/untdriver.h"
#include "platform/com_port.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"

#include <QPlainTextEdit>
#include <QPushButton>

TfmFindDevice::TfmFindDevice(QWidget* parent) : TPage(parent), run_(this)
{
    using T = TfmFindDevice;
    PageForm f(this, "fmFindDevice", "Поиск устройства", Texts::Resource);
    f.row([&] {
        Memo = f.listing("Memo", ScrollBars::Vertical);
        f.buttonColumn([&] {
            btnFind = f.button("btnFind", "Поиск", QStringLiteral("FindDevice"), &T::btnFindClick);
            btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
        });
    });
    run_.setStyle({Memo, btnStop});
}

void TfmFindDevice::btnStopClick() { run_.stop(); }

void TfmFindDevice::btnFindClick()
{
    run_.run([this] {
        MemoUpdatesSuspended suspended(Memo);
        memoClear(Memo);
        TDriver& d = Driver();
        const int32_t code = d.FindDevice();
        run_.step(); // a stop asked for during the search ends the run here
        if (code != 0) {
            memoAdd(Memo, R("Устройство не найдено."));
            return;
        }
        memoAdd(Memo, R("Устройство найдено."));
        memoAdd(Memo,
                FormatRes(R("Порт: COM%d, Скорость: %d"),
                          {QString::number(d.ComNumber()), QString::number(ComPort::IntToBaudRate(d.BaudRate()))}));
    });
}
