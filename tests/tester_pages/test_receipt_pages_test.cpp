// The test receipt and the receipt generator against the emulated register: the order of the
// calls and inputs of a receipt, shift limits, a run over several days stopped in the middle,
// the busy answers the runs call through (bounded, stoppable), the values chosen exactly, at
// random and in cycles, the port unlocked only when the run locked it, and both runs' receipts
// paid as their own whatever sums and discount another page left on the driver.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "driver/busy_retry.h"
#include "platform/emulator/area_receipt_runs.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/long_run.h"
#include "tester/pages/fiscal-storage/fmu_fn_operation.h"
#include "tester/pages/fiscal-storage/fmu_fn_operation2.h"
#include "tester/pages/status-print/fmu_receipt.h"
#include "tester/pages/status-print/fmu_test_multi_receipt.h"
#include "tester/pages/status-print/fmu_test_receipt.h"
#include "tester/pages/status-print/receipt_runs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>

#include <chrono>
#include <climits>
#include <memory>
#include <set>

namespace {

using emu::EmulatorControl;
using emu::JournalEntry;
using kelvane::Currency;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using testsupport::rub;
namespace gen = fmuTestMultiReceipt;

// The journal's calls of a method, in order.
std::vector<JournalEntry> callsOf(const char* method)
{
    // Filters the journal by method name, compared as Latin-1, and keeps the calls' order.
    std::vector<JournalEntry> found;
    for (const JournalEntry& e : EmulatorControl::journal())
        if (QLatin1String(e.name()) == QLatin1String(method))
            found.push_back(e);
    return found;
}

int countOf(const char* method) { return int(callsOf(method).size()); }

// The n-th call of the method (from 1) answers the code; the others run as modelled.
void failCall(Method m, int n, int32_t code)
{
    // The counter lives in a shared_ptr so every copy of the script lambda shares one count. With
    // n = 3, calls 1 and 2 run as modelled, call 3 returns the code, and calls from 4 on run as
    // modelled again.
    auto calls = std::make_shared<int>(0);
    EmulatorControl::script(
        m, [calls, n, code](emu::CallContext& ctx) { return ++*calls == n ? code : ctx.runDefault(); });
}

// The payments of a receipt by type, those not zero: "2: 100, 4: 0.5".
std::string paidText(const std::array<Currency, 16>& payments)
{
    // Currency raw values are in ten-thousandths, so raw 1 000 000 at index 1 reads "2: 100".
    // Types are shown counted from 1, and zero payments are skipped.
    QStringList paid;
    for (size_t i = 0; i < payments.size(); ++i)
        if (payments[i].raw != 0)
            paid << QStringLiteral("%1: %2").arg(i + 1).arg(double(payments[i].raw) / 10000);
    return paid.join(QStringLiteral(", ")).toStdString();
}

int32_t intWritten(const JournalEntry& e, Prop p)
{
    const std::optional<DriverVariant> v = e.written(p);
    // A property not written gives INT_MIN, a value no check expects, so its absence fails an
    // equality check.
    return v ? std::get<int32_t>(*v) : INT_MIN;
}

class TestReceiptPagesTest : public PageTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the device exists before its cash register is set.
        PageTest::SetUp();
        // Cash for the receipts that pay out.
        device([](emu::EmulatedDevice& d) { d.state<emu::RegistersState>().cash[241] = rub(100000000); });
    }

    TfmTestMultiReceipt* generator()
    {
        // The random source is fixed for the page, so every random choice of a run repeats from
        // one run to the next.
        TfmTestMultiReceipt* p = open<TfmTestMultiReceipt>();
        if (p)
            p->seedSource = [] { return 20240315u; };
        return p;
    }
    // After a run: every button on again but "Прервать", which is off.
    static bool idle(TfmTestMultiReceipt* p) { return allEnabled(p, p->btnStop) && !p->btnStop->isEnabled(); }
    // Whether the emulated register has a document open at this moment.
    static bool receiptOpen()
    {
        bool open = false;
        device([&open](emu::EmulatedDevice& d) { open = d.document.isOpen(); });
        return open;
    }
    // Copies the archive's documents of one type, so they can still be read after the device
    // access ends.
    static std::vector<emu::FiscalDocument> documentsOfType(int type)
    {
        std::vector<emu::FiscalDocument> found;
        device([&](emu::EmulatedDevice& d) {
            for (const emu::FiscalDocument* doc : d.archive().ofType({type}))
                found.push_back(*doc);
        });
        return found;
    }

    // The page of the class in the whole program's window (shown), its group chosen in the list
    // and its tab shown, as the technician reaches it.
    template <class Page>
    Page* show()
    {
        // Finds the page's group and tab by its class name and selects them as a click in the list
        // would. Events are handled so the tab exists before it is looked up.
        const TPagePlace at = FindPage(pageClass<Page>().name);
        EXPECT_TRUE(at.found());
        window_->ListBox->setCurrentRow(at.group);
        window_->ListBoxClick();
        window_->GroupPage(at.group)->SetTab(at.tab);
        QApplication::processEvents();
        auto* page = qobject_cast<Page*>(window_->GroupPage(at.group)->SubPage(at.tab));
        EXPECT_NE(page, nullptr);
        return page;
    }
    // The control scrolled into view in every sheet round it, as the user scrolls to it.
    static void bringIntoView(QWidget* control)
    {
        // Walks every ancestor, so nested scroll areas all scroll the control into view before
        // input is queued to it.
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w))
                area->ensureWidgetVisible(control, 0, 0);
        QApplication::processEvents();
    }
    // Text typed into an edit and a button clicked, through the window system's queue.
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        // The text goes through the window system's input queue rather than setText, so the edit
        // receives real keystrokes; the check confirms it took the whole text.
        bringIntoView(edit);
        testsupport::queueTyping(edit, text);
        testsupport::deliverQueuedInput();
        EXPECT_EQ(edit->text(), text) << edit->objectName().toStdString();
    }
    static void clickOn(QPushButton* button)
    {
        bringIntoView(button);
        testsupport::queueClick(button);
        testsupport::deliverQueuedInput();
    }

    // Busy pauses never wait here: they are counted, and may press a button.
    int pauses_ = 0;
    std::function<void(int)> onPause_;
    // While the fixture lives, every busy pause calls this instead of waiting. Each pause must ask
    // for kPauseMs, and onPause_, when set, is told the running count from 1.
    busyretry::ScopedPause pause_{[this](int ms) {
        EXPECT_EQ(ms, busyretry::kPauseMs);
        ++pauses_;
        if (onPause_)
            onPause_(pauses_);
    }};
};

TEST_F(TestReceiptPagesTest, CycleOldTypeAndTaxSystemHelpers)
{
    const int32_t cycled[] = {1, 2, 3, 1, 2, 3, 1};
    // GetCycleValue wraps n into 1 to the bound: for bound 3, n = 4 gives 1 and n = 7 gives 1
    // again.
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(gen::GetCycleValue(n, 3), cycled[n - 1]) << n;
    // A bound below 1 gives itself: department "0" cycled stays 0, never a division by zero.
    EXPECT_EQ(gen::GetCycleValue(5, 0), 0);
    EXPECT_EQ(gen::GetCycleValue(1, -4), -4);
    // For INT_MAX with bound 16, the result is (INT_MAX − 1) % 16 + 1, the same counting from 1 at
    // the top of the range.
    EXPECT_EQ(gen::GetCycleValue(INT_MAX, 16), (INT_MAX - 1) % 16 + 1);

    // Receipt types 1 to 4 map to 0, 2, 1 and 3; any other type maps to 0.
    const std::pair<int, int> oldTypes[] = {{1, 0}, {2, 2}, {3, 1}, {4, 3}, {0, 0}, {5, 0}, {-1, 0}};
    for (auto [type, old] : oldTypes)
        EXPECT_EQ(gen::CheckTypeToOldType(type), old) << type;
    // Each listed system maps to one bit, 1 << (n − 1): 5 gives 16 and 8 gives 128. 0, 9 and
    // negatives give 0.
    const std::pair<int, int> sno[] = {{0, 0}, {1, 1}, {2, 2}, {5, 16}, {6, 32}, {8, 128}, {9, 0}, {-1, 0}};
    for (auto [n, bit] : sno)
        EXPECT_EQ(gen::SetSNO(n), bit) << n;

    std::set<int> codes;
    for (const CodeItem& item : gen::ItemSigns())
        codes.insert(item.code);
    // 31 item signs with distinct codes, none of them 28 or 29, the list ending at 33.
    EXPECT_EQ(gen::ItemSigns().size(), 31u);
    EXPECT_EQ(codes.size(), 31u);
    EXPECT_FALSE(codes.count(28) || codes.count(29));
    EXPECT_EQ(gen::ItemSigns().back().text, "33. ТМ");
}

// ---- The test receipt.

TEST_F(TestReceiptPagesTest, TestReceiptPrintsItsSalesAndLinesInOneReceipt)
{
    TfmTestReceipt* p = open<TfmTestReceipt>();
    ASSERT_NE(p, nullptr);
    // Defaults of 3 sales and 5 lines; the sale count goes down to INT_MIN.
    EXPECT_EQ(p->seSaleCount->value(), 3);
    EXPECT_EQ(p->seLineCount->value(), 5);
    EXPECT_EQ(p->seSaleCount->minimum(), INT_MIN);
    p->seSaleCount->setValue(2);
    p->seLineCount->setValue(2);
    p->btnTestReceipt->click();
    // With 2 sales of 2 lines, the port is locked and the status read. Each sale is a wait for
    // printing, the sale and its lines; then one closing, and the port unlocked.
    EXPECT_EQ(called(),
              QStringList({"LockPort", "GetECRStatus", "WaitForPrinting", "Sale", "PrintString", "PrintString",
                           "WaitForPrinting", "Sale", "PrintString", "PrintString", "CloseCheck", "UnlockPort"}));
    const JournalEntry sale = callsOf("Sale").at(1);
    // Each sale is 0,01 (raw 100) times 0,001 in department 1 with no tax, named by its number.
    EXPECT_EQ(sale.written(Prop::Price), DriverVariant(Currency::fromRaw(100)));
    EXPECT_EQ(sale.written(Prop::Quantity), DriverVariant(0.001));
    EXPECT_EQ(sale.written(Prop::Department), DriverVariant(1));
    EXPECT_EQ(sale.written(Prop::Tax4), DriverVariant(0));
    EXPECT_EQ(sale.written(Prop::StringForPrinting), DriverVariant(QStringLiteral("Продажа № 2")));
    const JournalEntry line = callsOf("PrintString").at(3);
    EXPECT_EQ(line.written(Prop::StringForPrinting), DriverVariant(QStringLiteral("Продажа № 2, строка 2")));
    // The lines go to the receipt ribbon only.
    EXPECT_EQ(callsOf("PrintString").at(0).written(Prop::UseJournalRibbon), DriverVariant(false));
    EXPECT_EQ(callsOf("PrintString").at(0).written(Prop::UseReceiptRibbon), DriverVariant(true));
    const JournalEntry close = callsOf("CloseCheck").at(0);
    // The closing pays nothing and prints no text, and the register records a receipt of the two
    // sales.
    EXPECT_EQ(close.written(Prop::Summ1), DriverVariant(Currency{}));
    EXPECT_EQ(close.written(Prop::StringForPrinting), DriverVariant(QString()));
    EXPECT_EQ(lastDocument().type, emu::doctype::kReceipt);
    EXPECT_EQ(lastDocument().lines.size(), 2u);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(TestReceiptPagesTest, TestReceiptCancelsAnOpenReceiptAndWaitsOutBusyPrinting)
{
    TfmTestReceipt* p = open<TfmTestReceipt>();
    ASSERT_NE(p, nullptr);
    p->seSaleCount->setValue(1);
    p->seLineCount->setValue(1);
    // A first run leaves no receipt open, so the one opened next comes from OpenCheck alone.
    p->btnTestReceipt->click(); // leaves nothing open
    // A receipt left open, as "Открыть чек" of the receipt page leaves it.
    Driver().setCheckType(0);
    ASSERT_EQ(Driver().OpenCheck(), 0);
    ASSERT_TRUE(receiptOpen());

    // Every print keeps the printer busy for two more operations.
    device([](emu::EmulatedDevice& d) { d.state<emu::RegisterLoadState>().printCalls = 2; });
    EmulatorControl::clearJournal();
    // With printCalls = 2 the register answers busy for two operations after the print. The
    // closing is retried through two pauses, hence three CloseCheck calls.
    p->btnTestReceipt->click();
    // The open receipt is cancelled with SysAdminCancelCheck right after the status read, before
    // the sale.
    EXPECT_EQ(called(), QStringList({"LockPort", "GetECRStatus", "SysAdminCancelCheck", "WaitForPrinting", "Sale",
                                     "PrintString", "CloseCheck", "CloseCheck", "CloseCheck", "UnlockPort"}));
    EXPECT_EQ(pauses_, 2);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_FALSE(receiptOpen());

    // With no sales only the closing is called: there is nothing to close.
    device([](emu::EmulatedDevice& d) { d.state<emu::RegisterLoadState>() = {}; });
    // The load is reset. With no sales the closing is refused as not in this mode, and the port is
    // still unlocked.
    p->seSaleCount->setValue(0);
    EmulatorControl::clearJournal();
    p->btnTestReceipt->click();
    EXPECT_EQ(called(), QStringList({"LockPort", "GetECRStatus", "CloseCheck", "UnlockPort"}));
    EXPECT_EQ(panel(), panelText(emu::codes::kNotInThisMode));
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(TestReceiptPagesTest, ThePortIsUnlockedOnlyWhenTheRunLockedIt)
{
    TfmTestReceipt* receipt = open<TfmTestReceipt>();
    ASSERT_NE(receipt, nullptr);
    receipt->seSaleCount->setValue(1);
    struct Case {
        const char* name;
        Method failing;
        QStringList calls;
    };
    // When LockPort itself is refused, nothing is unlocked; once the lock succeeded, every later
    // refusal ends with UnlockPort.
    const Case cases[] = {
        {"the lock refused", Method::LockPort, {"LockPort"}},
        {"the status refused", Method::GetECRStatus, {"LockPort", "GetECRStatus", "UnlockPort"}},
        {"a sale refused", Method::Sale, {"LockPort", "GetECRStatus", "WaitForPrinting", "Sale", "UnlockPort"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::clearJournal();
        EmulatorControl::forceResult(c.failing, emu::codes::kPortLocked);
        receipt->btnTestReceipt->click();
        EXPECT_EQ(called(), c.calls);
        EXPECT_EQ(panel(), panelText(emu::codes::kPortLocked));
        EXPECT_TRUE(allEnabled(receipt));
    }

    // The generator: its port held by another instance; a price that is no number raises before
    // the lock.
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    // A second driver instance holds the port, so the generator's lock is refused and its run
    // calls nothing else.
    kelvane::Kelvane other;
    ASSERT_EQ(other.LockPort(), 0);
    EmulatorControl::clearJournal();
    p->btnStart->click();
    EXPECT_EQ(called(), QStringList({"LockPort"}));
    EXPECT_EQ(panel(), panelText(emu::codes::kPortLocked));
    other.UnlockPort();

    // A price that does not convert raises an error before any driver call, and the page returns
    // to idle.
    p->edtPrice->setText(QStringLiteral("сто"));
    EmulatorControl::clearJournal();
    p->btnStart->click();
    EXPECT_EQ(called(), QStringList());
    EXPECT_EQ(errors().size(), 1);
    EXPECT_TRUE(idle(p));
}

// ---- The generator.

TEST_F(TestReceiptPagesTest, OneReceiptInTheOrderOfItsCallsAndInputs)
{
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    // The generator's defaults: stop off, one item of 100, names up to 128 characters and
    // numbered, at least one receipt, 16 payment types.
    EXPECT_FALSE(p->btnStop->isEnabled());
    EXPECT_EQ(p->edtQuantity->text(), "1");
    EXPECT_EQ(p->edtPrice->text(), "100");
    EXPECT_EQ(p->edtPositionName->maxLength(), 128);
    EXPECT_TRUE(p->chkPositionAddNumber->isChecked());
    EXPECT_EQ(p->seReceiptCount->minimum(), 1);
    EXPECT_EQ(p->seReceiptCount->maximum(), INT_MAX);
    EXPECT_EQ(p->cbPaymentType->count(), 16);
    EXPECT_EQ(p->cbPaymentType->itemText(15), "16 - встречн. предост.");
    EXPECT_EQ(p->cbItemSign->currentText(), "1. Товар");

    // Receipt type index 2 goes to items as CheckType 3 and to OpenCheck as 1, its old type.
    // Department index 5 gives 5, tax index 3 gives Tax1 4, item type index 3 gives 4, and system
    // index 3 gives TaxType 8.
    p->cbReceiptType->setCurrentIndex(2); // расход
    p->cbDepartment->setCurrentIndex(5);
    p->cbTax->setCurrentIndex(3);
    p->cbItemType->setCurrentIndex(3);
    SelectCode(p->cbItemSign, 30);
    p->cbSNO->setCurrentIndex(3);
    // Payment type index 1 puts the receipt's sum in Summ2: 100 × 2,5 = 250, with the other sums
    // zero. The comma in "2,5" is read as the decimal separator.
    p->cbPaymentType->setCurrentIndex(1);
    p->edtQuantity->setText(QStringLiteral("2,5"));
    p->btnStart->click();
    // Item, subtotal and closing come between the opening and two waits for printing, before the
    // port is unlocked.
    EXPECT_EQ(called(),
              QStringList({"LockPort", "GetECRStatus", "WaitForPrinting", "OpenCheck", "FNOperation", "CheckSubTotal",
                           "FNCloseCheckEx", "WaitForPrinting", "WaitForPrinting", "UnlockPort"}));
    EXPECT_EQ(intWritten(callsOf("OpenCheck").at(0), Prop::CheckType), 1);
    const JournalEntry item = callsOf("FNOperation").at(0);
    // Every property of an item is written in this order before FNOperation, whatever the page's
    // choices.
    EXPECT_EQ(item.writtenNames(), QStringList({"Price", "Quantity", "Department", "Tax1", "PaymentTypeSign",
                                                "PaymentItemSign", "Tax2", "Tax3", "Tax4", "Summ1", "Summ2", "BarCode",
                                                "Summ1Enabled", "TaxValueEnabled", "CheckType", "StringForPrinting"}));
    EXPECT_EQ(item.written(Prop::Price), DriverVariant(rub(100)));
    EXPECT_EQ(item.written(Prop::Quantity), DriverVariant(2.5));
    EXPECT_EQ(intWritten(item, Prop::Department), 5);
    EXPECT_EQ(intWritten(item, Prop::Tax1), 4);
    EXPECT_EQ(intWritten(item, Prop::PaymentTypeSign), 4);
    EXPECT_EQ(intWritten(item, Prop::PaymentItemSign), 30);
    EXPECT_EQ(intWritten(item, Prop::CheckType), 3);
    EXPECT_EQ(item.written(Prop::StringForPrinting), DriverVariant(QStringLiteral("1 Товар")));
    bool digits = false;
    const qlonglong barcode = std::get<QString>(*item.written(Prop::BarCode)).toLongLong(&digits);
    // The barcode is a string of digits, below 1234567890.
    EXPECT_TRUE(digits && barcode >= 0 && barcode < 1234567890);
    // The subtotal carries the receipt's number.
    EXPECT_EQ(callsOf("CheckSubTotal").at(0).written(Prop::StringForPrinting),
              DriverVariant(QStringLiteral("Чек #1 ")));
    const JournalEntry close = callsOf("FNCloseCheckEx").at(0);
    EXPECT_EQ(close.written(Prop::Summ1), DriverVariant(Currency{}));
    EXPECT_EQ(close.written(Prop::Summ2), DriverVariant(rub(250)));
    EXPECT_EQ(close.written(Prop::Summ20), DriverVariant(Currency{}));
    EXPECT_EQ(close.written(Prop::TaxValue10), DriverVariant(Currency{}));
    EXPECT_EQ(intWritten(close, Prop::TaxType), 8);
    EXPECT_EQ(intWritten(close, Prop::RoundingSumm), 0);
    EXPECT_EQ(lastDocument().operationType, 3);
    EXPECT_EQ(lastDocument().taxType, 8);
    EXPECT_EQ(p->edtRecCount->text(), "1");
    EXPECT_EQ(p->edtDayCount->text(), "1"); // the counters as the run left them
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_TRUE(idle(p));
}

TEST_F(TestReceiptPagesTest, ShiftLimitsAndTheDocumentsLookedUp)
{
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    p->seReceiptCount->setValue(2);
    struct Case {
        const char* name;
        bool closeDay;
        int days;
        int reports;
        const char* daysShown; // the shifts done
    };
    // Without closing shifts the day count is ignored, giving one shift of 2 receipts. With 2
    // shifts closed there are 2 reports and 4 receipts.
    const Case cases[] = {{"shifts not closed: one", false, 3, 0, "1"}, {"two shifts closed", true, 2, 2, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->chbCloseDay->setChecked(c.closeDay);
        p->seDayCount->setValue(c.days);
        EmulatorControl::clearJournal();
        p->btnStart->click();
        EXPECT_EQ(countOf("PrintReportWithCleaning"), c.reports);
        EXPECT_EQ(countOf("FNCloseCheckEx"), c.reports ? 2 * c.reports : 2);
        EXPECT_EQ(p->edtDayCount->text(), c.daysShown);
        EXPECT_EQ(p->edtRecCount->text(), QString::number(c.reports ? 2 * c.reports : 2));
        EXPECT_EQ(panel(), panelText(0));
    }

    // Each receipt's document is looked up by counting from the storage's last number: the
    // session's opening report that the first receipt of a shift makes counts as one, and so
    // does a shift report. Every number looked up is the receipt just closed.
    p->chkGetExchangeStatus->setChecked(true);
    // The archive's last number before the run; the lookups below count from it.
    uint32_t last = 0;
    device([&last](emu::EmulatedDevice& d) { last = d.archive().lastNumber(); });
    EmulatorControl::clearJournal();
    p->btnStart->click();
    std::vector<int32_t> numbers;
    for (const JournalEntry& e : callsOf("FNFindDocument"))
        numbers.push_back(intWritten(e, Prop::DocumentNumber));
    const int32_t n = int32_t(last);
    // Worked from last = n: first shift opening report n + 1, receipts n + 2 and n + 3, shift
    // report n + 4, next opening n + 5, receipts n + 6 and n + 7. The loop's last case left 2
    // closed shifts of 2 receipts set.
    EXPECT_EQ(numbers, (std::vector<int32_t>{n + 2, n + 3, n + 6, n + 7}));
    device([&numbers](emu::EmulatedDevice& d) {
        for (const int32_t number : numbers) {
            const emu::FiscalDocument* doc = d.archive().find(uint32_t(number));
            ASSERT_NE(doc, nullptr) << number;
            EXPECT_EQ(doc->type, emu::doctype::kReceipt) << number;
        }
    });
    // One exchange status per receipt; the storage status is read as the fourth call.
    EXPECT_EQ(countOf("FNGetInfoExchangeStatus"), 4);
    EXPECT_EQ(called().at(3), "FNGetStatus");
    EXPECT_EQ(panel(), panelText(0));

    // A number past the storage's last document is not found, and ends the run.
    EmulatorControl::script(Method::FNGetStatus, [](emu::CallContext& ctx) {
        const int32_t code = ctx.runDefault();
        // FNGetStatus now answers a last number 10 higher, so the first receipt's lookup lands
        // past the archive's end. The run stops after one lookup, unlocks the port, and the panel
        // shows an error.
        ctx.setInt(Prop::DocumentNumber, ctx.getInt(Prop::DocumentNumber) + 10);
        return code;
    });
    EmulatorControl::clearJournal();
    p->btnStart->click();
    EXPECT_EQ(countOf("FNFindDocument"), 1);
    EXPECT_EQ(called().last(), "UnlockPort");
    EXPECT_NE(panel(), panelText(0));
}

TEST_F(TestReceiptPagesTest, AGeneratedRunOverSeveralDaysStoppedInTheMiddle)
{
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    p->seReceiptCount->setValue(2);
    p->seOperationCount->setValue(3);
    p->chbCloseDay->setChecked(true);
    p->chbUnlimitedDayCount->setChecked(true);
    // Unlimited days disable the day count; the run then ends only when stopped.
    EXPECT_FALSE(p->seDayCount->isEnabled());

    QDateTime start;
    device([&start](emu::EmulatedDevice& d) { start = d.now(); });
    // Each shift's report is made at the end of its day; the next shift opens the next day.
    EmulatorControl::script(Method::PrintReportWithCleaning, [](emu::CallContext& ctx) {
        const int32_t code = ctx.runDefault();
        // Each shift report moves the register's clock a day on, so every shift is on its own day.
        ctx.device().setNow(ctx.device().now().addDays(1));
        return code;
    });
    // "Прервать" clicked at the second item of the second receipt of the third day, as the window
    // system delivers it: while the run goes on.
    window_->show();
    // Events are handled after showing, so the queued click reaches the stop button while the run
    // is still going.
    QApplication::processEvents();
    int items = 0;
    bool stopOn = false, startOff = false;
    EmulatorControl::script(Method::FNOperation, [&](emu::CallContext& ctx) {
        const int32_t code = ctx.runDefault();
        // 2 × 2 × 3 + 3 + 2 = 17: two full days of 2 receipts of 3 items, the 3 items of the third
        // day's first receipt, then 2 of its second. The buttons' state is caught at that moment.
        if (++items == 2 * 2 * 3 + 3 + 2) {
            stopOn = p->btnStop->isEnabled();
            startOff = !p->btnStart->isEnabled();
            testsupport::queueClick(p->btnStop);
        }
        return code;
    });
    const size_t sessionsBefore = documentsOfType(emu::doctype::kOpenSession).size();
    p->btnStart->click();

    EXPECT_TRUE(stopOn);
    EXPECT_TRUE(startOff);
    // No item after the 17th: 5 receipts closed (4 + 1), 2 shift reports, and the receipt stopped
    // in its middle cancelled.
    EXPECT_EQ(items, 17) << "the run ends before the next item";
    EXPECT_EQ(countOf("PrintReportWithCleaning"), 2);
    EXPECT_EQ(countOf("FNCloseCheckEx"), 5);
    EXPECT_EQ(called().last(), "UnlockPort");
    EXPECT_EQ(p->edtRecCount->text(), "5");
    EXPECT_EQ(p->edtDayCount->text(), "2");
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_TRUE(idle(p));
    EXPECT_FALSE(receiptOpen()) << "the stopped receipt is cancelled";

    // Three sessions on three days, two of them closed; each receipt in its day's session.
    const std::vector<emu::FiscalDocument> opened = documentsOfType(emu::doctype::kOpenSession);
    // Three openings in this run, one per day from the start date.
    ASSERT_EQ(opened.size(), sessionsBefore + 3);
    const std::vector<emu::FiscalDocument> closed = documentsOfType(emu::doctype::kCloseSession);
    for (int day = 0; day < 3; ++day) {
        const emu::FiscalDocument& session = opened[sessionsBefore + size_t(day)];
        EXPECT_EQ(session.at.date(), start.date().addDays(day)) << day;
        if (day < 2) {
            // The last two closing reports belong to days 0 and 1, each in the session opened that
            // day.
            const emu::FiscalDocument& report = closed.at(closed.size() - 2 + size_t(day));
            EXPECT_EQ(report.sessionNumber, session.sessionNumber);
            EXPECT_EQ(report.at.date(), start.date().addDays(day));
        }
    }
    const std::vector<emu::FiscalDocument> receipts = documentsOfType(emu::doctype::kReceipt);
    // The last receipt is in the third day's session, which stays open.
    EXPECT_EQ(receipts.back().sessionNumber, opened.back().sessionNumber);
    EXPECT_EQ(receipts.back().at.date(), start.date().addDays(2));

    // The next run finds no receipt open: nothing to cancel first.
    EmulatorControl::clearScript(Method::FNOperation);
    // With scripts removed and shifts not closed, the next run goes straight from the wait to
    // OpenCheck, with no cancelling call.
    EmulatorControl::clearScript(Method::PrintReportWithCleaning);
    p->chbCloseDay->setChecked(false);
    EmulatorControl::clearJournal();
    p->btnStart->click();
    EXPECT_EQ(called().mid(0, 4), QStringList({"LockPort", "GetECRStatus", "WaitForPrinting", "OpenCheck"}));
    EXPECT_EQ(p->edtRecCount->text(), "2");
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_FALSE(receiptOpen());
}

TEST_F(TestReceiptPagesTest, AShiftNotClosedForADayEndsTheRun)
{
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    p->seReceiptCount->setValue(3);
    // After the first receipt the register's clock runs past the session's 24 hours.
    EmulatorControl::script(Method::FNCloseCheckEx, [](emu::CallContext& ctx) {
        const int32_t code = ctx.runDefault();
        // After the first closing the clock jumps 25 hours, past the session's 24.
        ctx.device().setNow(ctx.device().now().addSecs(25 * 3600));
        return code;
    });
    p->btnStart->click();
    // The second receipt is opened but fails before its closing with kSessionExpired. One receipt
    // is counted and the port unlocked.
    EXPECT_EQ(countOf("OpenCheck"), 2);
    EXPECT_EQ(countOf("FNCloseCheckEx"), 1);
    EXPECT_EQ(panel(), panelText(emu::codes::kSessionExpired));
    EXPECT_EQ(p->edtRecCount->text(), "1");
    EXPECT_EQ(called().last(), "UnlockPort");
}

TEST_F(TestReceiptPagesTest, BusyAnswersAreCalledThroughWithPauses)
{
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    p->chbCloseDay->setChecked(true);

    // Forced answers: 80 on an item, a subtotal and the shift report, 50 on the closing.
    EmulatorControl::forceResults(Method::FNOperation, {80, 80});
    // FNOperation answers 80 twice, then as modelled, so one item takes three calls. Single
    // retries on the subtotal (80), the closing (50) and the report (80) bring the pauses to 2 + 1
    // + 1 + 1 = 5.
    EmulatorControl::forceResults(Method::CheckSubTotal, {80});
    EmulatorControl::forceResults(Method::FNCloseCheckEx, {50});
    EmulatorControl::forceResults(Method::PrintReportWithCleaning, {80});
    p->btnStart->click();
    EXPECT_EQ(countOf("FNOperation"), 3);
    EXPECT_EQ(countOf("CheckSubTotal"), 2);
    EXPECT_EQ(countOf("FNCloseCheckEx"), 2);
    EXPECT_EQ(countOf("PrintReportWithCleaning"), 2);
    EXPECT_EQ(pauses_, 5);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(lastDocument().type, emu::doctype::kCloseSession);

    // The register's own load: every print keeps the printer busy for one operation, every
    // document the storage for one closing.
    device([](emu::EmulatedDevice& d) {
        // Modelled load instead of forced answers: each print and each document keep the register
        // busy for one further call.
        emu::RegisterLoadState& load = d.state<emu::RegisterLoadState>();
        load.printCalls = 1;
        load.storageCalls = 1;
    });
    p->seOperationCount->setValue(2);
    EmulatorControl::clearJournal();
    pauses_ = 0;
    p->btnStart->click();
    // Two items with one retry each give 4 calls. The subtotal and the closing retry once each,
    // making 2 + 1 + 1 = 4 pauses; the report needs none.
    EXPECT_EQ(countOf("FNOperation"), 4);
    EXPECT_EQ(countOf("CheckSubTotal"), 2);
    EXPECT_EQ(countOf("FNCloseCheckEx"), 2);
    EXPECT_EQ(countOf("PrintReportWithCleaning"), 1) << "the wait for printing came first";
    EXPECT_EQ(pauses_, 4);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(lastDocument().type, emu::doctype::kCloseSession);
}

TEST_F(TestReceiptPagesTest, BusyRetriesEndOnOtherCodesOnTheirLimitAndOnStop)
{
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    p->seReceiptCount->setValue(3);

    struct Case {
        const char* name;
        Method method;
        int calls; // the failing call, the last one
        int32_t panelCode;
        int receipts;
    };
    // 115 on the third item, with one item per receipt, ends after 2 receipts. 80 on the second
    // closing ends after 1, and 50 on the first item before any; none of these pauses.
    const Case cases[] = {
        {"another code on an item", Method::FNOperation, 3, 115, 2},
        {"80 on the closing is no busy answer", Method::FNCloseCheckEx, 2, 80, 1},
        {"50 on an item is no busy answer", Method::FNOperation, 1, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // reset clears the previous case's script and state, so each failCall count starts fresh.
        EmulatorControl::reset();
        pauses_ = 0;
        failCall(c.method, c.calls, c.panelCode);
        p->btnStart->click();
        EXPECT_EQ(countOf(kelvane::info(c.method).name), c.calls);
        EXPECT_EQ(pauses_, 0);
        EXPECT_EQ(panel(), panelText(c.panelCode));
        // Receipts already closed stay counted after the failure.
        EXPECT_EQ(p->FState.RecCount, c.receipts) << "the counters are kept";
        EXPECT_EQ(called().last(), "UnlockPort");
        EXPECT_TRUE(idle(p));
    }

    // A register that stays busy: given up after the bounded number of pauses.
    EmulatorControl::reset();
    // 80 is forced more times than the bound, so the run gives up after kLongPauses pauses and
    // kLongPauses + 1 calls, and reports the 80.
    EmulatorControl::forceResult(Method::FNOperation, 80, busyretry::kLongPauses + 10);
    pauses_ = 0;
    p->btnStart->click();
    EXPECT_EQ(countOf("FNOperation"), busyretry::kLongPauses + 1);
    EXPECT_EQ(pauses_, busyretry::kLongPauses);
    EXPECT_EQ(panel(), panelText(80));
    EXPECT_EQ(called().last(), "UnlockPort");

    // "Прервать" clicked while waiting: no further call.
    window_->show();
    QApplication::processEvents();
    EmulatorControl::reset();
    EmulatorControl::forceResult(Method::FNOperation, 80, 10);
    pauses_ = 0;
    // At the second pause a stop click is queued and delivered inside the wait, so no third
    // FNOperation follows.
    onPause_ = [p](int pause) {
        if (pause == 2) {
            testsupport::queueClick(p->btnStop);
            testsupport::deliverQueuedInput();
        }
    };
    p->btnStart->click();
    EXPECT_EQ(countOf("FNOperation"), 2);
    EXPECT_EQ(called().last(), "UnlockPort");
    EXPECT_TRUE(idle(p));
}

TEST_F(TestReceiptPagesTest, CycledValuesFollowTheReceiptNumber)
{
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    // Four receipts of two items each; cycled values follow the receipt number, each bounded by
    // its box's index + 1.
    p->seReceiptCount->setValue(4);
    p->seOperationCount->setValue(2);
    p->cbPaymentType->setCurrentIndex(2); // "3 - иной тип оплаты"
    p->cbPaymentApplyType->setCurrentIndex(gen::atCycle);
    p->cbReceiptType->setCurrentIndex(1); // up to "возврат прихода"
    p->cbReceipTypeApplyType->setCurrentIndex(gen::atCycle);
    p->cbDepartment->setCurrentIndex(0); // a bound of 0: stays 0
    p->cbDepartmentApplyType->setCurrentIndex(gen::atCycle);
    p->cbTax->setCurrentIndex(2);
    p->cbTaxApplyType->setCurrentIndex(gen::atCycle);
    p->cbSNO->setCurrentIndex(1);
    p->cbSNOApplyType->setCurrentIndex(gen::atCycle);
    p->cbItemSign->setCurrentIndex(2);
    p->cbItemSignApplyType->setCurrentIndex(gen::atCycle);
    EXPECT_TRUE(p->cbPaymentType->isEnabled()) << "a cycled value keeps its box";
    p->btnStart->click();
    ASSERT_EQ(panel(), panelText(0));

    static constexpr Prop kSumms[] = {Prop::Summ1, Prop::Summ2, Prop::Summ3, Prop::Summ4, Prop::Summ16, Prop::Summ20};
    const std::vector<JournalEntry> closings = callsOf("FNCloseCheckEx");
    const std::vector<JournalEntry> subtotals = callsOf("CheckSubTotal");
    const std::vector<JournalEntry> items = callsOf("FNOperation");
    ASSERT_EQ(closings.size(), 4u);
    // For receipts 1 to 4, payment bound 3 gives kSumms indexes 0, 1, 2, 0, each paid 200 for two
    // items of 100. Type and system bounds 2 give 1, 2, 1, 2. Tax and item-sign bounds 3 give 1,
    // 2, 3, 1.
    const int paidWith[] = {0, 1, 2, 0};
    const int types[] = {1, 2, 1, 2};
    const int taxes[] = {1, 2, 3, 1};
    const int taxSystems[] = {1, 2, 1, 2};
    for (size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r + 1);
        // The subtotal read before the sums were cleared: two items of 100.
        for (size_t s = 0; s < std::size(kSumms); ++s)
            EXPECT_EQ(closings[r].written(kSumms[s]), DriverVariant(int(s) == paidWith[r] ? rub(200) : Currency{}));
        EXPECT_EQ(intWritten(closings[r], Prop::TaxType), taxSystems[r]);
        for (size_t j = 0; j < 2; ++j) {
            const JournalEntry& item = items[r * 2 + j];
            EXPECT_EQ(intWritten(item, Prop::CheckType), types[r]);
            EXPECT_EQ(intWritten(item, Prop::Department), 0);
            EXPECT_EQ(intWritten(item, Prop::Tax1), taxes[r]);
            EXPECT_EQ(intWritten(item, Prop::PaymentItemSign), taxes[r]);
        }
    }
    EXPECT_EQ(subtotals.size(), 4u);
}

TEST_F(TestReceiptPagesTest, RandomValuesStayWithinTheirListsAndRepeatWithTheSeed)
{
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    p->seReceiptCount->setValue(300);
    for (QComboBox* box : {p->cbReceipTypeApplyType, p->cbDepartmentApplyType, p->cbSNOApplyType, p->cbPaymentApplyType,
                           p->cbTaxApplyType, p->cbItemTypeApplyType, p->cbItemSignApplyType})
        box->setCurrentIndex(gen::atRandom);
    for (QCheckBox* box : {p->chbRandomPrice, p->chbRandomQuantity})
        box->setChecked(true);
    EXPECT_FALSE(p->cbReceiptType->isEnabled());
    EXPECT_FALSE(p->cbItemSign->isEnabled());
    EXPECT_FALSE(p->edtPrice->isEnabled());
    EXPECT_TRUE(p->seOperationCount->isEnabled());
    // "No taxation system" is one of the random choices, which this register refuses: it is
    // taken as the first system here, so that the run goes on.
    EmulatorControl::script(Method::FNCloseCheckEx, [](emu::CallContext& ctx) {
        // The journal records what the run wrote, so 0 still appears among the systems below
        // although the register was given 1.
        if (ctx.getInt(Prop::TaxType) == 0)
            ctx.setInt(Prop::TaxType, 1);
        return ctx.runDefault();
    });
    p->btnStart->click();
    ASSERT_EQ(panel(), panelText(0));

    std::set<int> types, taxSystems, signs, departments, taxes, itemTypes;
    double minQuantity = 100, maxQuantity = 0;
    Currency minPrice = rub(100000), maxPrice;
    for (const JournalEntry& item : callsOf("FNOperation")) {
        types.insert(intWritten(item, Prop::CheckType));
        signs.insert(intWritten(item, Prop::PaymentItemSign));
        departments.insert(intWritten(item, Prop::Department));
        taxes.insert(intWritten(item, Prop::Tax1));
        itemTypes.insert(intWritten(item, Prop::PaymentTypeSign));
        const double q = std::get<double>(*item.written(Prop::Quantity));
        minQuantity = std::min(minQuantity, q);
        maxQuantity = std::max(maxQuantity, q);
        const Currency price = std::get<Currency>(*item.written(Prop::Price));
        minPrice = std::min(minPrice, price);
        maxPrice = std::max(maxPrice, price);
    }
    const std::vector<JournalEntry> closings = callsOf("FNCloseCheckEx");
    ASSERT_EQ(closings.size(), 300u);
    for (const JournalEntry& closing : closings)
        taxSystems.insert(intWritten(closing, Prop::TaxType));
    // Over 300 receipts every choice appears: receipt types 1 to 3, systems 0, 1, 2, 4 and 8, the
    // 31 item signs, departments 0 to 15, taxes 1 to 6 and item types 1 to 7. Quantities fall in
    // [1, 11) and prices from 1 to 1001.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3})) << "never the return of an expense";
    EXPECT_EQ(taxSystems, (std::set<int>{0, 1, 2, 4, 8}));
    EXPECT_EQ(signs.size(), 31u);
    EXPECT_FALSE(signs.count(28) || signs.count(29));
    EXPECT_EQ(*departments.begin(), 0);
    EXPECT_EQ(*departments.rbegin(), 15);
    EXPECT_EQ(taxes, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(itemTypes, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_GE(minQuantity, 1.0);
    EXPECT_LT(maxQuantity, 11.0);
    EXPECT_GE(minPrice, rub(1));
    EXPECT_LE(maxPrice, rub(1001));

    // The same seed, the same receipts.
    const auto drawn = [] {
        // Each item's barcode and price as text, in order. A second run with the same seed must
        // draw the same list.
        QStringList values;
        for (const JournalEntry& e : callsOf("FNOperation"))
            values << kelvane::variantText(*e.written(Prop::BarCode)) + kelvane::variantText(*e.written(Prop::Price));
        return values;
    };
    const QStringList first = drawn();
    EmulatorControl::clearJournal();
    p->btnStart->click();
    const QStringList second = drawn();
    EXPECT_EQ(first, second);
}

TEST_F(TestReceiptPagesTest, ItemNamesAreNumberedAndCut)
{
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    p->seOperationCount->setValue(12);
    p->btnStart->click();
    // The twelfth item's name is its number, a space and the name.
    EXPECT_EQ(callsOf("FNOperation").at(11).written(Prop::StringForPrinting),
              DriverVariant(QStringLiteral("12 Товар")));

    p->edtPositionName->setText(QString(128, QLatin1Char('x')));
    EmulatorControl::clearJournal();
    p->btnStart->click();
    // With a 128-character name, the number and space take three places, so 125 characters of the
    // name remain: the text is cut to 128.
    EXPECT_EQ(callsOf("FNOperation").at(11).written(Prop::StringForPrinting),
              DriverVariant(QStringLiteral("12 ") + QString(125, QLatin1Char('x'))));

    p->chkPositionAddNumber->setChecked(false);
    EmulatorControl::clearJournal();
    p->btnStart->click();
    // Without numbering, the name goes out whole.
    EXPECT_EQ(callsOf("FNOperation").at(0).written(Prop::StringForPrinting),
              DriverVariant(QString(128, QLatin1Char('x'))));
}

// "Прошло:" shows nothing until a run starts (no time of day); then the whole time since the
// start, its hours counting on past a day.
TEST_F(TestReceiptPagesTest, ElapsedTimeIsEmptyBeforeARunAndCountsOnPastADay)
{
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->edtTimeLeft->text(), QString());

    struct Case {
        qint64 msecs;
        const char* text;
    };
    // Hours run on past 24, seconds are whole (999 ms shows 0), and a negative time, from a clock
    // set back, shows zero.
    const Case cases[] = {
        {0, "0:00:00"},           {999, "0:00:00"},           {61'000, "0:01:01"},
        {3'599'999, "0:59:59"},   {86'399'000, "23:59:59"},   {86'400'000, "24:00:00"},
        {90'001'000, "25:00:01"}, {360'000'000, "100:00:00"}, {-5'000, "0:00:00"}, // the clock set back
    };
    for (const Case& c : cases)
        EXPECT_EQ(gen::ElapsedText(c.msecs), QString::fromLatin1(c.text)) << c.msecs;

    p->btnStart->click();
    ASSERT_TRUE(idle(p));
    // After a short run the field shows elapsed minutes under ten, not a time of day.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0:0\\d:\\d\\d$")).match(p->edtTimeLeft->text()).hasMatch())
        << p->edtTimeLeft->text().toStdString() << ": a run of minutes, not the time of day";
}

// After a run "Прошло:" shows the run's length, and keeps it when the page is shown again minutes
// later; the next run counts from its own start.
TEST_F(TestReceiptPagesTest, ElapsedTimeKeepsTheRunsLengthWhenThePageIsShownAgain)
{
    using namespace std::chrono_literals;
    std::chrono::steady_clock::time_point now{};
    // The run's clock is replaced by now, which the test advances by hand; the guard restores the
    // real clock on any exit.
    LongRun::setClock([&now] { return now; });
    const auto clockBack = qScopeGuard([] { LongRun::setClock({}); });
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    // Each receipt keeps the register busy for 29 s.
    EmulatorControl::script(Method::OpenCheck, [&now](emu::CallContext& ctx) {
        // Each opening adds 29 s, so one receipt runs 0:00:29 and two run 0:00:58.
        now += 29s;
        return ctx.runDefault();
    });
    // Selects another group and then the page's own again, so the page is shown anew.
    const auto showAgain = [this] {
        window_->ListBox->setCurrentRow(place().group == 0 ? 1 : 0);
        window_->ListBox->setCurrentRow(place().group);
    };

    p->btnStart->click();
    ASSERT_TRUE(idle(p));
    EXPECT_EQ(p->edtRecCount->text(), QStringLiteral("1"));
    EXPECT_EQ(p->edtTimeLeft->text().toStdString(), "0:00:29");
    // Time passing after the run, and the page shown again, leave the text as it was.
    now += 6min + 24s;
    showAgain();
    EXPECT_EQ(p->edtTimeLeft->text().toStdString(), "0:00:29");

    p->seReceiptCount->setValue(2);
    p->btnStart->click();
    ASSERT_TRUE(idle(p));
    EXPECT_EQ(p->edtTimeLeft->text().toStdString(), "0:00:58");
    now += 1h;
    showAgain();
    EXPECT_EQ(p->edtTimeLeft->text().toStdString(), "0:00:58");
}

TEST_F(TestReceiptPagesTest, ControlsFollowTheirApplyTypesAndBoxes)
{
    TfmTestMultiReceipt* p = generator();
    ASSERT_NE(p, nullptr);
    // The day count and its unlimited box follow "close day", and unlimited disables the count.
    EXPECT_FALSE(p->seDayCount->isEnabled());
    EXPECT_FALSE(p->chbUnlimitedDayCount->isEnabled());
    p->chbCloseDay->setChecked(true);
    EXPECT_TRUE(p->seDayCount->isEnabled());
    EXPECT_TRUE(p->chbUnlimitedDayCount->isEnabled());
    p->chbUnlimitedDayCount->setChecked(true);
    EXPECT_FALSE(p->seDayCount->isEnabled());

    const std::pair<QComboBox*, QComboBox*> values[] = {{p->cbReceiptType, p->cbReceipTypeApplyType},
                                                        {p->cbDepartment, p->cbDepartmentApplyType},
                                                        {p->cbSNO, p->cbSNOApplyType},
                                                        {p->cbTax, p->cbTaxApplyType},
                                                        {p->cbItemType, p->cbItemTypeApplyType},
                                                        {p->cbItemSign, p->cbItemSignApplyType},
                                                        {p->cbPaymentType, p->cbPaymentApplyType}};
    for (auto [value, applyType] : values) {
        SCOPED_TRACE(value->objectName().toStdString());
        EXPECT_EQ(applyType->count(), 3);
        // In every pair the value box is off only for random; cycle and exact keep it on.
        for (int mode : {gen::atRandom, gen::atCycle, gen::atExact}) {
            applyType->setCurrentIndex(mode);
            EXPECT_EQ(value->isEnabled(), mode != gen::atRandom);
        }
    }
    const std::pair<QCheckBox*, QWidget*> randoms[] = {{p->chbRandomQuantity, p->edtQuantity},
                                                       {p->chbRandomPrice, p->edtPrice},
                                                       {p->chbRandomOperationCount, p->seOperationCount},
                                                       {p->chbRandomReceiptCount, p->seReceiptCount}};
    // Each random box disables its control while checked.
    for (auto [box, control] : randoms) {
        box->setChecked(true);
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        box->setChecked(false);
        EXPECT_TRUE(control->isEnabled());
    }
}

// ---- The runs' receipts against what other pages left on the shared driver.

// The technician pays a receipt by card on one page, or makes a correction with its cash sum,
// then runs a receipt of the program's own content: each run sets every payment sum (and the
// discount) its closing sends, so the receipt closes paid as the run means it, never refused for
// a sum another page left.
TEST_F(TestReceiptPagesTest, RunsCloseTheirOwnReceiptsWhateverAnotherPageLeftOnTheDriver)
{
    // The test page is opened in the whole program's window, so every page reached later shares
    // one driver.
    ASSERT_NE(showInWholeProgram<TfmTestReceipt>(), nullptr);
    struct Leftover {
        const char* name;
        std::function<void()> leave; // another page's operation, as the user makes it
    };
    const Leftover leftovers[] = {
        {"a receipt paid \"Безнал.\" 100 on \"Операции ФН\"",
         [this] {
             TfmFNOperation* p = show<TfmFNOperation>();
             typeInto(p->edtSumm1, QStringLiteral("0"));
             typeInto(p->edtSumm2, QStringLiteral("100"));
             clickOn(p->btnOpenCheck);
             clickOn(p->btnFNOperation);
             clickOn(p->btnFNCloseCheckEx);
             ASSERT_EQ(panel().toStdString(), panelText(0).toStdString());
             EXPECT_EQ(paidText(lastDocument().payments), "2: 100");
         }},
        {"a correction with \"Сумма по чеку нал\" 100 and a VAT sum",
         [this] {
             device([](emu::EmulatedDevice& d) {
                 // A correction needs an open session, so one is opened here when the register has
                 // none.
                 if (!d.session.isOpen()) {
                     ASSERT_TRUE(d.session.open().ok());
                 }
             });
             TfmFNOperation2* p = show<TfmFNOperation2>();
             typeInto(p->edtSumm1, QStringLiteral("100"));
             typeInto(p->edtSumm2, QStringLiteral("100"));
             typeInto(p->edtSumm7, QStringLiteral("16,67"));
             clickOn(p->btnFNBeginCorrectionReceipt);
             clickOn(p->btnFNBuildCorrectionReceipt2);
             ASSERT_EQ(panel().toStdString(), panelText(0).toStdString());
         }},
        {"a receipt paid with sums 2 to 4 on \"Регистрация (устаревш.)\"",
         [this] {
             TfmReceipt* p = show<TfmReceipt>();
             const char* const sums[4] = {"0", "30", "30", "40"};
             for (size_t i = 0; i < 4; ++i)
                 typeInto(p->edtSumm[i], QString::fromLatin1(sums[i]));
             typeInto(p->edtDiscountOnCheck, QStringLiteral("0"));
             clickOn(p->btnSale);
             clickOn(p->btnCloseCheck);
             ASSERT_EQ(panel().toStdString(), panelText(0).toStdString());
             EXPECT_EQ(paidText(lastDocument().payments), "2: 30, 3: 30, 4: 40");
         }},
        {"a discount of 150 % the register refused on \"Регистрация (устаревш.)\"",
         [this] {
             TfmReceipt* p = show<TfmReceipt>();
             const char* const sums[4] = {"100", "0", "0", "0"};
             for (size_t i = 0; i < 4; ++i)
                 typeInto(p->edtSumm[i], QString::fromLatin1(sums[i]));
             typeInto(p->edtDiscountOnCheck, QStringLiteral("150"));
             clickOn(p->btnSale);
             clickOn(p->btnCloseCheck);
             // The 150 % discount is refused with (114), and the sale's receipt stays open for the
             // run that follows.
             ASSERT_TRUE(panel().startsWith(QStringLiteral("(114) "))) << panel().toStdString();
             ASSERT_TRUE(receiptOpen()) << "the sale's receipt stays open";
         }},
    };

    struct Run {
        const char* name;
        std::function<void()> start; // the run's page shown and its button clicked
        size_t lines;                // of the receipt the run closes
        const char* paid;
    };
    // Two runs, each with the lines and payment its receipt must have: the test receipt has three
    // sales paid nothing, the generator one item of 100 in cash.
    const Run runs[] = {
        {"\"Тестовый чек\": three sales of 0.01 x 0.001, nothing paid",
         [this] { clickOn(show<TfmTestReceipt>()->btnTestReceipt); }, 3, ""},
        {"\"Тестовые чеки\": one item of 100 paid in cash",
         [this] {
             TfmTestMultiReceipt* p = show<TfmTestMultiReceipt>();
             p->seedSource = [] { return 20240315u; };
             clickOn(p->btnStart);
         },
         1, "1: 100"},
    };
    for (const Run& run : runs) {
        for (const Leftover& leftover : leftovers) {
            SCOPED_TRACE(std::string(run.name) + " after " + leftover.name);
            leftover.leave();
            // An ASSERT inside a lambda leaves only the lambda, so a fatal failure in the leftover
            // is checked here to end the test.
            if (HasFatalFailure())
                return;
            EmulatorControl::clearJournal();
            // Each run must close a receipt of its own lines and payments without error, whatever
            // the leftover, and leave nothing open.
            run.start();
            EXPECT_EQ(panel().toStdString(), panelText(0).toStdString());
            EXPECT_FALSE(receiptOpen());
            const emu::FiscalDocument receipt = lastDocument();
            EXPECT_EQ(receipt.type, emu::doctype::kReceipt);
            EXPECT_EQ(receipt.lines.size(), run.lines);
            EXPECT_EQ(paidText(receipt.payments), run.paid);
        }
    }
}

} // namespace
