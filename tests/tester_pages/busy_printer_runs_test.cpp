// The test program's runs that send several printing commands in one press, started right after
// a long print (the control tape still printing on a held print mechanism): each waits the printer
// out before each of its printing commands and then prints whole, or ends on the refusal (at the
// wait's bound) with nothing sent after it but the port's release; pressed again once the printer
// is free, it prints everything once. Also: a stop while the control tape or the generator awaits
// the printer, and a refused first line of the lock test.
#include "tests/support/event_wait.h"
#include "tests/support/queued_input.h"
#include "tests/tester_pages/busy_printer_page_fixture.h"

#include "driver/busy_retry.h"
#include "tester/pages/payments/fmu_tallimar.h"
#include "tester/pages/service/fmu_connection.h"
#include "tester/pages/service/fmu_connection_test.h"
#include "tester/pages/service/fmu_db_session.h"
#include "tester/pages/status-print/fmu_2d_barcode.h"
#include "tester/pages/status-print/fmu_print_attribute.h"
#include "tester/pages/status-print/fmu_print_test.h"
#include "tester/pages/status-print/fmu_print_text.h"
#include "tester/pages/status-print/fmu_test_encoding.h"
#include "tester/pages/status-print/fmu_test_multi_receipt.h"
#include "tester/pages/status-print/fmu_test_receipt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <vector>

namespace {

using emu::EmulatorControl;
using kelvane::Method;

class BusyPrinterRunsTest;

// A run as the technician starts it: the page opened, its inputs typed and chosen; the button
// that starts it. A run that does not wait the printer out ends on its first refusal.
struct RunCase {
    const char* name;
    std::function<QPushButton*(BusyPrinterRunsTest&)> open;
    bool waits = true;
    // One call of the register, which holds the window alone.
    bool oneCall = false;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// What the register put on paper, a line each: kind, stations, font, text; the fiscal sign and
// the time of a document, which follow the clock, stand masked.
QString sheet()
{
    static const QRegularExpression sign(QStringLiteral("ФП:? \\d+"));
    static const QRegularExpression time(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d"));
    QStringList out;
    for (const emu::PaperLine& l : EmulatorControl::paper())
        out << QStringLiteral("%1 %2%3%4 %5 %6")
                   .arg(int(l.kind))
                   .arg(int(l.receipt))
                   .arg(int(l.journal))
                   .arg(int(l.slip))
                   .arg(l.font)
                   .arg(QString(l.text).replace(sign, QStringLiteral("ФП *")).replace(time, QStringLiteral("<время>")));
    return out.join(QLatin1Char('\n'));
}

const QString kStillPrinting = QStringLiteral("(80) Идет печать предыдущей команды");

class BusyPrinterRunsTest : public BusyPrinterPageTest {
protected:
    // The run ended on the printer's refusal: the refusal on the result line, no message box,
    // nothing printed, and from the refused command on nothing sent but that command again and the
    // port's release. Gives how many times the command was sent.
    qsizetype expectEndedOnTheRefusal()
    {
        EXPECT_EQ(panel(), kStillPrinting);
        EXPECT_EQ(panelText(80), kStillPrinting);
        EXPECT_TRUE(sheet().isEmpty());
        EXPECT_EQ(dialogs_.messageCount(), 0) << "no \"Нет найденных документов\" after a refusal";
        auto journal = EmulatorControl::journal();
        while (!journal.empty() &&
               (journal.back().method == Method::UnlockPort || journal.back().method == Method::Disconnect))
            journal.pop_back(); // the port's release
        const auto refused =
            std::find_if(journal.begin(), journal.end(), [](const emu::JournalEntry& e) { return e.result == 80; });
        if (refused == journal.end()) {
            ADD_FAILURE() << "no refused command";
            return 0;
        }
        const auto again = std::count_if(refused, journal.end(), [&refused](const emu::JournalEntry& e) {
            return e.method == refused->method && e.result == 80;
        });
        EXPECT_EQ(again, journal.end() - refused) << "only the refused command, again: " << refused->name();
        return again;
    }
};

class BusyPrinterRunTable : public BusyPrinterRunsTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(BusyPrinterRunTable, WaitsThePrinterOutOrEndsOnItsRefusal)
{
    // Each press on a fresh register with the page opened anew, so that the documents a run
    // makes are numbered alike.
    const auto fresh = [this] {
        EmulatorControl::reset();
        QPushButton* button = GetParam().open(*this);
        EmulatorControl::clearPaper();
        EmulatorControl::clearJournal();
        return button;
    };
    QPushButton* button = fresh();
    ASSERT_NE(button, nullptr);

    // What the run prints on a free printer.
    button->click();
    const QString whole = sheet();
    const QString success = panel();
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_EQ(success, panelText(0));
    EXPECT_EQ(dialogs_.messageCount(), 0);

    // (a) The printer lets go during the third pause: everything printed, once.
    const bool waits = GetParam().waits;
    if (waits) {
        button = fresh();
        busyPrinter();
        letGoAt_ = 3;
        button->click();
        EXPECT_EQ(pauses_, 3) << "waited for the printer";
        EXPECT_EQ(sheet(), whole);
        EXPECT_EQ(panel(), success);
        EXPECT_EQ(dialogs_.messageCount(), 0);
    }

    // (b) The printer never lets go: the run ends on the refused command (at the wait's bound),
    // nothing sent after it but the port's release, nothing printed.
    button = fresh();
    busyPrinter();
    letGoAt_ = 0;
    button->click();
    const int bound = waits ? busyretry::kLongPauses : 0;
    EXPECT_EQ(pauses_, bound);
    EXPECT_EQ(expectEndedOnTheRefusal(), bound + 1);

    // Pressed again once the printer is free: everything printed, once.
    EmulatorControl::holdPrinting(false);
    EmulatorControl::clearPaper();
    pauses_ = 0;
    button->click();
    EXPECT_EQ(pauses_, 0);
    EXPECT_EQ(sheet(), whole);
    EXPECT_EQ(panel(), success);
}

const RunCase kRuns[] = {
    {"TextLines",
     [](BusyPrinterRunsTest& t) {
         auto* p = t.page<TfmPrintText>();
         p->Memo->setPlainText(QStringLiteral("один\nдва\nтри"));
         return p->btnPrint;
     }},
    {"AllAttributes", [](BusyPrinterRunsTest& t) { return t.page<TfmPrintAttribute>()->btnPrintAttributes; }},
    {"FontTest", [](BusyPrinterRunsTest& t) { return t.page<TfmPrintTest>()->btnFonts; }},
    {"SpeedTest",
     [](BusyPrinterRunsTest& t) {
         auto* p = t.page<TfmPrintTest>();
         p->sePrintCount->setValue(3);
         return p->btnStartSpeedPrintTest;
     }},
    {"EncodingLines",
     [](BusyPrinterRunsTest& t) {
         auto* p = t.page<TfmTestEncoding>();
         p->edtEcrCodePage->click();
         return p->btnPrint;
     }},
    {"Barcode2DFromStringWithCut",
     [](BusyPrinterRunsTest& t) {
         auto* p = t.page<Tfm2DBarcode>();
         p->cbBarcodeType->setCurrentIndex(3);
         p->edtBarcode->setText(QStringLiteral("https://example.org"));
         p->chbCutPaper->setChecked(true);
         return p->btnLoadAndPrint;
     },
     false},
    {"ControlTape", [](BusyPrinterRunsTest& t) { return t.page<TfmDBSession>()->btnDBPrintKL; }},
    {"TestReceipt",
     [](BusyPrinterRunsTest& t) {
         auto* p = t.page<TfmTestReceipt>();
         p->seSaleCount->setValue(2);
         p->seLineCount->setValue(2);
         return p->btnTestReceipt;
     }},
    {"ReceiptGenerator",
     [](BusyPrinterRunsTest& t) {
         auto* p = t.page<TfmTestMultiReceipt>();
         p->seedSource = [] { return 20240315u; };
         p->seReceiptCount->setValue(2);
         p->seOperationCount->setValue(2);
         return p->btnStart;
     }},
    {"ConnectionPrintTest", [](BusyPrinterRunsTest& t) { return t.page<TfmConnectionTest>()->btnPrintTest; }},
    {"PaymentQrWithItsAmount",
     [](BusyPrinterRunsTest& t) {
         auto* p = t.page<TfmTallimar>();
         p->edtSum->setText(QStringLiteral("10.50"));
         p->btnCreatePayData->click(); // draws the payment's QR code
         return p->btnPrintQR;
     }},
};

INSTANTIATE_TEST_SUITE_P(Runs, BusyPrinterRunTable, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// The user's clicks and keys while a run is under way: a click on the run's own button, on another
// group of the list and on "Закрыть", and a key typed into a box of the page, queued as the window
// system queues them. Whether they arrive while a call of the register holds the window or while
// the run waits for a printer still at an earlier print, none is carried out, then or after: the
// run does what it does alone, once, the list stays on its group, the box keeps its text and the
// window stays open. While it waits, the result line says so. After the run the page takes the
// user's keys again.
class ClicksDuringARunTable : public BusyPrinterRunsTest, public ::testing::WithParamInterface<RunCase> {
protected:
    // The page opened anew on a fresh register, its window shown and active as the user sees it,
    // the page's box focused.
    QPushButton* fresh()
    {
        EmulatorControl::reset();
        QPushButton* button = GetParam().open(*this);
        testsupport::showActive(window_.get());
        input_ = inputOf(button);
        if (input_)
            input_->setFocus();
        typed_ = textOf(input_);
        EmulatorControl::clearPaper();
        EmulatorControl::clearJournal();
        return button;
    }

    void clickAround(QPushButton* button)
    {
        testsupport::queueClick(button);
        QListWidget* list = window_->ListBox;
        const int other = (list->currentRow() + 1) % list->count();
        testsupport::queueClick(list->viewport(), list->visualItemRect(list->item(other)).center());
        testsupport::queueClick(window_->btnClose);
        typeIntoTheBox();
    }

    // The first box of the button's page the user types into: a line edit, else a text box, else a
    // number box (none on the connection test's page).
    static QWidget* inputOf(QPushButton* button)
    {
        QWidget* page = button;
        while (page && !qobject_cast<TPage*>(page))
            page = page->parentWidget();
        if (!page)
            return nullptr;
        const auto typed = [](auto* box) { return box->isVisible() && box->isEnabled() && !box->isReadOnly(); };
        for (auto* box : page->findChildren<QLineEdit*>())
            if (typed(box) && !qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
                return box;
        for (auto* box : page->findChildren<QPlainTextEdit*>())
            if (typed(box))
                return box;
        for (auto* box : page->findChildren<QAbstractSpinBox*>())
            if (typed(box))
                return box;
        return nullptr;
    }

    static QString textOf(const QWidget* input)
    {
        if (const auto* line = qobject_cast<const QLineEdit*>(input))
            return line->text();
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(input))
            return spin->text();
        if (const auto* text = qobject_cast<const QPlainTextEdit*>(input))
            return text->toPlainText();
        return {};
    }

    // A key that changes the box: a digit typed into a text, the up arrow in a number box.
    void typeIntoTheBox()
    {
        if (qobject_cast<QAbstractSpinBox*>(input_))
            testsupport::queueKey(input_, Qt::Key_Up);
        else if (input_)
            testsupport::queueKey(input_, Qt::Key_7, QStringLiteral("7"));
    }

    // The box kept its text through the run; the same key typed now, with no run under way,
    // changes it.
    void expectTheBoxUntouchedAndLive()
    {
        if (!input_)
            return;
        EXPECT_EQ(textOf(input_), typed_) << "a key typed during the run";
        typeIntoTheBox();
        testsupport::deliverQueuedInput();
        EXPECT_NE(textOf(input_), typed_) << "the key typed after the run";
    }

    // The press ends and the event loop takes its next turn: what is still queued is delivered.
    void pressAndLetTheLoopTurn(QPushButton* button)
    {
        button->click();
        testsupport::deliverQueuedInput();
    }

    // The page's box the keys go to (none on a page without one), and its text before the run.
    QWidget* input_ = nullptr;
    QString typed_;
};

TEST_P(ClicksDuringARunTable, AreNotCarriedOutThenOrAfter)
{
    QPushButton* button = fresh();
    ASSERT_NE(button, nullptr);
    const int row = window_->ListBox->currentRow();
    button->click();
    const QStringList calls = called();
    const QString whole = sheet();
    const QString result = panel();

    {
        SCOPED_TRACE("clicked while a call of the register holds the window");
        button = fresh();
        // The window stays live: what reaches it during the run is handled before the run's
        // later calls.
        qsizetype callsThen = -1;
        EmulatorControl::afterAnyCall(1, [this, button, &callsThen] {
            clickAround(button);
            QMetaObject::invokeMethod(qApp, [&callsThen] { callsThen = called().size(); }, Qt::QueuedConnection);
        });
        pressAndLetTheLoopTurn(button);
        if (!GetParam().oneCall) {
            EXPECT_GE(callsThen, 1);
            EXPECT_LT(callsThen, called().size()) << "the window's messages went through during the run";
        }
        EXPECT_EQ(called(), calls);
        EXPECT_EQ(sheet(), whole);
        EXPECT_EQ(panel(), result);
        EXPECT_EQ(window_->ListBox->currentRow(), row);
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(dialogs_.messageCount(), 0);
        expectTheBoxUntouchedAndLive();
    }
    if (!GetParam().waits)
        return;
    {
        SCOPED_TRACE("clicked while the run waits for the printer");
        button = fresh();
        busyPrinter();
        letGoAt_ = 3;
        QString notice;
        atPause_ = [this, button, &notice](int n) {
            if (n != 1)
                return;
            notice = panel();
            clickAround(button);
        };
        pressAndLetTheLoopTurn(button);
        EXPECT_EQ(notice, busyretry::PrinterWaitText());
        EXPECT_EQ(pauses_, 3);
        EXPECT_EQ(sheet(), whole);
        EXPECT_EQ(panel(), result);
        EXPECT_EQ(window_->ListBox->currentRow(), row);
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(dialogs_.messageCount(), 0);
        expectTheBoxUntouchedAndLive();
    }
}

// The user closes the window while the run waits for the printer: the wait ends at once, the run
// ends on the printer's refusal as at the wait's bound (on the result line, without a box), and
// the window closes once the run has ended.
TEST_P(ClicksDuringARunTable, ClosingTheWindowWhileTheRunWaitsForThePrinterEndsTheWait)
{
    if (!GetParam().waits)
        return;
    QPushButton* button = fresh();
    busyPrinter();
    atPause_ = [this](int n) {
        if (n == 2)
            testsupport::queueClose(window_.get());
    };
    button->click();
    testsupport::deliverQueuedInput();
    EXPECT_EQ(pauses_, 2) << "the wait ended at the close";
    // Sent at the start and after each pause; after the close, at most the call then under way.
    const qsizetype sent = expectEndedOnTheRefusal();
    EXPECT_GE(sent, 2);
    EXPECT_LE(sent, 3);
    EXPECT_TRUE(testsupport::processEventsUntil([this] { return !window_->isVisible(); }));
}

std::vector<RunCase> runsThatLast()
{
    std::vector<RunCase> runs(std::begin(kRuns), std::end(kRuns));
    // A single long call the user asked for: the wait for printing with its own timeout.
    runs.push_back({"WaitForPrintingWithATimeout",
                    [](BusyPrinterRunsTest& t) {
                        auto* p = t.page<TfmConnection>();
                        p->seConnectionTimeout->setValue(20000);
                        return p->btnWaitForPrinting;
                    },
                    false, true});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Runs, ClicksDuringARunTable, ::testing::ValuesIn(runsThatLast()),
                         [](const auto& info) { return std::string(info.param.name); });

// "Прервать" while the next copy awaits the printer: that copy is not printed, and the tape is
// finished as after a stop between two copies.
TEST_F(BusyPrinterRunsTest, AStopWhileTheControlTapeAwaitsThePrinterStillFinishesTheTape)
{
    auto* p = page<TfmDBSession>();
    window_->show();
    // The first copy's gap is a long print.
    EmulatorControl::script(Method::FeedDocument, [](emu::CallContext& ctx) {
        EmulatorControl::holdPrinting();
        return ctx.runDefault();
    });
    atPause_ = [p, this](int n) {
        if (n != 2)
            return;
        testsupport::queueClick(p->btnStopPrintKL);
        letGoAt_ = 4; // the end of the tape waits on
    };
    p->btnDBPrintKL->click();
    EXPECT_EQ(pauses_, 4);
    const QStringList calls = called();
    // The first copy, then the second refused around the two pauses until the stop.
    EXPECT_EQ(calls.count(QStringLiteral("DBPrintNextDocument")), 4);
    EXPECT_EQ(calls.count(QStringLiteral("FeedDocument")), 1);
    EXPECT_EQ(calls.last(), QStringLiteral("FinishDocument"));
    EXPECT_EQ(calls.count(QStringLiteral("FinishDocument")), 3);
    EXPECT_EQ(EmulatorControl::paperLines().count(QStringLiteral("КОПИЯ")), 1);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// The lock test counts a refused line as an error, the first one included: its lines are not
// printed without it, and "Остановка при ошибке" ends the test on the refusal.
TEST_F(BusyPrinterRunsTest, ALockTestRepetitionWhoseFirstLineWasRefusedCountsAnError)
{
    auto* p = page<TfmPrintTest>();
    window_->show();
    busyPrinter();
    // The long print ends during the wait after the refused first line.
    EmulatorControl::script(Method::WaitForPrinting, [](emu::CallContext& ctx) {
        EmulatorControl::holdPrinting(false);
        return ctx.runDefault();
    });
    int waits = 0;
    fmuPrintTest::ScopedTiming timing{[p, &waits](int ms) {
                                          // A second repetition is stopped at its end.
                                          if (ms == 500 && ++waits == 2)
                                              testsupport::queueClick(p->btnStopPrintWithLock);
                                      },
                                      [n = qint64(0)]() mutable { return n += 10; }};
    p->chbStopOnError->setChecked(true);
    p->btnStartPrintWithLock->click();
    EXPECT_EQ(p->lblRepCount->text(), QStringLiteral("1"));
    EXPECT_EQ(p->lblErrCount->text(), QStringLiteral("1"));
    EXPECT_EQ(called(), (QStringList{"LockPort", "PrintString", "WaitForPrinting", "FeedDocument", "CutCheck",
                                     "UnlockPort", "Disconnect"}));
    EXPECT_EQ(panel(), kStillPrinting);
}

// "Прервать" pressed while the generator waits for the printer ends the run there.
TEST_F(BusyPrinterRunsTest, TheGeneratorsStopButtonEndsItsWaitForThePrinter)
{
    TfmTestMultiReceipt* p = open<TfmTestMultiReceipt>();
    window_->show();
    busyPrinter();
    atPause_ = [p](int pause) {
        if (pause == 2)
            testsupport::queueClick(p->btnStop);
    };
    p->btnStart->click();
    EXPECT_EQ(called(), QStringList({"LockPort", "GetECRStatus", "WaitForPrinting", "WaitForPrinting", "UnlockPort"}));
    EXPECT_EQ(pauses_, 2);
    EXPECT_TRUE(EmulatorControl::paper().empty());
    EXPECT_TRUE(p->btnStart->isEnabled());
    EXPECT_FALSE(p->btnStop->isEnabled());
}

} // namespace
