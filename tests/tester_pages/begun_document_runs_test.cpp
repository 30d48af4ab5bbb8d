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
#include "tests/support/queued_input.h"
#include "tests/tester_pages/busy_printer_page_fixture.h"

#include "driver/busy_retry.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/emulated_device.h"
#include "tester/pages/fiscal-storage/fmu_fn.h"
#include "tester/pages/fiscal-storage/fmu_fn_ktn2.h"
#include "tester/pages/fiscal-storage/fmu_fn_operation2.h"
#include "tester/pages/status-print/fmu_test_multi_receipt.h"
#include "tester/pages/status-print/fmu_test_receipt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <ostream>
#include <string>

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
};

void PrintTo(const BegunRun& run, std::ostream* os) { *os << run.name; }

int documentsOfType(int type)
{
    int n = 0;
    EmulatorControl::withDevice([&n, type](emu::EmulatedDevice& d) { n = int(d.archive().ofType({type}).size()); });
    return n;
}

const QString kStillPrinting = QStringLiteral("(80) Идет печать предыдущей команды");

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
        EXPECT_EQ(dialogs_.messageCount(), 0) << errors().join(u'|').toStdString();
        if (freed) {
            EXPECT_EQ(pauses_, 3) << "the cancel waited for the printer";
            EXPECT_EQ(panel(), kStillPrinting) << "the answer that ended the press";
            expectNothingBegun();
            ASSERT_EQ(Driver().GetShortECRStatus(), 0);
            EXPECT_EQ(Driver().ECRMode(), 2) << "the session open, no document";
        } else {
            EXPECT_EQ(pauses_, 1 + busyretry::kLongPauses) << "the cancel waited as long as a long print takes";
            EXPECT_EQ(panel(),
                      kStillPrinting + QStringLiteral(". Документ остался открытым: чек не отменен. Отмените "
                                                      "его кнопкой «Адм. отмена чека» на странице «Регистрация "
                                                      "(устаревш.)», когда принтер освободится"));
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
     [](QPushButton* start) { testsupport::queueClose(start); }},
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

} // namespace
