// The presenter page against the emulated register: the three ways of output, the shutter, the
// two paper sensors, and every operation's failure in the result panel.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_presenter.h"
#include "tester/pages/service/fmu_presenter.h"

#include <QPlainTextEdit>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

class TfmPresenterPageTest : public PageTest {};

TEST_F(TfmPresenterPageTest, OutputTypesShutterAndSensors)
{
    TfmPresenter* p = open<TfmPresenter>();
    // Each output button with the type it should write to ReceiptOutputType.
    const std::pair<QPushButton*, int> outputs[] = {
        {p->btnOutputReceipt0, 0}, {p->btnOutputReceipt1, 1}, {p->btnOutputReceipt2, 2}};
    for (const auto& [button, type] : outputs) {
        SCOPED_TRACE(type);
        EmulatorControl::clearJournal();
        button->click();
        EXPECT_EQ(called(), QStringList({"OutputReceipt"}));
        EXPECT_EQ(written(0, Prop::ReceiptOutputType), DriverVariant(int32_t(type)));
        // panelText(0) is the panel text expected for a successful call.
        EXPECT_EQ(panel(), panelText(0));
        // type is copied into the lambda by an init-capture; the check confirms that the emulated
        // presenter recorded this type.
        device(
            [type = type](emu::EmulatedDevice& d) { EXPECT_EQ(d.state<emu::PresenterState>().lastOutputType, type); });
    }
    EmulatorControl::clearJournal();
    p->btnOpenScreen->click();
    EXPECT_EQ(called(), QStringList({"OpenScreen"}));
    // Opening and closing the shutter each make one call and flip screenOpen in the device state.
    device([](emu::EmulatedDevice& d) { EXPECT_TRUE(d.state<emu::PresenterState>().screenOpen); });
    EmulatorControl::clearJournal();
    p->btnCloseScreen->click();
    EXPECT_EQ(called(), QStringList({"CloseScreen"}));
    device([](emu::EmulatedDevice& d) { EXPECT_FALSE(d.state<emu::PresenterState>().screenOpen); });

    // Input sensor set and output clear, so the memo marks the first line yes and the second no.
    device([](emu::EmulatedDevice& d) {
        d.sensors.presenterIn = true;
        d.sensors.presenterOut = false;
    });
    EmulatorControl::clearJournal();
    EXPECT_EQ(press(p->btnGetECRStatus, p->Memo),
              QStringList({"Бумага на входе в накопитель [да]", "Бумага на выходе из накопителя [нет]"}));
    EXPECT_EQ(called(), QStringList({"GetECRStatus"}));
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(TfmPresenterPageTest, FailuresGoToTheResultPanel)
{
    // The five buttons that write nothing to Memo; GetECRStatus is checked on its own because its
    // failure must also leave Memo empty.
    checkFailures(open<TfmPresenter>(), {{&TfmPresenter::btnOutputReceipt0, Method::OutputReceipt},
                                         {&TfmPresenter::btnOutputReceipt1, Method::OutputReceipt},
                                         {&TfmPresenter::btnOutputReceipt2, Method::OutputReceipt},
                                         {&TfmPresenter::btnOpenScreen, Method::OpenScreen},
                                         {&TfmPresenter::btnCloseScreen, Method::CloseScreen}});
    checkFailures(open<TfmPresenter>(), {{&TfmPresenter::btnGetECRStatus, Method::GetECRStatus}},
                  {.clearedMemo = &TfmPresenter::Memo});
}

} // namespace
