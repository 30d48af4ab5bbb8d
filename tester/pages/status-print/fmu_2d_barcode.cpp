/*
 * Builds the two-dimensional barcode page and runs its three driver operations: loading an opened
 * file into the device, printing the loaded data, and loading and printing a typed string. The
 * constructor lays out the form, fills cbBarcodeType from m_symbologies with each symbology's code
 * as item data, and ties the combo's change to SetParams so the five parameter labels follow the
 * chosen symbology. Both print buttons send the settings through SetBarcodeParams before their
 * print call and then call cutPaper, which cuts only when chbCutPaper is ticked. FData holds the
 * opened file's bytes between btnOpenFileClick and btnLoadBlockDataClick.
 */
#include "tester/pages/status-print/fmu_2d_barcode.h"

#include "driver/busy_retry.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/status-print/barcode_printing.h"
#include "tester/pages/status-print/picture_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace fmu2DBarcode;

// m_symbologies is filled in the initialiser list, so it is ready when the body adds the combo
// items and calls SetParams(0).
Tfm2DBarcode::Tfm2DBarcode(QWidget* parent) : TPage(parent), m_symbologies(Symbologies())
{
    using T = Tfm2DBarcode;
    PageForm f(this, "fm2DBarcode", "2D штрихкод", Texts::Resource);
    // Starting values of the five parameter spin boxes in order: Parameter 3 starts at 6,
    // Parameter 5 at 2, the others at 0.
    const std::array<int, 5> defaults{0, 0, 6, 0, 2};
    f.group("Параметры", [&] {
        f.row([&] {
            f.column(
                [&] {
                    f.form([&] {
                        // Created empty with no current item; it is filled from m_symbologies once
                        // the form is built.
                        cbBarcodeType = f.combo("cbBarcodeType", "Тип штрихкода:", QStringList(), -1);
                        seBarcodeDataLength = f.spin("seBarcodeDataLength", "Длина данных:", 0, 0, kMaxDataLength);
                        seStartBlockNumber = f.spin("seStartBlockNumber", "Начальный блок:", 0, 0, 255);
                        cbBarcodeAlignment =
                            f.combo("cbBarcodeAlignment", "Выравнивание:", {"по центру", "влево", "вправо"}, 0);
                    });
                    chbCutPaper = f.check("chbCutPaper", "Выполнять отрезку");
                    chkDelayedPrint = f.check("chkDelayedPrint", "Отложенная печать");
                    f.stretch();
                },
                1);
            f.form(
                [&] {
                    for (int i = 0; i < 5; ++i) {
                        const QString n = QString::number(i + 1);
                        seBarcodeParameter[size_t(i)] =
                            f.spin(QStringLiteral("seBarcodeParameter") + n, QStringLiteral("Параметр %1:").arg(n),
                                   defaults[size_t(i)], 0, 255);
                    }
                    f.stretch();
                },
                1);
        });
    });
    f.row([&] {
        f.group("Печать штрихкода из файла", [&] {
            f.row([&] {
                btnOpenFile = f.button("btnOpenFile", "Открыть файл", {}, &T::btnOpenFileClick);
                edtStatus = f.edit("edtStatus", {}, R("Файл не открыт"), {.readOnly = true});
            });
            f.buttonRow([&] {
                btnLoadData = f.button("btnLoadData", "Загрузить данные", "LoadBlockData", &T::btnLoadBlockDataClick);
                btnPrint2DBarcode =
                    f.button("btnPrint2DBarcode", "Распечатать ШК", "Print2DBarcode", &T::btnPrint2DBarcodeClick);
            });
        });
        f.group("Печать штрихкода из строки", [&] {
            f.form([&] { edtBarcode = f.edit("edtBarcode", "Штрихкод:"); });
            f.buttonRow([&] {
                btnLoadAndPrint =
                    f.button("btnLoadAndPrint", "Распечатать ШК", "LoadAndPrint2DBarcode", &T::btnLoadAndPrintClick);
            });
        });
    });
    f.stretch();
    // The labels are looked up by object name after the form exists; SetParams writes through each
    // of these pointers, so each name must match a child created above.
    for (size_t i = 0; i < lblBarcodeParameter.size(); ++i)
        lblBarcodeParameter[i] = findChild<QLabel*>(QStringLiteral("lblBarcodeParameter%1").arg(i + 1));
    // The item data is the symbology's code, and that code, not the item index, is what settings()
    // and the print button send as the barcode type.
    for (const Symbology& s : m_symbologies)
        cbBarcodeType->addItem(s.item, s.code);
    cbBarcodeType->setCurrentIndex(0);
    // Connected only after the items are added and index 0 is set, so filling the combo triggers
    // no change handler; SetParams(0) then sets the labels once.
    f.onChange(cbBarcodeType, &T::cbBarcodeTypeChange);
    SetParams(0);
}

void Tfm2DBarcode::SetParams(int index)
{
    // An empty combo (index -1), an index above 4 or one past the list leaves the labels as they
    // are; with five symbologies, index 5 returns here.
    if (index < 0 || index > 4 || size_t(index) >= m_symbologies.size())
        return;
    for (size_t i = 0; i < lblBarcodeParameter.size(); ++i)
        lblBarcodeParameter[i]->setText(m_symbologies[size_t(index)].captions[i]);
}

void Tfm2DBarcode::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    // The labels are set again on every show, from whatever item is current.
    SetParams(cbBarcodeType->currentIndex());
}

void Tfm2DBarcode::cbBarcodeTypeChange() { SetParams(cbBarcodeType->currentIndex()); }

Barcode2DSettings Tfm2DBarcode::settings() const
{
    Barcode2DSettings s;
    // The item data gives the symbology code; the alignment below is the item index, 0 centre, 1
    // left, 2 right.
    s.barcodeType = cbBarcodeType->currentData().toInt();
    s.startBlockNumber = seStartBlockNumber->value();
    for (size_t i = 0; i < seBarcodeParameter.size(); ++i)
        s.parameters[i] = seBarcodeParameter[i]->value();
    s.alignment = cbBarcodeAlignment->currentIndex();
    s.delayedPrint = chkDelayedPrint->isChecked();
    return s;
}

void Tfm2DBarcode::cutPaper()
{
    if (chbCutPaper->isChecked())
        barcodeSteps::CutPaper(Driver(), barcodeSteps::CutWaits::None, {});
}

void Tfm2DBarcode::btnOpenFileClick()
{
    const QString name = dialogs::openFileName(picturePages::ProgramFolderRequest(), this);
    if (name.isEmpty())
        return;
    // A file that cannot be read, or whose length the length field cannot take, is refused
    // with a message; the previous data stay.
    FData = ReadBarcodeFile(name);
    // The status field shows the byte count of FData as it now stands.
    edtStatus->setText(FileOpenedText(FData.size()));
}

void Tfm2DBarcode::btnLoadBlockDataClick()
{
    OperationScope scope(this);
    // The returned length goes into the length box and the start block goes back to 0, so the next
    // print sends the data just loaded.
    const int length = LoadBlockData(Driver(), FData);
    seStartBlockNumber->setValue(0);
    seBarcodeDataLength->setValue(length);
}

void Tfm2DBarcode::btnPrint2DBarcodeClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setBarcodeType(cbBarcodeType->currentData().toInt());
    d.setBarcodeDataLength(seBarcodeDataLength->value());
    SetBarcodeParams(d, settings());
    // Check ends the handler on a failed print, so the cut follows only a successful one.
    Check(d.Print2DBarcode());
    cutPaper();
}

void Tfm2DBarcode::btnLoadAndPrintClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setBarCode(edtBarcode->text());
    SetBarcodeParams(d, settings());
    // Its result is not looked at, but a barcode the printer refused (still at an earlier print)
    // is not followed by the cut as if it had printed: the run ends on that refusal.
    if (const int32_t code = d.LoadAndPrint2DBarcode(); busyretry::PrinterBusy(code))
        Check(code);
    cutPaper();
}
