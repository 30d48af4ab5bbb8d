// The test program's runs of several printing commands in one press (the test receipt, the
// receipt generator, the connection page's printing test, the payment QR code with its amount)
// started while the register still prints the control tape: let go while the run waits, the run
// prints everything once and ends well; never let go, the run ends on the printer's refusal with
// nothing sent after it, and a press once the printer is free prints everything exactly once.
#include "tests/support/held_printer.h"
#include "tests/support/page_test_fixture.h"

#include "driver/busy_retry.h"
#include "tester/pages/payments/fmu_tallimar.h"
#include "tester/pages/service/fmu_connection_test.h"
#include "tester/pages/status-print/fmu_test_multi_receipt.h"
#include "tester/pages/status-print/fmu_test_receipt.h"

#include <QLineEdit>
#include <QSpinBox>

#include <functional>
#include <set>
#include <string>

namespace {

using emu::EmulatorControl;
using emu::PaperLine;

constexpr int32_t kPrinterBusy = 80;

// What a run printed: its text lines, then how many feeds, cuts and barcodes.
std::string printed()
{
    QStringList out;
    int feeds = 0, cuts = 0, barcodes = 0;
    for (const PaperLine& line : EmulatorControl::paper()) {
        switch (line.kind) {
        case PaperLine::Kind::Text: out << line.text; break;
        case PaperLine::Kind::Feed: ++feeds; break;
        case PaperLine::Kind::Cut: ++cuts; break;
        case PaperLine::Kind::Barcode: ++barcodes; break;
        case PaperLine::Kind::Graphics: out << QStringLiteral("<graphics>"); break;
        }
    }
    out << QStringLiteral("feeds %1, cuts %2, barcodes %3").arg(feeds).arg(cuts).arg(barcodes);
    return out.join(QLatin1Char('\n')).toStdString();
}

class BusyPrinterRunsTest : public PageTest {
public:
    // A run as the technician starts it: the page opened, its inputs typed and chosen; what is
    // left is the press of its button.
    using Press = std::function<void()>;
    struct Row {
        const char* name;
        Press (BusyPrinterRunsTest::*prepare)();
    };

    Press testReceipt()
    {
        TfmTestReceipt* p = open<TfmTestReceipt>();
        p->seSaleCount->setValue(2);
        p->seLineCount->setValue(2);
        return [p] { p->btnTestReceipt->click(); };
    }
    Press generator()
    {
        TfmTestMultiReceipt* p = open<TfmTestMultiReceipt>();
        p->seedSource = [] { return 20240315u; };
        p->seReceiptCount->setValue(2);
        p->seOperationCount->setValue(2);
        return [p] { p->btnStart->click(); };
    }
    Press connectionPrintTest()
    {
        TfmConnectionTest* p = open<TfmConnectionTest>();
        return [p] { p->btnPrintTest->click(); };
    }
    Press paymentQr()
    {
        TfmTallimar* p = open<TfmTallimar>();
        p->edtSum->setText(QStringLiteral("10.50"));
        p->btnCreatePayData->click(); // draws the payment's QR code
        return [p] { p->btnPrintQR->click(); };
    }

protected:
    // A fresh register and the row's page ready to press.
    Press fresh(const Row& row)
    {
        EmulatorControl::reset();
        Press press = (this->*row.prepare)();
        EmulatorControl::clearPaper();
        EmulatorControl::clearJournal();
        return press;
    }
    // The register still printing the control tape (held); the pauses counted from 0, the
    // printer let go after the pause `letGoAt` (0: never).
    void busyPrinter(int letGoAt)
    {
        testsupport::startHeldControlTape(Driver());
        pauses_ = 0;
        letGoAt_ = letGoAt;
    }

    // Busy pauses never wait here: they are counted, and may let the printer go or press a
    // button.
    int pauses_ = 0;
    int letGoAt_ = 0;
    std::function<void(int)> onPause_;
    busyretry::ScopedPause pause_{[this](int) {
        if (++pauses_ == letGoAt_)
            EmulatorControl::holdPrinting(false);
        if (onPause_)
            onPause_(pauses_);
    }};
};

TEST_F(BusyPrinterRunsTest, ARunAfterALongPrintWaitsItOutOrEndsOnTheRefusal)
{
    const Row rows[] = {
        {"Тестовый чек", &BusyPrinterRunsTest::testReceipt},
        {"Тестовые чеки", &BusyPrinterRunsTest::generator},
        {"Тест соединения", &BusyPrinterRunsTest::connectionPrintTest},
        {"Распечатать QR на ККТ", &BusyPrinterRunsTest::paymentQr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // What the whole run prints on a free printer.
        fresh(row)();
        EXPECT_EQ(panel().toStdString(), panelText(0).toStdString());
        const std::string whole = printed();

        // Let go while the run waits: everything printed once, the run's own success.
        Press press = fresh(row);
        busyPrinter(3);
        press();
        EXPECT_EQ(pauses_, 3);
        EXPECT_EQ(panel().toStdString(), panelText(0).toStdString());
        EXPECT_EQ(printed(), whole);

        // Never let go: the wait's bound reached, the refusal shown, nothing printed and
        // nothing sent after it but the port's release.
        press = fresh(row);
        busyPrinter(0);
        press();
        EXPECT_EQ(pauses_, busyretry::kLongPauses);
        EXPECT_EQ(panel().toStdString(), panelText(kPrinterBusy).toStdString());
        EXPECT_TRUE(EmulatorControl::paper().empty());
        // The refused command, called again while waiting, was the last one the run sent.
        const std::vector<emu::JournalEntry> journal = EmulatorControl::journal();
        std::set<std::string> refused;
        for (const emu::JournalEntry& e : journal)
            if (e.result == kPrinterBusy)
                refused.insert(e.name());
        EXPECT_EQ(refused.size(), 1u) << "refused: " << testing::PrintToString(refused);
        auto last = journal.rbegin();
        while (last != journal.rend() && last->method == kelvane::Method::UnlockPort)
            ++last;
        ASSERT_NE(last, journal.rend());
        EXPECT_EQ(last->result, kPrinterBusy) << last->name() << " sent after the refusal";

        // Pressed again once the printer is free: everything printed exactly once.
        EmulatorControl::holdPrinting(false);
        EmulatorControl::clearPaper();
        press();
        EXPECT_EQ(panel().toStdString(), panelText(0).toStdString());
        EXPECT_EQ(printed(), whole);
    }
}

// "Прервать" pressed while the generator waits for the printer ends the run there.
TEST_F(BusyPrinterRunsTest, TheGeneratorsStopButtonEndsItsWaitForThePrinter)
{
    TfmTestMultiReceipt* p = open<TfmTestMultiReceipt>();
    busyPrinter(0);
    onPause_ = [p](int pause) {
        if (pause == 2)
            p->btnStop->click();
    };
    p->btnStart->click();
    EXPECT_EQ(called(), QStringList({"LockPort", "GetECRStatus", "WaitForPrinting", "WaitForPrinting", "UnlockPort"}));
    EXPECT_EQ(pauses_, 2);
    EXPECT_TRUE(EmulatorControl::paper().empty());
    EXPECT_TRUE(p->btnStart->isEnabled());
    EXPECT_FALSE(p->btnStop->isEnabled());
}

} // namespace
