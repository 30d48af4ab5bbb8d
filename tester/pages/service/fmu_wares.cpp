/*
 * Builds the "Товары" page for one item of the goods database, addressed by the code field. Read
 * copies the driver's department, price, text and four tax groups into the inputs. Update sends
 * all of them back, Delete sends only the code, and the registers button lists eight money
 * registers for the code into the memo. Each click converts typed numbers with StrToInt or
 * StrToCurr first, so input that is not a number stops the click before the driver is touched.
 */
#include "tester/pages/service/fmu_wares.h"

#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

TfmWares::TfmWares(QWidget* parent) : TPage(parent)
{
    using T = TfmWares;
    PageForm f(this, "fmWares", "Товары", Texts::Resource);
    // The combo index is the tax group number exchanged with the driver: index 0 is "нет", indexes
    // 1 to 4 are the groups.
    const std::initializer_list<Text> taxes = {"нет", "1 группа", "2 группа", "3 группа", "4 группа"};
    f.row([&] {
        f.form(
            [&] {
                edtWareCode = f.edit("edtWareCode", "Код товара:", QStringLiteral("0"));
                // The price text may be up to 100 characters; StrToCurr converts it only on
                // Update.
                edtPrice = f.edit("edtPrice", "Цена:", QStringLiteral("0"), {.maxLength = 100});
                edtDepartment = f.edit("edtDepartment", "Отдел:", QStringLiteral("0"));
                cbTax1 = f.combo("cbTax1", "Налог 1:", taxes, 0);
                cbTax2 = f.combo("cbTax2", "Налог 2:", taxes, 0);
                cbTax3 = f.combo("cbTax3", "Налог 3:", taxes, 0);
                cbTax4 = f.combo("cbTax4", "Налог 4:", taxes, 0);
                edtStringForPrinting = f.edit("edtStringForPrinting", "Текст:");
            },
            1);
        f.buttonColumn([&] {
            btnReadWare = f.button("btnReadWare", "Считать товар из базы товаров", {}, &T::btnReadWareClick);
            btnUpdateWare = f.button("btnUpdateWare", "Обновить товар в базе товаров", {}, &T::btnUpdateWareClick);
            btnDeleteWare = f.button("btnDeleteWare", "Удалить товар", {}, &T::btnDeleteWareClick);
            btnGetWareBaseCashRegs =
                f.button("btnGetWareBaseCashRegs", "Прочитать регистры", {}, &T::btnGetWareBaseCashRegsClick);
        });
    });
    memOut = f.listing("memOut", ScrollBars::Both);
}

void TfmWares::btnReadWareClick()
{
    OperationScope scope(this);
    const int32_t code = StrToInt(edtWareCode);
    TDriver& d = Driver();
    d.setWareCode(code);
    // Unlike the register pages, a failed read leaves the inputs as they were.
    if (d.ReadWare() != 0)
        return;
    edtDepartment->setText(QString::number(d.Department()));
    edtPrice->setText(d.AmountToStr(d.Price()));
    edtStringForPrinting->setText(d.StringForPrinting());
    // A tax group the list lacks selects nothing.
    cbTax1->setCurrentIndex(d.Tax1() < cbTax1->count() ? d.Tax1() : -1);
    cbTax2->setCurrentIndex(d.Tax2() < cbTax2->count() ? d.Tax2() : -1);
    cbTax3->setCurrentIndex(d.Tax3() < cbTax3->count() ? d.Tax3() : -1);
    cbTax4->setCurrentIndex(d.Tax4() < cbTax4->count() ? d.Tax4() : -1);
}

void TfmWares::btnUpdateWareClick()
{
    OperationScope scope(this);
    // Every input converted before anything reaches the driver.
    const int32_t code = StrToInt(edtWareCode);
    const int32_t department = StrToInt(edtDepartment);
    const kelvane::Currency price = StrToCurr(edtPrice);
    TDriver& d = Driver();
    d.setWareCode(code);
    d.setDepartment(department);
    d.setPrice(price);
    d.setStringForPrinting(edtStringForPrinting->text());
    // The selected index goes back as the tax group, the reverse of the mapping in
    // btnReadWareClick.
    d.setTax1(cbTax1->currentIndex());
    d.setTax2(cbTax2->currentIndex());
    d.setTax3(cbTax3->currentIndex());
    d.setTax4(cbTax4->currentIndex());
    // The result is not inspected here; the page shows no answer of its own for Update or Delete.
    d.UpdateWare();
}

void TfmWares::btnDeleteWareClick()
{
    OperationScope scope(this);
    const int32_t code = StrToInt(edtWareCode);
    TDriver& d = Driver();
    d.setWareCode(code);
    d.RemoveWare();
}

void TfmWares::btnGetWareBaseCashRegsClick()
{
    OperationScope scope(this);
    // The memo is emptied before the read, so a failed read leaves it blank rather than showing
    // the previous item.
    memoClear(memOut);
    const int32_t code = StrToInt(edtWareCode);
    TDriver& d = Driver();
    d.setWareCode(code);
    if (d.GetWareBaseCashRegs() != 0)
        return;
    // Pairs each caption with the TDriver getter for that register, so a single loop writes all
    // eight lines.
    struct Register {
        const char* label;
        kelvane::Currency (TDriver::*value)();
    };
    // Order: the receipt registers, then the session registers; each group lists sales, buys, sale
    // returns and buy returns.
    static const std::array<Register, 8> registers = {{
        {"Регистр продаж по данному товару в чеке", &TDriver::RegSaleRec},
        {"Регистр покупок по данному товару в чеке", &TDriver::RegBuyRec},
        {"Регистр возврата продаж по данному товару в чеке", &TDriver::RegSaleReturnRec},
        {"Регистр возврата покупок по данному товару в чеке", &TDriver::RegBuyReturnRec},
        {"Регистр продаж по данному товару за смену", &TDriver::RegSaleSession},
        {"Регистр покупок по данному товару за смену", &TDriver::RegBuySession},
        {"Регистр возврата продаж по данному товару за смену", &TDriver::RegSaleReturnSession},
        {"Регистр возврата покупок по данному товару за смену", &TDriver::RegBuyReturnSession},
    }};
    memoAdd(memOut,
            R("Запрос денежных регистров по коду товара") + QStringLiteral(": ") + QString::number(d.WareCode()));
    memoAdd(memOut, QString());
    for (const Register& r : registers)
        memoAdd(memOut, R(r.label) + QStringLiteral(": ") + amountText((d.*r.value)()));
}
