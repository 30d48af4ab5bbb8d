/*
 * Builds the "КТ" page, which sends the product code of the next item to the driver. A
 * marking-type list drives a hint label and a GTIN edit, and the GTIN edit is enabled only for GS1
 * Data Matrix. cbMarkingTypeChange keeps these in step, and it runs from the constructor, on each
 * show and on each list change. The send button joins the memo's lines into one code and sets the
 * driver's marking type. It then sets either the serial number with its GTIN or the barcode as hex
 * or text, and calls FNSendItemCodeData.
 */
#include "tester/pages/fiscal-storage/fmu_fn_ktn.h"

#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/base_form.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/fiscal-storage/gs1_parser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fmuFNKTN {

// Codes outside the switch give an empty string, so the hint label is cleared rather than left
// showing the previous type's text.
QString DataInfo(int markingType)
{
    switch (markingType) {
    case 0: return R("Массив информации шк товара. Длина до 30 байт");
    case kCodeTypeDataMatrix: return R("Серийный номер (и GTIN)");
    case kCodeTypeEan8: return R("Код товара в кодировке EAN-8 в формате ASCII. 8 цифр");
    case kCodeTypeEan13: return R("Код товара в кодировке EAN-13 в формате ASCII. 13 цифр");
    case kCodeTypeItf14: return R("Код товара в кодировке ITF-14 в формате ASCII. 14 цифр");
    case kCodeTypeFur: return R("Код мехового изделия. 20 символов (СС-ЦЦЦЦЦЦ-СССССССССС)");
    case 50452: return R("Код EGAIS 2.0 в кодировке ASCII. 23 символа (с 9 по 31 из 68)");
    case 50462: return R("Код EGAIS 3.0 в кодировке ASCII. Первые 14 символов из 150");
    default: return {};
    }
}

} // namespace fmuFNKTN

TfmFNKTN::TfmFNKTN(QWidget* parent) : TPage(parent)
{
    using T = TfmFNKTN;
    PageForm f(this, "fmFNKTN", "КТ");
    f.form([&] { cbMarkingType = f.combo("cbMarkingType", "Тип маркировки:", QStringList{}, -1); });
    lblDataInfo = f.label("lblDataInfo", QString());
    // The button above the code's text, which takes the free room of the page.
    f.buttonRow([&] {
        btnFNSendItemCodeData = f.button("btnFNSendItemCodeData", "Передать КТ", QStringLiteral("FNSendItemCodeData"),
                                         &T::btnFNSendItemCodeDataClick);
    });
    f.label("lblBarcode", "Код товара");
    memBarcode = f.listing("memBarcode", ScrollBars::Vertical);
    memBarcode->setReadOnly(false);
    f.row([&] {
        rbASCII = f.radio("rbASCII", "Интерпретировать как ASCII");
        rbHEX = f.radio("rbHEX", "Интерпретировать как HEX");
        f.stretch();
    });
    rbASCII->setChecked(true);
    f.form([&] { edtGTIN = f.edit("edtGTIN", "GTIN:"); });
    // The list's codes are the values passed on as the marking type; entry 0 is the unrecognised
    // code, and the types without a named constant are written as bare numbers.
    FillCodeList(cbMarkingType, {{0, R("Нераспознанный код (0)")},
                                 {kCodeTypeEan8, R("Код EAN-8, UPC-E (17672)")},
                                 {kCodeTypeEan13, R("Код EAN-13, UPC-A (17677)")},
                                 {kCodeTypeItf14, R("Код ITF-14 (18702)")},
                                 {kCodeTypeDataMatrix, R("Код GS1 Data Matrix (17485)")},
                                 {kCodeTypeFur, R("Код мехового изделия (21062)")},
                                 {50452, R("Код EGAIS 2.0 PDF14 (50452)")},
                                 {50462, R("Код EGAIS 3.0 Data Matrix (50462)")}});
    f.onChange(cbMarkingType, &T::cbMarkingTypeChange);
    // Run once here so the GTIN edit and the hint match the selection before the page is first
    // shown.
    cbMarkingTypeChange();
}

void TfmFNKTN::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    // Repeated on each show, inside runGuarded, so the GTIN edit and hint follow the current
    // selection.
    runGuarded([this] { cbMarkingTypeChange(); });
}

void TfmFNKTN::GTINEnable(bool value) { edtGTIN->setEnabled(value); }

void TfmFNKTN::cbMarkingTypeChange()
{
    // Index -1 (no item selected) leaves the hint and GTIN edit as they are.
    if (cbMarkingType->currentIndex() < 0)
        return;
    const int code = ItemCode(cbMarkingType);
    GTINEnable(code == kCodeTypeDataMatrix);
    lblDataInfo->setText(fmuFNKTN::DataInfo(code));
}

void TfmFNKTN::btnFNSendItemCodeDataClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    QString text = memBarcode->toPlainText();
    // CR LF pairs go before lone LFs, so a memo typed over several lines is sent as one code, e.g.
    // "0104\r\n6000" becomes "01046000".
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\n'));
    d.setMarkingType(ItemCode(cbMarkingType));
    // The type is read back from the driver after being set, and only Data Matrix takes the
    // serial-number-and-GTIN path.
    if (d.MarkingType() == kCodeTypeDataMatrix) {
        // For Data Matrix in hex mode the hex text is first turned into bytes and then into a
        // string for the serial number; the other types hand the hex text to setBarcodeHex as it
        // stands.
        d.setSerialNumber(rbHEX->isChecked() ? bytesToText(HexToBytes(text)) : text);
        d.setGTIN(edtGTIN->text());
    } else if (rbHEX->isChecked()) {
        d.setBarcodeHex(text);
    } else {
        d.setBarCode(text);
    }
    d.FNSendItemCodeData();
}
