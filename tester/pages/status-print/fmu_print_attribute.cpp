#include "tester/pages/status-print/fmu_print_attribute.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/status-print/text_printing.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

TfmPrintAttribute::TfmPrintAttribute(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintAttribute;
    PageForm f(this, "fmPrintAttribute", "Реквизиты", Texts::Resource);
    // The inputs and the buttons above the value, which takes the rest of the page.
    f.form([&] { seAttributeNumber = f.spin("seAttributeNumber", "Номер реквизита, 0..255:", 1); });
    f.buttonRow([&] {
        btnPrintAttribute =
            f.button("btnPrintAttribute", "Печать реквизита", "PrintAttribute", &T::btnPrintAttributeClick);
        btnPrintAttributes = f.button("btnPrintAttributes", "Печать реквизитов", {}, &T::btnPrintAttributesClick);
    });
    f.label("lblAttribute", "Значение реквизита:");
    memAttribute = f.listing("memAttribute", ScrollBars::Vertical);
    // The value to print: an editable memo.
    memAttribute->setReadOnly(false);
    memAttribute->setPlainText(QStringLiteral("test1"));
}

void TfmPrintAttribute::btnPrintAttributeClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setAttributeNumber(seAttributeNumber->value());
    d.setAttributeValue(fmuPrintAttribute::AttributeValue(memoText(memAttribute)));
    d.PrintAttribute();
}

// The 256 calls take seconds: the window lives meanwhile; only its closing ends the run.
void TfmPrintAttribute::btnPrintAttributesClick()
{
    run_.run([this] { fmuPrintAttribute::PrintAllAttributes(Driver(), [this] { run_.step(); }); });
}
