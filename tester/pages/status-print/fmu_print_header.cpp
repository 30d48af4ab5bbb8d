/*
 * Builds the header page: the document title, the cliché, the trailer and the document end, each
 * sent inside an OperationScope. The title handler sets the number and the name, prints, and shows
 * OpenDocumentNumber only on a zero result. On any other result it clears the field, so an old
 * number is never left showing. The cliché, trailer and end handlers do not read their results.
 * The second title button is built but hidden.
 */
#include "tester/pages/status-print/fmu_print_header.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/status-print/text_printing.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TfmPrintHeader::TfmPrintHeader(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintHeader;
    PageForm f(this, "fmPrintHeader", "Клише", Texts::Resource);
    f.group("Заголовок документа", [&] {
        f.form([&] {
            edtDocumentName = f.edit("edtDocumentName", "Заголовок:", R("Заголовок документа"), {.maxLength = 4096});
            seDocumentNumber = f.spin("seDocumentNumber", "Номер документа:", 0);
            edtOpenDocumentNumber = f.edit("edtOpenDocumentNumber", "Сквозной номер:", {}, {.readOnly = true});
        });
        f.buttonRow([&] {
            btnPrintDocumentTitle = f.button("btnPrintDocumentTitle", "Печать заголовка", "PrintDocumentTitle",
                                             &T::btnPrintDocumentTitleClick);
            btnPrintDocumentTitle2 =
                f.button("btnPrintDocumentTitle2", "Печать заголовка 2", {}, &T::btnPrintDocumentTitle2Click);
        });
    });
    f.group("Клише и рекламный текст", [&] {
        f.buttonRow([&] {
            btnPrintCliche = f.button("btnPrintCliche", "Печать клише", "PrintCliche", &T::btnPrintClicheClick);
            btnPrintTrailer = f.button("btnPrintTrailer", "Печать рекламного текста", {}, &T::btnPrintTrailerClick);
        });
        f.buttonRow([&] {
            btnFinishDocument =
                f.button("btnFinishDocument", "Конец документа", "FinishDocument", &T::btnFinishDocumentClick);
            chkFinishDocumentMode = f.check("chkFinishDocumentMode", "С рекламным текстом");
        });
    });
    f.stretch();
    // While hidden, the "Печать заголовка 2" handler runs only when called directly.
    btnPrintDocumentTitle2->setVisible(false);
    chkFinishDocumentMode->setChecked(true);
}

void TfmPrintHeader::btnPrintDocumentTitleClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setDocumentNumber(seDocumentNumber->value());
    d.setDocumentName(edtDocumentName->text());
    // On a result of 0 the field shows the driver's number; on any other result it is cleared.
    if (d.PrintDocumentTitle() == 0)
        edtOpenDocumentNumber->setText(QString::number(d.OpenDocumentNumber()));
    else
        edtOpenDocumentNumber->clear();
}

void TfmPrintHeader::btnPrintDocumentTitle2Click()
{
    OperationScope scope(this);
    // The repeated prints are left to PrintTitleRepeatedly; nothing here shows their results.
    fmuPrintHeader::PrintTitleRepeatedly(Driver());
}

void TfmPrintHeader::btnPrintClicheClick()
{
    OperationScope scope(this);
    Driver().PrintCliche();
}

void TfmPrintHeader::btnPrintTrailerClick()
{
    OperationScope scope(this);
    Driver().PrintTrailer();
}

void TfmPrintHeader::btnFinishDocumentClick()
{
    OperationScope scope(this);
    // The mode is 1 when the trailer box is ticked (the default) and 0 otherwise.
    Driver().setFinishDocumentMode(chkFinishDocumentMode->isChecked() ? 1 : 0);
    Driver().FinishDocument();
}
