// The IBM printer page against the emulated register: the short and the long status in the memo,
// the clear button, and a failed request leaving the memo empty.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_ibm_status.h"
#include "tester/pages/service/fmu_ibm_printer.h"
#include "tester/pages/service/printer_status.h"

#include <QPlainTextEdit>

namespace {

using kelvane::Method;

class TfmIBMPrinterPageTest : public PageTest {};

TEST_F(TfmIBMPrinterPageTest, ShortAndLongStatusAndClear)
{
    TfmIBMPrinter* p = open<TfmIBMPrinter>();
    device([](emu::EmulatedDevice& d) {
        d.state<emu::IBMStatusState>().sessionStart = std::array<int32_t, 6>{5, 6, 2024, 300, 7, 8};
    });
    QStringList out = press(p->btnGetShortIBMStatus, p->Memo);
    EXPECT_EQ(called(), QStringList({"GetShortIBMStatus"}));
    {
        TDriver& d = Driver();
        ASSERT_EQ(d.GetShortIBMStatus(), 0);
        EXPECT_EQ(out, fmuIBMPrinter::ShortStatusLines(d));
    }
    EXPECT_TRUE(out.contains(QStringLiteral("1.0 [x] Command complete")));

    emu::EmulatorControl::clearJournal();
    out = press(p->btnGetIBMStatus, p->Memo);
    EXPECT_EQ(called(), QStringList({"GetIBMStatus"}));
    EXPECT_TRUE(out.contains(fmuIBMPrinter::ValueLine("05.06.232", "Дата начала открытой смены")))
        << out.join('\n').toStdString();
    EXPECT_TRUE(out.contains(fmuIBMPrinter::ValueLine("44:07:08", "Время начала открытой смены")));
    EXPECT_EQ(out.last(), fmuIBMPrinter::Separator());

    emu::EmulatorControl::clearJournal();
    EXPECT_TRUE(press(p->btnClear, p->Memo).isEmpty());
    EXPECT_TRUE(called().isEmpty());
    allEnabled(p);
}

TEST_F(TfmIBMPrinterPageTest, AFailedRequestLeavesTheMemoEmpty)
{
    checkFailures(open<TfmIBMPrinter>(),
                  {{&TfmIBMPrinter::btnGetShortIBMStatus, Method::GetShortIBMStatus},
                   {&TfmIBMPrinter::btnGetIBMStatus, Method::GetIBMStatus}},
                  {.clearedMemo = &TfmIBMPrinter::Memo});
}

} // namespace
