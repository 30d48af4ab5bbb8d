// The goods and non-clearable sum pages against the emulated register: one goods item read,
// written (the price read with the comma of the regional settings, exactly), removed, and its
// money registers; the short, extended and read-all requests of the non-clearable sums with the
// exact total, the correction block and a failing type.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_non_clearable.h"
#include "platform/emulator/area_wares.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/service/fmu_non_clearable_summ.h"
#include "tester/pages/service/fmu_wares.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using Kind = testsupport::ScriptedDialogs::Kind;

// Returns a writable reference to the goods item stored under code in the device's goods area, so
// a test can set it before the page reads it.
emu::Ware& ware(emu::EmulatedDevice& d, int code) { return emu::wares(d).items[code]; }

class WaresPageTest : public PageTest {
protected:
    TfmWares* page() { return open<TfmWares>(); }
    // Copies the item out under withDevice, so the test can inspect it after the device access
    // ends; returns nullopt when the code holds no item.
    static std::optional<emu::Ware> stored(int code)
    {
        std::optional<emu::Ware> w;
        EmulatorControl::withDevice([&](emu::EmulatedDevice& d) {
            const auto& items = emu::wares(d).items;
            if (const auto it = items.find(code); it != items.end())
                w = it->second;
        });
        return w;
    }
};

TEST_F(WaresPageTest, ReadingAnItemFillsItsFields)
{
    device([](emu::EmulatedDevice& d) {
        // The raw value 1234500 is shown as 123,45, so one unit of the raw value is a
        // ten-thousandth of the currency. The department is 3, and the tax list {0, 3, 4, 0} maps
        // to the combo texts checked below.
        ware(d, 7) = emu::Ware{3, Currency::fromRaw(1234500), QStringLiteral("ЧАЙ"), {0, 3, 4, 0}, {}};
    });
    TfmWares* p = page();
    p->edtWareCode->setText(QStringLiteral("7"));
    p->btnReadWare->click();
    // The first journal entry is the read, and it writes the code from the edit.
    EXPECT_EQ(written(0, Prop::WareCode), DriverVariant(7));
    EXPECT_EQ(p->edtDepartment->text(), QStringLiteral("3"));
    EXPECT_EQ(p->edtPrice->text(), QStringLiteral("123,45"));
    EXPECT_EQ(p->edtStringForPrinting->text(), QStringLiteral("ЧАЙ"));
    // Tax 0 selects the "нет" entry, tax 3 selects "3 группа", and tax 4 selects index 4.
    EXPECT_EQ(p->cbTax1->currentText(), QStringLiteral("нет"));
    EXPECT_EQ(p->cbTax2->currentText(), QStringLiteral("3 группа"));
    EXPECT_EQ(p->cbTax3->currentIndex(), 4);

    // An unknown code leaves the fields.
    p->edtWareCode->setText(QStringLiteral("8"));
    // Code 8 was never stored: the read fails with the code shown as (114) on the panel, and the
    // fields keep the item 7 values.
    p->btnReadWare->click();
    EXPECT_EQ(p->edtStringForPrinting->text(), QStringLiteral("ЧАЙ"));
    EXPECT_TRUE(panel().startsWith(QStringLiteral("(114)")));
}

TEST_F(WaresPageTest, UpdateWritesTheFieldsAndTheExactPrice)
{
    TfmWares* p = page();
    p->edtWareCode->setText(QStringLiteral("12"));
    p->edtDepartment->setText(QStringLiteral("2"));
    // 1234567,89 must arrive exactly as raw 12345678900, with no rounding through floating point.
    p->edtPrice->setText(QStringLiteral("1234567,89"));
    p->edtStringForPrinting->setText(QStringLiteral("КОФЕ"));
    // Index 2 of the fourth tax combo is written as Tax4 2 and is stored as the last tax group.
    p->cbTax4->setCurrentIndex(2);
    p->btnUpdateWare->click();
    EXPECT_EQ(called(), QStringList{"UpdateWare"});
    EXPECT_EQ(written(0, Prop::Price), DriverVariant(Currency::fromRaw(12345678900)));
    EXPECT_EQ(written(0, Prop::Tax4), DriverVariant(2));
    EXPECT_EQ(panel(), panelText(0));
    const std::optional<emu::Ware> w = stored(12);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->name, QStringLiteral("КОФЕ"));
    EXPECT_EQ(w->department, 2);
    EXPECT_EQ(w->taxes, (std::array<int, 4>{0, 0, 0, 2}));

    // A price with the point where the regional settings have the comma: refused before any call.
    EmulatorControl::clearJournal();
    // A decimal point where the comma is expected fails validation in the page; the error box
    // appears and no driver call is made.
    p->edtPrice->setText(QStringLiteral("12.5"));
    p->btnUpdateWare->click();
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(dialogs_.texts(Kind::Error), QStringList{"Некорректное значение в поле \"Цена\""});
}

TEST_F(WaresPageTest, ATaxGroupTheListLacksSelectsNothingAndIsSentBackAsMinusOne)
{
    // Tax group 5 is not in the combo's list, so the read leaves the combo with no selection
    // (index -1).
    device([](emu::EmulatedDevice& d) { ware(d, 1).taxes = {5, 0, 0, 0}; });
    TfmWares* p = page();
    p->edtWareCode->setText(QStringLiteral("1"));
    p->btnReadWare->click();
    EXPECT_EQ(p->cbTax1->currentIndex(), -1);
    p->btnUpdateWare->click();
    // Entry 1 is UpdateWare, after the read. The -1 is sent as it is, and the register answers
    // with kInvalidValue.
    EXPECT_EQ(written(1, Prop::Tax1), DriverVariant(-1));
    EXPECT_EQ(panel(), panelText(emu::codes::kInvalidValue));
}

TEST_F(WaresPageTest, RemovedItemIsGone)
{
    TfmWares* p = page();
    p->edtWareCode->setText(QStringLiteral("2"));
    // Item 2 is removed successfully and is then absent from storage. A second removal fails with
    // the same (114) that an unknown code gives on reading.
    p->btnDeleteWare->click();
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_FALSE(stored(2));
    p->btnDeleteWare->click();
    EXPECT_TRUE(panel().startsWith(QStringLiteral("(114)")));
}

TEST_F(WaresPageTest, RegistersOfAnItemFollowItsSalesAndTheSession)
{
    TfmWares* p = page();
    p->edtWareCode->setText(QStringLiteral("1"));
    // Builds the ten memo lines the page prints for item 1. Only the receipt and session sales
    // registers vary; every purchase and return register stays 0,00.
    const auto registers = [](const QString& receiptSales, const QString& sessionSales) {
        return QStringList{"Запрос денежных регистров по коду товара: 1", "",
                           "Регистр продаж по данному товару в чеке: " + receiptSales,
                           "Регистр покупок по данному товару в чеке: 0,00",
                           "Регистр возврата продаж по данному товару в чеке: 0,00",
                           "Регистр возврата покупок по данному товару в чеке: 0,00",
                           "Регистр продаж по данному товару за смену: " + sessionSales,
                           "Регистр покупок по данному товару за смену: 0,00",
                           "Регистр возврата продаж по данному товару за смену: 0,00",
                           "Регистр возврата покупок по данному товару за смену: 0,00"};
    };
    EXPECT_EQ(press(p->btnGetWareBaseCashRegs, p->memOut), registers("0,00", "0,00")) << "nothing sold yet";

    // A receipt sells three loaves at 45,50 on the register.
    kelvane::Kelvane k;
    ASSERT_EQ(k.OpenSession(), 0);
    // Raw 455000 is 45,50, so three loaves come to 136,50, and that is the raw 1365000 paid in
    // Summ1 so the receipt closes.
    k.setPrice(Currency::fromRaw(455000));
    k.setQuantity(3.0);
    k.setDepartment(1);
    k.setStringForPrinting(QStringLiteral("ХЛЕБ ПШЕНИЧНЫЙ"));
    ASSERT_EQ(k.Sale(), 0);
    k.setSumm1(Currency::fromRaw(1365000));
    k.setStringForPrinting(QString());
    ASSERT_EQ(k.CloseCheck(), 0);
    // After the receipt closes, the item's receipt register and session register both hold 136,50.
    EXPECT_EQ(press(p->btnGetWareBaseCashRegs, p->memOut), registers("136,50", "136,50"));

    // The report with cleaning resets the session register to 0,00, while the receipt register
    // keeps 136,50.
    ASSERT_EQ(k.PrintReportWithCleaning(), 0);
    EXPECT_EQ(press(p->btnGetWareBaseCashRegs, p->memOut), registers("136,50", "0,00")) << "the session closed";
}

TEST_F(WaresPageTest, FailuresLeaveTheFields)
{
    TfmWares* p = page();
    p->edtWareCode->setText(QStringLiteral("1"));
    // A failing register request is expected to empty memOut.
    checkFailures(p, {{&TfmWares::btnGetWareBaseCashRegs, Method::GetWareBaseCashRegs}},
                  {.clearedMemo = &TfmWares::memOut});
    checkFailures(
        p,
        {{&TfmWares::btnReadWare, Method::ReadWare},
         {&TfmWares::btnUpdateWare, Method::UpdateWare},
         {&TfmWares::btnDeleteWare, Method::RemoveWare}},
        {.before = [](TfmWares* w, const auto&) { w->edtDepartment->setText(QStringLiteral("5")); },
         .after = [](TfmWares* w, const auto&) { EXPECT_EQ(w->edtDepartment->text(), QStringLiteral("5")); }});
}

// ---- Non-clearable sums ----

class NonClearableSummPageTest : public PageTest {
protected:
    TfmNonClearableSumm* page() { return open<TfmNonClearableSumm>(); }

    // Builds one block of the extended request. A header line is followed by Summ1 to Summ16, with
    // each name padded to six characters so Summ1 lines up with Summ10, and any missing value
    // shown as 0,00. A 25-dash rule and the total line end the block, making 19 lines.
    static QStringList block(const QString& word, const QStringList& values, const QString& total)
    {
        QStringList out = {QStringLiteral("Необн. суммы ") + word + QLatin1Char(':')};
        for (int i = 0; i < 16; ++i)
            out << QStringLiteral("Summ%1").arg(i + 1).leftJustified(6, QLatin1Char(' ')) + QStringLiteral(": ") +
                       values.value(i, QStringLiteral("0,00"));
        out << QString(25, QLatin1Char('-')) << QStringLiteral("Total : ") + total;
        return out;
    }
};

TEST_F(NonClearableSummPageTest, ShortAndExtendedRequestsFromTheStorage)
{
    // The archive's receipt of 123,45 (a sale) and its correction form of 10,00 (a return of sale)
    // add to what the storage held before.
    device([](emu::EmulatedDevice& d) {
        auto& st = emu::nonClearable(d);
        // Raw 100000 is 10,00 in the second sum of the sale type. Raw 5000000 is 500,00 in the
        // first sum of the third type, and sixteen sums of 0,01 make 0,16 in the second type.
        st.before[0][1] = Currency::fromRaw(100000);
        st.before[2][0] = Currency::fromRaw(5000000);
        for (Currency& c : st.before[1])
            c = Currency::fromRaw(100); // sixteen 0,01
        // Stored corrections: 1,00 for the sale type and 2,00 for the third type.
        st.correctionsBefore = {Currency::fromRaw(10000), {}, Currency::fromRaw(20000), {}};
    });
    TfmNonClearableSumm* p = page();
    // Sale: 123,45 from the archive plus the stored 10,00 gives 133,45. Return of sale is 16 ×
    // 0,01 = 0,16, and the third type is 500,00.
    EXPECT_EQ(press(p->btnFNGetNonClearableSumm, p->Memo),
              (QStringList{"Приход: 133,45", "Возврат прихода: 0,16", "Расход: 500,00", "Возврат расхода: 0,00"}));

    EXPECT_EQ(press(p->btnFNGetNonClearableSummEx, p->Memo),
              block(QStringLiteral("прихода"), {"123,45", "10,00"}, QStringLiteral("133,45")));
    // Combo index 0 sends check type 1, the sale type.
    EXPECT_EQ(written(1, Prop::CheckType), DriverVariant(1));

    // Index 1 gives the return-of-sale block, whose total is the sixteen stored cents.
    p->cbCheckType->setCurrentIndex(1);
    EXPECT_EQ(press(p->btnFNGetNonClearableSummEx, p->Memo).last(), QStringLiteral("Total : 0,16"));

    // Index 4 gives the correction block. The archive's 10,00 lands under return of sale, beside
    // the stored 1,00 and 2,00.
    p->cbCheckType->setCurrentIndex(4);
    EXPECT_EQ(
        press(p->btnFNGetNonClearableSummEx, p->Memo),
        (QStringList{"Необн. суммы коррекции:", "Коррекция прихода         : 1,00", "Коррекция возврата прихода: 10,00",
                     "Коррекция расхода         : 2,00", "Коррекция возврата расхода: 0,00"}));
}

TEST_F(NonClearableSummPageTest, ReadAllWritesFourBlocksOrStopsAtTheFailingType)
{
    TfmNonClearableSumm* p = page();
    const QString rule(25, QLatin1Char('-'));
    const QStringList all = press(p->btnReadAllNonClearableSumm, p->Memo);
    // Each of the four blocks is 19 lines plus one rule after it, which makes 20 lines per block.
    ASSERT_EQ(all.size(), 4 * 20);
    EXPECT_EQ(all.mid(0, 20),
              block(QStringLiteral("прихода"), {"123,45"}, QStringLiteral("123,45")) + QStringList{rule});
    EXPECT_EQ(all[20], QStringLiteral("Необн. суммы возврата прихода:"));
    EXPECT_EQ(all[40], QStringLiteral("Необн. суммы расхода:"));
    EXPECT_EQ(all[60], QStringLiteral("Необн. суммы возврата расхода:"));
    EXPECT_EQ(all.count(rule), 8) << "one in each block and one after it";
    // After the write, the memo cursor is back at the start.
    EXPECT_EQ(p->Memo->textCursor().position(), 0);

    EmulatorControl::script(Method::FNGetNonClearableSummEx, [](emu::CallContext& ctx) {
        // Type 3 fails, so reading stops after the first two blocks (40 lines), and the panel
        // shows the failure's code.
        return ctx.getInt(Prop::CheckType) == 3 ? emu::codes::kNotInThisMode : ctx.runDefault();
    });
    EXPECT_EQ(press(p->btnReadAllNonClearableSumm, p->Memo), all.mid(0, 40));
    EXPECT_EQ(panel(), panelText(emu::codes::kNotInThisMode));
}

TEST_F(NonClearableSummPageTest, FailuresEmptyTheMemo)
{
    // The read-all button is checked against a failing extended request because that is the call
    // it repeats for each type.
    checkFailures(page(),
                  {{&TfmNonClearableSumm::btnFNGetNonClearableSumm, Method::FNGetNonClearableSumm},
                   {&TfmNonClearableSumm::btnFNGetNonClearableSummEx, Method::FNGetNonClearableSummEx},
                   {&TfmNonClearableSumm::btnReadAllNonClearableSumm, Method::FNGetNonClearableSummEx}},
                  {.clearedMemo = &TfmNonClearableSumm::Memo});
}

TEST_F(NonClearableSummPageTest, TypeWords)
{
    // Type 1 to 5 have words; 0 and 6, outside that range, give an empty string.
    const QStringList words = {"", "прихода", "возврата прихода", "расхода", "возврата расхода", "коррекции", ""};
    for (int t = 0; t <= 6; ++t)
        EXPECT_EQ(fmuNonClearableSumm::CheckTypeToStr(t), words[t]) << t;
}

} // namespace
