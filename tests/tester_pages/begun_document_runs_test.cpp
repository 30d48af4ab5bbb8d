// The test program's runs that begin something on the register and end it in a later command of
// the same press: the correction with its basis (begun in the fiscal storage, built at the end),
// the test receipt and the receipt generator (a receipt opened, closed at the end), and the
// marking-code check of a measured item (its quantity tags built before the check). For each, as
// the technician meets it: an input mistyped is refused before anything is sent; a later step
// refused leaves nothing begun, the result panel showing that refusal; a printer still at an
// earlier long print is waited out, or ends the press with nothing begun; a run ended by the user
// (its stop button, the window closed) while it waits for the printer cancels what it began once
// the printer is free, or says that the document stays open and which button cancels it; and
// afterwards the same press works.
#include "tests/support/program_loop.h"
#include "tests/support/queued_input.h"
#include "tests/tester_pages/busy_printer_page_fixture.h"

#include "common/input_gate.h"
#include "driver/busy_retry.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/emulated_device.h"
#include "tester/long_run.h"
#include "tester/pages/fiscal-storage/fmu_fn.h"
#include "tester/pages/fiscal-storage/fmu_fn_ktn2.h"
#include "tester/pages/fiscal-storage/fmu_fn_operation2.h"
#include "tester/pages/status-print/fmu_test_multi_receipt.h"
#include "tester/pages/status-print/fmu_test_receipt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using emu::EmulatorControl;
using kelvane::Method;

class BegunDocumentRunsTest;

// An input of the run mistyped: the edit (by its name on the page), the text typed and the error
// it is refused with.
struct Mistyped {
    const char* edit = nullptr;
    const char* text = nullptr;
    const char* error = nullptr;
};

// A run as the technician starts it: the page opened on a register ready for it, its inputs
// typed; the button that starts it.
struct BegunRun {
    const char* name;
    std::function<QPushButton*(BegunDocumentRunsTest&)> open;
    // None where every input the run reads is a list, a box or a spin box.
    Mistyped mistyped;
    // The run's last step.
    Method last;
    // The step whose refusal the table forces: the last one, or for a run that begins nothing on
    // the register the one before it (the last then not sent).
    Method refused;
    // How many of what the run makes the register holds (documents of the run's kind, codes
    // checked).
    std::function<int()> made;
    // The run prints.
    bool prints = true;
    // A run the user may end while it waits for the printer: the command that begins its document
    // (the printer held from there on) and the user's input that ends the run, queued as the
    // window system queues it (the stop button clicked, the window closed). None for the others.
    Method begins = Method::OpenCheck;
    std::function<void(QPushButton* start)> endByUser = {};
    // The user ends the run by closing the window (else by its stop button).
    bool closes = false;
};

void PrintTo(const BegunRun& run, std::ostream* os) { *os << run.name; }

int documentsOfType(int type)
{
    int n = 0;
    EmulatorControl::withDevice([&n, type](emu::EmulatedDevice& d) { n = int(d.archive().ofType({type}).size()); });
    return n;
}

const QString kStillPrinting = QStringLiteral("(80) Идет печать предыдущей команды");
const QString kReceiptLeftOpen =
    kStillPrinting + QStringLiteral(". Документ остался открытым: чек не отменен. Отмените его кнопкой «Адм. отмена "
                                    "чека» на странице «Регистрация (устаревш.)», когда принтер освободится");

class BegunDocumentRunsTest : public BusyPrinterPageTest {
protected:
    // No receipt open and no document begun in the fiscal storage.
    static void expectNothingBegun()
    {
        device([](emu::EmulatedDevice& d) {
            EXPECT_FALSE(d.document.isOpen()) << "a receipt left open";
            EXPECT_FALSE(d.storageDocument.isOpen()) << "a document left begun in the storage";
        });
    }
};

class BegunDocumentRunTable : public BegunDocumentRunsTest, public ::testing::WithParamInterface<BegunRun> {};

TEST_P(BegunDocumentRunTable, NothingIsLeftBegunAndTheSamePressWorksAgain)
{
    const BegunRun& run = GetParam();
    // Each case on a fresh register with the page opened anew.
    const auto fresh = [this, &run] {
        EmulatorControl::reset();
        QPushButton* button = run.open(*this);
        dialogs_.clear();
        pauses_ = 0;
        letGoAt_ = 0;
        EmulatorControl::clearJournal();
        return button;
    };
    // The same press once nothing is in its way: the run makes what it makes, nothing begun.
    const auto worksAgain = [this, &run](QPushButton* button) {
        const int before = run.made();
        dialogs_.clear();
        button->click();
        EXPECT_EQ(panel(), panelText(0));
        EXPECT_EQ(dialogs_.messageCount(), 0) << errors().join(u'|').toStdString();
        EXPECT_EQ(run.made(), before + 1);
        expectNothingBegun();
    };

    if (run.mistyped.edit) {
        SCOPED_TRACE("an input mistyped");
        QPushButton* button = fresh();
        ASSERT_NE(button, nullptr);
        auto* edit = button->window()->findChild<QLineEdit*>(QLatin1String(run.mistyped.edit));
        ASSERT_NE(edit, nullptr) << run.mistyped.edit;
        const QString typed = edit->text();
        edit->setText(QString::fromUtf8(run.mistyped.text));
        const int before = run.made();
        button->click();
        EXPECT_EQ(called(), QStringList()) << "refused before the first command";
        EXPECT_EQ(errors().join(u'|').toStdString(), run.mistyped.error);
        EXPECT_EQ(panel().toStdString(), run.mistyped.error);
        EXPECT_EQ(run.made(), before);
        expectNothingBegun();
        EXPECT_TRUE(button->isEnabled());
        edit->setText(typed);
        worksAgain(button);
    }

    {
        SCOPED_TRACE("a later step refused");
        QPushButton* button = fresh();
        ASSERT_NE(button, nullptr);
        EmulatorControl::forceResult(run.refused, 115);
        const int before = run.made();
        button->click();
        EXPECT_EQ(called().count(QString::fromLatin1(kelvane::info(run.refused).name)), 1);
        if (run.refused != run.last) {
            EXPECT_EQ(called().count(QString::fromLatin1(kelvane::info(run.last).name)), 0)
                << "the last step sent without what the refused one makes";
        }
        EXPECT_EQ(panel(), panelText(115)) << "the refusal that ended the press, not the cancel's answer";
        EXPECT_EQ(dialogs_.messageCount(), 0);
        EXPECT_EQ(run.made(), before);
        expectNothingBegun();
        EXPECT_TRUE(button->isEnabled());
        worksAgain(button);
    }

    if (!run.prints)
        return;
    {
        SCOPED_TRACE("the printer still at a long print, let go while the press waits");
        QPushButton* button = fresh();
        testsupport::startHeldControlTape(Driver());
        letGoAt_ = 2;
        const int before = run.made();
        button->click();
        EXPECT_EQ(pauses_, 2) << "waited for the printer";
        EXPECT_EQ(panel(), panelText(0));
        EXPECT_EQ(run.made(), before + 1);
        expectNothingBegun();
    }
    {
        SCOPED_TRACE("the printer still at a long print, never let go");
        QPushButton* button = fresh();
        testsupport::startHeldControlTape(Driver());
        const int before = run.made();
        button->click();
        EXPECT_EQ(pauses_, busyretry::kLongPauses);
        EXPECT_EQ(panel(), kStillPrinting);
        EXPECT_EQ(dialogs_.messageCount(), 0);
        EXPECT_EQ(run.made(), before);
        expectNothingBegun();
        // The long print done, the technician presses again.
        EmulatorControl::holdPrinting(false);
        pauses_ = 0;
        worksAgain(button);
        EXPECT_EQ(pauses_, 0);
    }

    if (!run.endByUser)
        return;
    // The document begun, the printer takes what follows and holds it: the run's next printing
    // command waits, and at its first pause the user ends the run. The cancel then meets the
    // printer still printing.
    for (const bool freed : {true, false}) {
        SCOPED_TRACE(freed ? "ended by the user during a wait, the printer free during the cancel's wait"
                           : "ended by the user during a wait, the printer never free");
        QPushButton* button = fresh();
        window_->show();
        QApplication::processEvents();
        EmulatorControl::afterCall(run.begins, 1, [] { EmulatorControl::holdPrinting(); });
        atPause_ = [&run, button](int pause) {
            if (pause == 1)
                run.endByUser(button);
        };
        letGoAt_ = freed ? 3 : 0;
        const int before = run.made();
        button->click();
        atPause_ = {};
        EXPECT_EQ(run.made(), before);
        // A window closed meanwhile goes once the press has ended: a document left open is said in
        // a box before it goes.
        EXPECT_EQ(dialogs_.texts(testsupport::ScriptedDialogs::Kind::Warning),
                  run.closes && !freed ? QStringList{kReceiptLeftOpen} : QStringList{});
        EXPECT_EQ(dialogs_.count(testsupport::ScriptedDialogs::Kind::Error), 0) << errors().join(u'|').toStdString();
        if (freed) {
            EXPECT_EQ(pauses_, 3) << "the cancel waited for the printer";
            EXPECT_EQ(panel(), kStillPrinting) << "the answer that ended the press";
            expectNothingBegun();
            ASSERT_EQ(Driver().GetShortECRStatus(), 0);
            EXPECT_EQ(Driver().ECRMode(), 2) << "the session open, no document";
        } else {
            EXPECT_EQ(pauses_, 1 + busyretry::kLongPauses) << "the cancel waited as long as a long print takes";
            EXPECT_EQ(panel(), kReceiptLeftOpen);
            device([](emu::EmulatedDevice& d) { EXPECT_TRUE(d.document.isOpen()); });
            // The long print done, the technician presses again.
            EmulatorControl::holdPrinting(false);
        }
        pauses_ = 0;
        worksAgain(button);
    }
}

const BegunRun kRuns[] = {
    {"CorrectionWithItsBasis",
     [](BegunDocumentRunsTest& t) {
         auto* p = t.page<TfmFNOperation2>();
         EmulatorControl::withDevice([](emu::EmulatedDevice& d) { ASSERT_TRUE(d.session.open().ok()); });
         p->edtSumm1->setText(QStringLiteral("150"));
         p->edtSumm2->setText(QStringLiteral("150"));
         p->edtDocNumber->setText(QStringLiteral("ПР-15"));
         return p->btnCorrectionReceiptWithTags;
     },
     {"edtSumm5", "пять", "Некорректное значение в поле\r\n\"Summ5\""},
     Method::FNBuildCorrectionReceipt2,
     Method::FNBuildCorrectionReceipt2,
     [] { return documentsOfType(emu::doctype::kCorrectionReceipt); }},
    {"TestReceipt",
     [](BegunDocumentRunsTest& t) {
         auto* p = t.page<TfmTestReceipt>();
         p->seSaleCount->setValue(2);
         p->seLineCount->setValue(1);
         return p->btnTestReceipt;
     },
     {},
     Method::CloseCheck,
     Method::CloseCheck,
     [] { return documentsOfType(emu::doctype::kReceipt); },
     true,
     Method::Sale,
     [](QPushButton* start) { testsupport::queueClose(start); },
     true},
    {"ReceiptGenerator",
     [](BegunDocumentRunsTest& t) {
         auto* p = t.page<TfmTestMultiReceipt>();
         p->seedSource = [] { return 20240315u; };
         p->seReceiptCount->setValue(1);
         p->seOperationCount->setValue(2);
         return p->btnStart;
     },
     {"edtPrice", "сто", "Некорректное значение в поле \"Цена\""},
     Method::FNCloseCheckEx,
     Method::FNCloseCheckEx,
     [] { return documentsOfType(emu::doctype::kReceipt); },
     true,
     Method::OpenCheck,
     [](QPushButton* start) {
         testsupport::queueClick(start->window()->findChild<QPushButton*>(QStringLiteral("btnStop")));
     }},
    {"MarkingCheckOfAMeasuredItem",
     [](BegunDocumentRunsTest& t) {
         auto* p = t.page<TfmFNKTN2>();
         p->cbItemStatus->setCurrentIndex(1); // "2. Мерный товар, в стадии реализации"
         p->edtQuantity->setText(QStringLiteral("1,5"));
         return p->btnFNCheckItemBarcode;
     },
     {"edtQuantity", "полтора", "Некорректное значение в поле \"Количество\""},
     Method::FNCheckItemBarcode,
     // The quantity's tags: the check opens nothing, so its own refusal leaves nothing to find.
     Method::GetTagAsTLV,
     [] {
         int n = 0;
         EmulatorControl::withDevice([&n](emu::EmulatedDevice& d) { n = int(emu::markingState(d).checked.size()); });
         return n;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Runs, BegunDocumentRunTable, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// A document begun in the fiscal storage whose cancel the printer refuses to the end of the wait:
// the panel says that it stays open and which button cancels it; that button then does, and the
// correction works again.
TEST_F(BegunDocumentRunsTest, AStorageDocumentLeftOpenIsSaidAndItsButtonCancelsIt)
{
    const BegunRun& correction = kRuns[0];
    QPushButton* button = correction.open(*this);
    bool printing = true;
    EmulatorControl::script(Method::FNCancelDocument, [&printing](emu::CallContext& ctx) {
        return printing ? int32_t(busyretry::kPrinterBusy) : ctx.runDefault();
    });
    EmulatorControl::forceResult(correction.refused, 115);
    const int before = correction.made();
    dialogs_.clear();
    pauses_ = 0;
    button->click();
    EXPECT_EQ(pauses_, busyretry::kLongPauses) << "the cancel waited as long as a long print takes";
    EXPECT_EQ(panel(), kStillPrinting + QStringLiteral(". Документ остался открытым: документ в ФН не отменен. "
                                                       "Отмените его кнопкой «Отменить документ в ФН» на странице "
                                                       "«Состояние ФН» (группа «ФН сервис»), когда принтер "
                                                       "освободится"));
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_EQ(correction.made(), before);
    device([](emu::EmulatedDevice& d) { EXPECT_TRUE(d.storageDocument.isOpen()); });

    // The printer free, the technician does what the panel says.
    printing = false;
    page<TfmFN>()->btnFNCancelDocument->click();
    EXPECT_EQ(panel(), panelText(0));
    expectNothingBegun();
    auto* p = page<TfmFNOperation2>(); // the shift stays open
    p->edtSumm1->setText(QStringLiteral("150"));
    p->edtSumm2->setText(QStringLiteral("150"));
    p->edtDocNumber->setText(QStringLiteral("ПР-15"));
    dialogs_.clear();
    p->btnCorrectionReceiptWithTags->click();
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(correction.made(), before + 1);
    expectNothingBegun();
}

// The user closes the window of the test receipt while the receipt it began waits to be cancelled,
// as the program runs: in its own event loop, each pause of a wait in a loop of its own. The
// printer took the first sale and holds the line after it; the user closes the window while the
// run waits for it (the close ends the run, the cancel then waits) or once the run's wait ran out
// and the cancel waits. The close reaches the window between two calls of the register or during
// a wait's pause; the printer frees during the cancel's wait or never. The window stays up with
// the cancel's notice until the cancel ends, a receipt left open is said in a box on the window,
// then the window closes and the program ends: it never stays running without a window (a close
// taken between two calls and a wait's loop after it lost the quit of the last window's close).
struct ClosedDuringTheCancel {
    const char* name;
    // The pause at which the user closes the window: the run's first, or the cancel's first after
    // the run's wait ran out.
    int closeAt;
    // The close reaches the window in a wait's pause (else between two calls of the register).
    bool inAPause;
    bool freed;
};

void PrintTo(const ClosedDuringTheCancel& c, std::ostream* os) { *os << c.name; }

class ClosedDuringTheCancelTable : public BegunDocumentRunsTest,
                                   public ::testing::WithParamInterface<ClosedDuringTheCancel> {};

TEST_P(ClosedDuringTheCancelTable, TheWindowStaysUpUntilTheCancelEndsAndTheProgramEnds)
{
    const ClosedDuringTheCancel& c = GetParam();
    auto* p = page<TfmTestReceipt>();
    p->seSaleCount->setValue(2);
    p->seLineCount->setValue(1);
    window_->show();
    QApplication::processEvents();
    EmulatorControl::afterCall(Method::Sale, 1, [] { EmulatorControl::holdPrinting(); });
    // The clock of the window's pace moves as the pauses pass: the messages go through at the
    // first call after a pause, not again at the calls right after it.
    const auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    LongRun::setClock([now] { return *now; });
    struct Seen {
        bool shown;
        QString result;
    };
    std::vector<Seen> seen;
    letGoAt_ = c.freed ? c.closeAt + 2 : 0;
    atPause_ = [this, &c, now, &seen](int n) {
        *now += std::chrono::milliseconds(busyretry::kPauseMs);
        if (n == c.closeAt) {
            testsupport::queueClose(window_.get());
            if (c.inAPause)
                inputgate::Wait(std::chrono::milliseconds(20));
            return;
        }
        if (n > c.closeAt)
            seen.push_back({window_->isVisible(), panel()});
        inputgate::Wait(std::chrono::milliseconds(0));
    };
    // A box runs a loop of its own until it is answered.
    bool boxOverTheWindow = false;
    dialogs_.whileOpen = [this, &boxOverTheWindow] {
        boxOverTheWindow = window_->isVisible();
        QEventLoop box;
        QTimer::singleShot(0, &box, &QEventLoop::quit);
        box.exec();
    };

    testsupport::queueClick(p->btnTestReceipt);
    EXPECT_TRUE(testsupport::runProgramLoop()) << "the program stayed running with its window closed";
    atPause_ = {};

    EXPECT_FALSE(window_->isVisible());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return !s.shown; }), 0)
        << "pauses of the cancel with the window gone";
    EXPECT_EQ(
        std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.result != busyretry::CancelWaitText(); }),
        0)
        << "pauses of the cancel without its notice, the first: " << seen.front().result.toStdString();
    EXPECT_EQ(dialogs_.count(testsupport::ScriptedDialogs::Kind::Error), 0) << errors().join(u'|').toStdString();
    if (c.freed) {
        EXPECT_EQ(pauses_, c.closeAt + 2);
        EXPECT_EQ(dialogs_.messageCount(), 0);
        expectNothingBegun();
    } else {
        // The run's wait ended at the close or at its bound, the cancel's at its bound.
        EXPECT_EQ(pauses_, (c.closeAt == 1 ? 1 : busyretry::kLongPauses) + busyretry::kLongPauses);
        EXPECT_EQ(dialogs_.texts(testsupport::ScriptedDialogs::Kind::Warning), QStringList{kReceiptLeftOpen});
        EXPECT_TRUE(boxOverTheWindow) << "said on a window already gone";
        device([](emu::EmulatedDevice& d) { EXPECT_TRUE(d.document.isOpen()); });
    }
}

constexpr int kCancelsFirstPause = busyretry::kLongPauses + 1;

const ClosedDuringTheCancel kClosedDuringTheCancel[] = {
    {"DuringTheRunBetweenTwoCallsPrinterFreed", 1, false, true},
    {"DuringTheRunBetweenTwoCallsPrinterNeverFree", 1, false, false},
    {"DuringTheRunInAPausePrinterFreed", 1, true, true},
    {"DuringTheCancelBetweenTwoCallsPrinterFreed", kCancelsFirstPause, false, true},
    {"DuringTheCancelInAPausePrinterFreed", kCancelsFirstPause, true, true},
    {"DuringTheCancelInAPausePrinterNeverFree", kCancelsFirstPause, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClosedDuringTheCancelTable, ::testing::ValuesIn(kClosedDuringTheCancel),
                         [](const auto& info) { return std::string(info.param.name); });

// "Прервать" pressed while the generator waits for the printer, the receipt it opened then waits to
// be cancelled: meanwhile "Прервать" is off (it has done what it does) and the result line says
// what the window still waits for; before the stop, the button was on and the line said the run's
// own wait.
TEST_F(BegunDocumentRunsTest, AStoppedGeneratorShowsItsCancelWaitingWithItsStopButtonOff)
{
    auto* p = page<TfmTestMultiReceipt>();
    p->seedSource = [] { return 20240315u; };
    p->seReceiptCount->setValue(1);
    p->seOperationCount->setValue(2);
    window_->show();
    QApplication::processEvents();
    EmulatorControl::afterCall(Method::OpenCheck, 1, [] { EmulatorControl::holdPrinting(); });
    struct Seen {
        bool stopOn;
        QString result;
    };
    std::vector<Seen> seen;
    letGoAt_ = 4;
    atPause_ = [p, this, &seen](int n) {
        seen.push_back({p->btnStop->isEnabled(), panel()});
        if (n == 1)
            testsupport::queueClick(p->btnStop);
    };
    testsupport::queueClick(p->btnStart);
    testsupport::deliverQueuedInput();
    atPause_ = {};
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].stopOn);
    EXPECT_EQ(seen[0].result, busyretry::PrinterWaitText());
    for (size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE("the cancel's pause " + std::to_string(i));
        EXPECT_FALSE(seen[i].stopOn) << "\"Прервать\" on while it does nothing";
        EXPECT_EQ(seen[i].result, busyretry::CancelWaitText());
    }
    EXPECT_EQ(panel(), kStillPrinting) << "the answer that ended the press";
    expectNothingBegun();
    EXPECT_FALSE(p->btnStop->isEnabled());
    EXPECT_TRUE(p->btnStart->isEnabled());
    EXPECT_TRUE(window_->isVisible());
}

// The whole program at its first-run size (a 1024 by 768 screen): the result panel shows the
// longest answer a press leaves, a receipt left open with the button that cancels it, whole; the
// window, the panel's other boxes and buttons and the pages stay on the screen.
TEST_F(BegunDocumentRunsTest, AReceiptLeftOpenIsSaidWholeOnThePanelAtTheFirstRunSize)
{
    auto* p = showInWholeProgram<TfmTestMultiReceipt>();
    ASSERT_NE(p, nullptr);
    p->seedSource = [] { return 20240315u; };
    p->seReceiptCount->setValue(1);
    p->seOperationCount->setValue(2);
    const QRect screen = window_->screen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1024, 768));
    const QRect windowBefore = window_->frameGeometry();
    EmulatorControl::afterCall(Method::OpenCheck, 1, [] { EmulatorControl::holdPrinting(); });
    atPause_ = [p](int n) {
        if (n == 1)
            testsupport::queueClick(p->btnStop);
    };
    dialogs_.clear();
    testsupport::queueClick(p->btnStart);
    testsupport::deliverQueuedInput();
    atPause_ = {};
    QApplication::processEvents();
    ASSERT_EQ(panel(), kReceiptLeftOpen);

    // What stands in the result line: the line itself when the text fits, else a text wrapped
    // over it.
    QLineEdit* line = window_->edtResult;
    const QRect lineArea(line->mapTo(window_.get(), QPoint(0, 0)), line->size());
    bool whole = line->fontMetrics().horizontalAdvance(kReceiptLeftOpen) < line->width() - 8;
    for (QLabel* label : line->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text() != kReceiptLeftOpen)
            continue;
        const QRect area(label->mapTo(window_.get(), QPoint(0, 0)), label->size());
        EXPECT_TRUE(lineArea.contains(area)) << "the wrapped text outside its line";
        whole = label->wordWrap() && label->heightForWidth(label->width()) <= label->height();
    }
    EXPECT_TRUE(whole) << "the result cut";

    EXPECT_EQ(window_->frameGeometry(), windowBefore) << "the window keeps its size and place";
    EXPECT_TRUE(screen.contains(window_->frameGeometry()));
    const QRect panelArea(window_->pnlInfo->mapTo(window_.get(), QPoint(0, 0)), window_->pnlInfo->size());
    EXPECT_TRUE(window_->rect().contains(panelArea));
    for (QWidget* w : window_->pnlInfo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(window_->pnlInfo->rect().contains(w->geometry()));
    }
    EXPECT_GT(window_->pnlSite->height(), 0);
    EXPECT_TRUE(p->btnStart->isVisible());
}

} // namespace
