// The register pages against the emulated register: one register by number, the money and
// extended money listings, the operation listing with its 16-bit pairs, the end of the range
// (code 51), failed reads, the stop button and the synchronisation with the storage's counters.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "platform/emulator/area_registers.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/service/fmu_cash_totalizer.h"
#include "tester/pages/service/fmu_totalizers.h"
#include "tester/pages/service/fmu_work_totalizer.h"
#include "tester/pages/status-print/fmu_receipt.h"
#include "tester/pages/status-print/fmu_reports.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <map>

namespace {

using emu::EmulatorControl;
using emu::RegistersState;
using kelvane::Currency;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

const QString kRule = QStringLiteral(" ") + QString(54, QLatin1Char('-'));

// Builds the final memo line a listing writes when a read fails, from the numeric code and the
// emulator's own description of it, for comparison with memo.last().
QString errorLine(int32_t code)
{
    return QStringLiteral("<Прервано в результате ошибки: %1 %2>").arg(code).arg(emu::codes::describe(code));
}
// Shorthand for the emulated device's register state, so each device() setup can seed operation,
// money and extended money values directly.
RegistersState& regs(emu::EmulatedDevice& d) { return d.state<RegistersState>(); }

// Register numbers written before each call of the method, in order.
QList<int> numbersOf(Method m)
{
    QList<int> out;
    // Walks the emulator's journal in call order and keeps only entries for m; dereferencing
    // written() assumes every such call had RegisterNumber written, and std::get throws if the
    // stored alternative is not int32_t.
    for (const auto& e : EmulatorControl::journal())
        if (e.method == m)
            out << std::get<int32_t>(*e.written(Prop::RegisterNumber));
    return out;
}

// Each helper opens its page through the fixture's open<T>(): single() is the one-register page,
// cash() the money listings and work() the operation listing.
class RegisterPagesTest : public PageTest {
protected:
    TfmTotalizers* single() { return open<TfmTotalizers>(); }
    TfmCashTotalizer* cash() { return open<TfmCashTotalizer>(); }
    TfmWorkTotalizer* work() { return open<TfmWorkTotalizer>(); }
};

// ---- One register ----

TEST_F(RegisterPagesTest, SingleRegisterReadsEachKindByNumber)
{
    // The extended register is stored at its offset from kExFirst in cashEx, so register 4231 sits
    // at index 4231 - kExFirst.
    device([](emu::EmulatedDevice& d) {
        regs(d).operations[152] = 1234;
        regs(d).cash[241] = Currency::fromRaw(1234567);
        regs(d).cashEx[4231 - RegistersState::kExFirst] = Currency::fromRaw(50000);
    });
    // A pointer to a button member lets one loop click a different button on the same page. The
    // expected contents show the scale: raw 1234567 reads as 123,46 and raw 50000 as 5,00, so raw
    // money carries four decimals rounded to two, while operation count 1234 prints as 1234,00.
    struct Case {
        const char* name;
        QPushButton* TfmTotalizers::*button;
        int number;
        Method method;
        QString regName, content;
    } cases[] = {
        {"operation", &TfmTotalizers::btnGetOperationReg, 152, Method::GetOperationReg, "Номер документа", "1234,00"},
        {"cash", &TfmTotalizers::btnGetCashReg, 241, Method::GetCashReg, "Наличность в кассе", "123,46"},
        {"extended", &TfmTotalizers::btnGetCashRegEx, 4231, Method::GetCashRegEx, "Расширенный регистр 4231", "5,00"},
    };
    auto* page = single();
    // The number spin box starts at 0, and the name edit is read only.
    EXPECT_EQ(page->seRegisterNumber->value(), 0);
    EXPECT_TRUE(page->edtRegName->isReadOnly());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal is cleared for each case, so calledMethods() must hold exactly this button's
        // one call; ASSERT ends the case if anything else was called.
        EmulatorControl::clearJournal();
        page->seRegisterNumber->setValue(c.number);
        (page->*c.button)->click();
        ASSERT_EQ(EmulatorControl::calledMethods(), QStringList{kelvane::info(c.method).name});
        EXPECT_EQ(numbersOf(c.method), QList<int>{c.number});
        EXPECT_EQ(page->edtRegName->text(), c.regName);
        EXPECT_EQ(page->edtRegContent->text(), c.content);
        // panelText(0) is the success code shown on the status panel.
        EXPECT_EQ(panel(), panelText(0));
    }
}

TEST_F(RegisterPagesTest, SingleRegisterFailureClearsBothEdits)
{
    auto* page = single();
    page->seRegisterNumber->setValue(5);
    page->btnGetCashReg->click();
    // A good read first fills both edits, so their emptiness afterwards proves the failure cleared
    // them.
    ASSERT_FALSE(page->edtRegName->text().isEmpty());
    // Out of range for money registers, and a forced failure of the extended read.
    page->seRegisterNumber->setValue(300);
    page->btnGetCashReg->click();
    EXPECT_TRUE(page->edtRegName->text().isEmpty());
    EXPECT_TRUE(page->edtRegContent->text().isEmpty());
    EXPECT_EQ(panel(), panelText(51));

    page->seRegisterNumber->setValue(5);
    page->btnGetOperationReg->click();
    ASSERT_FALSE(page->edtRegContent->text().isEmpty());
    // forceResult makes the extended read return 115 whatever the number, and 4100 lies inside the
    // extended range listed from 4096.
    EmulatorControl::forceResult(Method::GetCashRegEx, 115);
    page->seRegisterNumber->setValue(4100);
    page->btnGetCashRegEx->click();
    EXPECT_TRUE(page->edtRegName->text().isEmpty());
    EXPECT_TRUE(page->edtRegContent->text().isEmpty());
    EXPECT_EQ(panel(), panelText(115));
    // Neither failure shows a message box: the code goes to the panel only, and every control
    // stays enabled.
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(allEnabled(page));
}

// ---- Money listings ----

TEST_F(RegisterPagesTest, ListingMemosAreReadOnlyCourierWithoutWrap)
{
    // Both listing pages share these checks: a read-only memo in fixed-width Courier New without
    // wrapping, so padded columns line up, and a stop button that starts disabled.
    auto check = [](QPlainTextEdit* memo, QPushButton* stop) {
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->font().family(), QStringLiteral("Courier New"));
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(stop->text(), QStringLiteral("Прервать"));
        EXPECT_FALSE(stop->isEnabled());
    };
    {
        SCOPED_TRACE("money");
        auto* page = cash();
        check(page->Memo, page->btnStop);
    }
    {
        SCOPED_TRACE("operation");
        auto* page = work();
        check(page->Memo, page->btnStop);
    }
}

TEST_F(RegisterPagesTest, MoneyListingWritesHeadingAndEveryRegister)
{
    device([](emu::EmulatedDevice& d) { regs(d).cash[241] = Currency::fromRaw(1234567); });
    auto* page = cash();
    EXPECT_FALSE(page->btnStop->isEnabled());
    page->btnReadAll->click();
    const QStringList memo = lines(page->Memo);
    // Three heading lines (blank, title, rule) then one line for each register 0..255.
    ASSERT_EQ(memo.size(), 3 + 256);
    EXPECT_EQ(memo[0], "");
    EXPECT_EQ(memo[1], " ДЕНЕЖНЫЕ РЕГИСТРЫ:");
    EXPECT_EQ(memo[2], kRule);
    // Line layout: a space, the number right-aligned in 3 characters, a dot, the name padded to
    // 56, " : ", then the value; unseeded registers read 0,00.
    EXPECT_EQ(memo[3], "   0." + QStringLiteral("Накопление продаж в 1 отдел").leftJustified(56) + " : 0,00");
    EXPECT_EQ(memo[3 + 241], " 241." + QStringLiteral("Наличность в кассе").leftJustified(56) + " : 123,46");
    EXPECT_EQ(memo.last(), " 255." + QStringLiteral("Денежный регистр 255").leftJustified(56) + " : 0,00");
    QList<int> expected;
    for (int n = 0; n <= 255; ++n)
        expected << n;
    // Every money register is read exactly once, in ascending order.
    EXPECT_EQ(numbersOf(Method::GetCashReg), expected);
    EXPECT_EQ(panel(), panelText(0));
    // After the listing the cursor is back at position 0, so the memo shows its top, and the page
    // is no longer running.
    EXPECT_EQ(page->Memo->textCursor().position(), 0);
    EXPECT_FALSE(page->btnStop->isEnabled());
    EXPECT_TRUE(page->btnReadAll->isEnabled());
    EXPECT_FALSE(page->running());
}

TEST_F(RegisterPagesTest, ExtendedListingShowsCountsAsWholeNumbers)
{
    device([](emu::EmulatedDevice& d) {
        auto& st = regs(d);
        // 4228 is in the count table, so 17 prints as "17"; 4231 is not, so the same value prints
        // as money "17,00".
        st.cashEx[4228 - RegistersState::kExFirst] = Currency::fromUnits(17);
        st.cashEx[4231 - RegistersState::kExFirst] = Currency::fromUnits(17);
        // Count register 4361 holds 2.5 and prints "3", so halves round away from zero; 4522 is
        // money, so raw -12345 prints "-1,23".
        st.cashEx[4361 - RegistersState::kExFirst] = Currency::fromRaw(25000); // 2.5 rounds away from zero
        st.cashEx[4522 - RegistersState::kExFirst] = Currency::fromRaw(-12345);
    });
    auto* page = cash();
    page->btnReadExCashReg->click();
    const QStringList memo = lines(page->Memo);
    // Registers 4096 to 4522 inclusive: 4522 - 4096 + 1 = 427 lines after the heading.
    ASSERT_EQ(memo.size(), 3 + 427);
    EXPECT_EQ(memo[1], " ДЕНЕЖНЫЕ РЕГИСТРЫ (К):");
    // Maps a register number to its memo index: 4096 sits at index 3, right after the heading.
    auto line = [&](int n) { return memo[3 + n - 4096]; };
    auto expect = [](int n, const QString& value) {
        // Extended lines use " %1." with no width padding, since every extended number has four
        // digits.
        return QStringLiteral(" %1.").arg(n) + QStringLiteral("Расширенный регистр %1").arg(n).leftJustified(56) +
               " : " + value;
    };
    EXPECT_EQ(line(4228), expect(4228, "17"));
    EXPECT_EQ(line(4231), expect(4231, "17,00"));
    EXPECT_EQ(line(4361), expect(4361, "3"));
    EXPECT_EQ(line(4522), expect(4522, "-1,23"));
    EXPECT_EQ(numbersOf(Method::GetCashRegEx).first(), 4096);
    EXPECT_EQ(numbersOf(Method::GetCashRegEx).last(), 4522);
    EXPECT_EQ(panel(), panelText(0));
}

// One receipt sold on the receipt page, then the extended listing read as the technician reads
// it: the session's sales total is money, the count of its receipts a whole number, and no count
// passes for money.
TEST_F(RegisterPagesTest, AReceiptsCountIsListedAsACountAndItsTotalAsMoney)
{
    // A sale at 12,5 paid with 50 in the first payment field; both steps must end with code 0
    // before the listing is read.
    auto* receipt = open<TfmReceipt>();
    receipt->edtPrice->setText(QStringLiteral("12,5"));
    receipt->btnSale->click();
    ASSERT_EQ(panel(), panelText(0));
    receipt->edtSumm[0]->setText(QStringLiteral("50"));
    receipt->btnCloseCheck->click();
    ASSERT_EQ(panel(), panelText(0));

    auto* page = cash();
    page->btnReadExCashReg->click();
    const QStringList memo = lines(page->Memo);
    ASSERT_EQ(memo.size(), 3 + 427);
    // Every register that holds something, with the value as the page shows it.
    std::map<int, QString> held;
    for (int n = 4096; n <= 4522; ++n) {
        // The value is the text after the last " : "; zeros in money form "0,00" and count form
        // "0" both count as empty.
        const QString value = memo[3 + n - 4096].section(QStringLiteral(" : "), -1);
        if (value != QStringLiteral("0,00") && value != QStringLiteral("0"))
            held[n] = value;
    }
    // Only the sales total 4096 as money (12,50) and the receipt count 4230 as a whole number (1)
    // hold anything.
    EXPECT_EQ(held, (std::map<int, QString>{{4096, "12,50"}, {4230, "1"}}));
    EXPECT_TRUE(fmuCashTotalizer::IsCountRegister(4230));
    EXPECT_FALSE(fmuCashTotalizer::IsCountRegister(4096));
}

// Two shifts, a sale and a cash in in each, sold on the receipt page and closed between with
// "Закрыть смену" on the reports page: the registers of the shift start from zero with it, while
// the cash in the drawer and the document number run on; the X report and the department report
// speak of the current shift alone.
TEST_F(RegisterPagesTest, ShiftRegistersStartFromZeroWithTheShift)
{
    // Each shift sells at price, pays exactly that in cash, then cashes in the second amount; an
    // ASSERT inside the lambda returns only from the lambda, so the test itself carries on after a
    // failure.
    const auto shift = [this](const QString& price, const QString& cashIn) {
        auto* receipt = open<TfmReceipt>();
        receipt->edtPrice->setText(price);
        receipt->btnSale->click();
        ASSERT_EQ(panel(), panelText(0));
        receipt->edtSumm[0]->setText(price);
        receipt->btnCloseCheck->click();
        ASSERT_EQ(panel(), panelText(0));
        receipt->edtSumm[0]->setText(cashIn);
        receipt->btnCashInCome->click();
        ASSERT_EQ(panel(), panelText(0));
    };
    shift(QStringLiteral("100"), QStringLiteral("20"));
    auto* reports = open<TfmReports>();
    // The report with cleaning closes the first shift between the two calls of shift().
    reports->btnPrintReportWithCleaning->click();
    ASSERT_EQ(panel(), panelText(0));
    shift(QStringLiteral("300"), QStringLiteral("50"));
    int32_t documents = 0;
    // The device's last document number, read after both shifts, is what register 152 must show.
    device([&documents](emu::EmulatedDevice& d) { documents = d.documentCounter.last(); });
    ASSERT_GT(documents, 5) << "the documents of both shifts";

    // Shift registers 0, 64 and 242 hold only the second shift (300,00 and 50,00), while drawer
    // cash 241 sums both: 100 + 20 + 300 + 50 = 470,00; the counts show 1,00.
    struct Case {
        QPushButton* TfmTotalizers::*button;
        int number;
        QString name, content;
    } const cases[] = {
        {&TfmTotalizers::btnGetCashReg, 0, "Накопление продаж в 1 отдел", "300,00"},
        {&TfmTotalizers::btnGetCashReg, 64, "Оплата продаж наличными", "300,00"},
        {&TfmTotalizers::btnGetCashReg, 242, "Внесения за смену", "50,00"},
        {&TfmTotalizers::btnGetCashReg, 241, "Наличность в кассе", "470,00"},
        {&TfmTotalizers::btnGetOperationReg, 0, "Количество продаж в 1 отдел", "1,00"},
        {&TfmTotalizers::btnGetOperationReg, 64, "Количество чеков продаж", "1,00"},
        {&TfmTotalizers::btnGetOperationReg, 153, "Количество внесений", "1,00"},
        {&TfmTotalizers::btnGetOperationReg, 152, "Номер документа", QStringLiteral("%1,00").arg(documents)},
    };
    auto* page = single();
    for (const Case& c : cases) {
        // Text is compared as std::string so that mismatches print readably in gtest output.
        SCOPED_TRACE(c.name.toStdString());
        page->seRegisterNumber->setValue(c.number);
        (page->*c.button)->click();
        EXPECT_EQ(page->edtRegName->text().toStdString(), c.name.toStdString());
        EXPECT_EQ(page->edtRegContent->text().toStdString(), c.content.toStdString());
    }

    reports = open<TfmReports>();
    // Paper is cleared so only the X report and the department report are searched.
    EmulatorControl::clearPaper();
    reports->btnPrintReportWithoutCleaning->click();
    reports->btnPrintDepartmentReport->click();
    const QStringList paper = EmulatorControl::paperLines();
    for (const char* line : {"ПРОДАЖА: 300,00", "НАЛИЧНОСТЬ В КАССЕ: 470,00", "ОТДЕЛ 1: 300,00", "ИТОГ: 300,00"})
        EXPECT_TRUE(paper.contains(QString::fromUtf8(line))) << line << "\n" << paper.join('\n').toStdString();
}

TEST_F(RegisterPagesTest, CountTableMembership)
{
    // Each member is checked beside non-members next to it, for example 4228 to 4230 inside with
    // 4227 and 4231 outside.
    for (int n : {4228, 4229, 4230, 4243, 4293, 4306, 4346, 4355, 4361})
        EXPECT_TRUE(fmuCashTotalizer::IsCountRegister(n)) << n;
    for (int n : {4096, 4227, 4231, 4244, 4294, 4347, 4360, 4362, 4522})
        EXPECT_FALSE(fmuCashTotalizer::IsCountRegister(n)) << n;
}

TEST_F(RegisterPagesTest, FailedReadEndsEitherMoneyListingWithTheErrorLine)
{
    struct Case {
        const char* name;
        Method method;
        QPushButton* TfmCashTotalizer::*button;
        int failAt;
    } cases[] = {
        {"money", Method::GetCashReg, &TfmCashTotalizer::btnReadAll, 10},
        {"extended", Method::GetCashRegEx, &TfmCashTotalizer::btnReadExCashReg, 4100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = cash();
        const int failAt = c.failAt;
        // The script replaces the emulated read: at failAt it returns 115, and at every other
        // number runDefault() gives the normal result.
        EmulatorControl::script(c.method, [failAt](emu::CallContext& ctx) {
            return ctx.getInt(Prop::RegisterNumber) == failAt ? 115 : ctx.runDefault();
        });
        (page->*c.button)->click();
        const QStringList memo = lines(page->Memo);
        const int first = c.method == Method::GetCashReg ? 0 : 4096;
        // The heading, one line per register from first up to failAt - 1, then the error line; for
        // money failing at 10 that is 3 + 10 + 1 = 14.
        ASSERT_EQ(memo.size(), 3 + (failAt - first) + 1);
        // The line before the error belongs to failAt - 1, so the failed register writes no line
        // of its own.
        EXPECT_TRUE(memo[memo.size() - 2].startsWith(QStringLiteral(" %1.").arg(failAt - 1, 3)));
        EXPECT_EQ(memo.last(), errorLine(115));
        EXPECT_EQ(panel(), panelText(115));
        EXPECT_EQ(dialogs_.messageCount(), 0);
        EXPECT_FALSE(page->btnStop->isEnabled());
        EXPECT_TRUE(page->btnReadAll->isEnabled());
        // The script is removed so the next case reads normally.
        EmulatorControl::clearScript(c.method);
    }
}

TEST_F(RegisterPagesTest, StopEndsMoneyListingAfterTheLastRegisterWritten)
{
    auto* page = cash();
    window_->show();
    bool stopEnabled = false, othersDisabled = false;
    // Inside the read of register 5 the test records the button states, tries a second start and
    // queues a click on stop.
    EmulatorControl::script(Method::GetCashReg, [&](emu::CallContext& ctx) {
        const int32_t code = ctx.runDefault();
        if (ctx.getInt(Prop::RegisterNumber) == 5) {
            stopEnabled = page->btnStop->isEnabled();
            othersDisabled = !page->btnReadAll->isEnabled() && !page->btnReadFNCounters->isEnabled();
            // A second start during the listing does nothing.
            page->btnReadExCashRegClick();
            testsupport::queueClick(page->btnStop);
        }
        return code;
    });
    page->btnReadAll->click();
    EXPECT_TRUE(stopEnabled);
    EXPECT_TRUE(othersDisabled);
    const QStringList memo = lines(page->Memo);
    // Heading, registers 0..5 (six lines), then the user-abort line; exactly six reads were made.
    ASSERT_EQ(memo.size(), 3 + 6 + 1);
    EXPECT_TRUE(memo[memo.size() - 2].startsWith("   5."));
    EXPECT_EQ(memo.last(), "<Прервано пользователем>");
    EXPECT_EQ(numbersOf(Method::GetCashReg).size(), 6);
    EXPECT_TRUE(numbersOf(Method::GetCashRegEx).isEmpty());
    EXPECT_FALSE(page->btnStop->isEnabled());
    EXPECT_TRUE(page->btnReadAll->isEnabled());

    // The next listing starts with the flag cleared.
    EmulatorControl::clearScript(Method::GetCashReg);
    // A full second listing of 256 lines shows the stop request did not carry over.
    page->btnReadAll->click();
    EXPECT_EQ(lines(page->Memo).size(), 3 + 256);
}

TEST_F(RegisterPagesTest, SynchronisationWithStorageCounters)
{
    auto* page = cash();
    // A line added beforehand must survive, since the synchronisation writes nothing to the memo.
    memoAdd(page->Memo, "kept");
    page->btnReadFNCounters->click();
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList{"FNCountersSync"});
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(lines(page->Memo), QStringList{"kept"});

    // A failed synchronisation reaches the panel only, with no message box, and leaves its button
    // enabled.
    EmulatorControl::forceResult(Method::FNCountersSync, 115);
    page->btnReadFNCounters->click();
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(page->btnReadFNCounters->isEnabled());
}

// ---- Operation listing ----

TEST_F(RegisterPagesTest, OperationListingGoldenLinesAndPairTotal)
{
    // 186 is paired with 185: its line adds the total (2 << 16) | 5 = 131072 + 5 = 131077.
    device([](emu::EmulatedDevice& d) {
        regs(d).operations[152] = 77;
        regs(d).operations[185] = 5;
        regs(d).operations[186] = 2;
    });
    auto* page = work();
    page->btnReadAll->click();
    const QStringList memo = lines(page->Memo);
    ASSERT_EQ(memo.size(), 3 + 256);
    EXPECT_EQ(memo.mid(0, 3), (QStringList{"", " ОПЕРАЦИОННЫЕ РЕГИСТРЫ:", kRule}));
    // Operation lines pad names to 50 rather than 56 and print whole numbers with no decimals.
    EXPECT_EQ(memo[3], "   0." + QStringLiteral("Количество продаж в 1 отдел").leftJustified(50) + " : 0");
    EXPECT_EQ(memo[3 + 152], " 152." + QStringLiteral("Номер документа").leftJustified(50) + " : 77");
    EXPECT_EQ(memo[3 + 185], " 185." + QStringLiteral("Операционный регистр 185").leftJustified(50) + " : 5");
    EXPECT_EQ(memo[3 + 186],
              " 186." + QStringLiteral("Операционный регистр 186").leftJustified(50) + " : 2 (Total: 131077)");
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(page->Memo->textCursor().position(), 0);
    EXPECT_FALSE(page->btnStop->isEnabled());
    EXPECT_TRUE(page->btnReadAll->isEnabled());
}

TEST_F(RegisterPagesTest, OperationPairsDependOnFiscalStorage)
{
    struct Case {
        const char* name;
        bool fs;
        QList<int> paired; // registers with a total
    } cases[] = {
        {"with storage", true, {186, 197, 199}},
        {"without storage", false, {186, 196, 198}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool fs = c.fs;
        // Registers 185..199 each hold their own number, and only the fiscal storage flag differs
        // between the cases.
        device([fs](emu::EmulatedDevice& d) {
            d.fsPresent = fs;
            for (int n = 185; n <= 199; ++n)
                regs(d).operations[size_t(n)] = n;
        });
        auto* page = work();
        page->btnReadAll->click();
        const QStringList memo = lines(page->Memo);
        ASSERT_EQ(memo.size(), 3 + 256);
        for (int n = 185; n <= 199; ++n) {
            SCOPED_TRACE(n);
            if (c.paired.contains(n))
                EXPECT_TRUE(memo[3 + n].endsWith(QStringLiteral(" : %1 (Total: %2)").arg(n).arg((n << 16) | (n - 1))));
            else
                EXPECT_TRUE(memo[3 + n].endsWith(QStringLiteral(" : %1").arg(n)));
        }
        // The device's capability is asked anew before each register's line.
        EXPECT_EQ(EmulatorControl::calledMethods().count("ReadModelParamValue"), 256);
    }
}

TEST_F(RegisterPagesTest, PairTotalUsesLowWordsAsSigned32Bits)
{
    // The first argument gives the low 16 bits and the second the high 16: (5, 2) is 2 * 65536 + 5
    // = 131077.
    EXPECT_EQ(fmuWorkTotalizer::PairTotal(5, 2), 131077);
    // Bits above 16 are dropped from each argument: 0x1FFFF keeps 0xFFFF and 0x30001 keeps 0x0001,
    // giving 0x0001FFFF.
    EXPECT_EQ(fmuWorkTotalizer::PairTotal(0x1FFFF, 0x30001), 0x1FFFF);
    // A high word of 0xFFFF sets the sign bit, so the result is negative as int32_t.
    EXPECT_EQ(fmuWorkTotalizer::PairTotal(0, 0xFFFF), int32_t(0xFFFF0000u));
    EXPECT_EQ(fmuWorkTotalizer::PairTotal(-1, -1), -1);
}

TEST_F(RegisterPagesTest, OperationListingEnds)
{
    // Code 51 ends the listing with no extra line, even at register 0 where only the heading
    // remains; code 115 appends the error line.
    struct Case {
        const char* name;
        int failAt;
        int32_t code;
        QString last; // empty: ends quietly
    } cases[] = {
        {"end of range", 150, 51, {}},
        {"device error", 150, 115, errorLine(115)},
        {"end of range at the first register", 0, 51, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* page = work();
        const int failAt = c.failAt;
        const int32_t code = c.code;
        EmulatorControl::script(Method::GetOperationReg, [failAt, code](emu::CallContext& ctx) {
            return ctx.getInt(Prop::RegisterNumber) == failAt ? code : ctx.runDefault();
        });
        page->btnReadAll->click();
        const QStringList memo = lines(page->Memo);
        // The heading, the registers before failAt, plus the error line only for a real error; the
        // failing register is still read, so there are failAt + 1 reads.
        ASSERT_EQ(memo.size(), 3 + failAt + (c.last.isEmpty() ? 0 : 1));
        if (c.last.isEmpty()) {
            if (failAt > 0) {
                EXPECT_TRUE(memo.last().startsWith(QStringLiteral(" %1.").arg(failAt - 1, 3)));
            }
        } else {
            EXPECT_EQ(memo.last(), c.last);
        }
        EXPECT_EQ(numbersOf(Method::GetOperationReg).size(), failAt + 1);
        // The panel shows the ending code, 51 included.
        EXPECT_EQ(panel(), panelText(code));
        EXPECT_EQ(dialogs_.messageCount(), 0);
        EXPECT_TRUE(page->btnReadAll->isEnabled());
        EXPECT_FALSE(page->btnStop->isEnabled());
        EmulatorControl::clearScript(Method::GetOperationReg);
    }
}

TEST_F(RegisterPagesTest, ModelWithFewerOperationRegistersEndsQuietly)
{
    // The emulated model has only 150 operation registers, so the listing stops after 149 without
    // an error line.
    device([](emu::EmulatedDevice& d) { regs(d).operationCount = 150; });
    auto* page = work();
    page->btnReadAll->click();
    const QStringList memo = lines(page->Memo);
    ASSERT_EQ(memo.size(), 3 + 150);
    EXPECT_TRUE(memo.last().startsWith(" 149."));
}

TEST_F(RegisterPagesTest, CapabilityFailureEndsOperationListingSilently)
{
    auto* page = work();
    // A failed capability read stops the listing before register 0's line; the memo gets
    // SilentAbort's text as its one extra line, and the panel shows 115.
    EmulatorControl::forceResult(Method::ReadModelParamValue, 115);
    page->btnReadAll->click();
    const QStringList memo = lines(page->Memo);
    ASSERT_EQ(memo.size(), 3 + 1);
    EXPECT_EQ(memo.last(), QString::fromUtf8(SilentAbort().what()));
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(RegisterPagesTest, AnotherPagesOperationDuringTheOperationListingLeavesItsLinesWhole)
{
    // A button of another page pressed while the listing processes messages reads another
    // register: the line of the register listed still shows its own name and contents.
    device([](emu::EmulatedDevice& d) {
        regs(d).operations[7] = 3;
        regs(d).operations[200] = 9;
    });
    auto* page = work();
    page->btnReadAll->click();
    const QStringList whole = lines(page->Memo);
    // After the read of register 7, another driver call reads register 200; *queued becomes true
    // once that call has run.
    const auto queued = otherOperationAfter(
        Method::GetOperationReg, [](emu::CallContext& ctx) { return ctx.getInt(Prop::RegisterNumber) == 7; },
        [] {
            TDriver& d = Driver();
            d.setRegisterNumber(200);
            d.GetOperationReg();
        });
    page->btnReadAll->click();
    EXPECT_TRUE(*queued);
    EXPECT_EQ(lines(page->Memo), whole);
}

TEST_F(RegisterPagesTest, StopEndsOperationListing)
{
    auto* page = work();
    window_->show();
    // Stop is queued during the read of register 3, so lines for 0..3 are written before the
    // user-abort line.
    EmulatorControl::script(Method::GetOperationReg, [&](emu::CallContext& ctx) {
        const int32_t code = ctx.runDefault();
        if (ctx.getInt(Prop::RegisterNumber) == 3)
            testsupport::queueClick(page->btnStop);
        return code;
    });
    page->btnReadAll->click();
    const QStringList memo = lines(page->Memo);
    ASSERT_EQ(memo.size(), 3 + 4 + 1);
    EXPECT_TRUE(memo[memo.size() - 2].startsWith("   3."));
    EXPECT_EQ(memo.last(), "<Прервано пользователем>");
    EXPECT_FALSE(page->btnStop->isEnabled());
}

} // namespace
