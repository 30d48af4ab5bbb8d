/*
 * Shows a byte dump in a dialog as a read-only table and lets it be saved or compared with a
 * reference file. DumpTableModel holds the dump and supplies the rows. The constructor sizes the
 * offset column and the kBytesPerRow byte columns from the grid's font, fixes the row height, and
 * makes the dialog just wide enough for all the columns and the scroll bar. Save and Compare both
 * use the dump held by the model, read through Dump(). ShowDumpDlg builds the dialog on the stack
 * and runs it with dialogs::exec.
 */
#include "tester/pages/service/fmu_dump.h"

#include "common/dialogs.h"
#include "common/lang_utils.h"
#include "tester/page_form.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace fmuDump {

void SaveDumpAs(QWidget* parent, const QByteArray& dump)
{
    const QString name =
        dialogs::current().saveFileName(parent, {QString(), QString(), dialogs::kAllFilesFilter, QString()});
    // Nothing is written when no file name comes back.
    if (!name.isEmpty())
        fmuReadDump::SaveDump(name, dump);
}

} // namespace fmuDump

TfmDump::TfmDump(QWidget* parent, const QByteArray& dump, const TDeviceRec& device)
    : QDialog(parent), TBaseForm(this), FDevice(device)
{
    using T = TfmDump;
    PageForm f(this, "fmDump", GetRes("Дамп"), Texts::Resource);
    model_ = new fmuDump::DumpTableModel(dump, this);
    Grid = f.widget("Grid", new QTableView(this), {}, 1);
    Grid->setModel(model_);
    Grid->verticalHeader()->hide();
    // The offset 60 pixels and each byte 20 wide, or as wide as their texts need in the grid's font.
    const QFontMetrics metrics(Grid->font());
    // Example: with a focus-frame margin of 2, the margin is 2*2+4 = 8; if "WW" measures 14
    // pixels, each byte column is max(20, 22) = 22.
    const int margin = 2 * Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 4;
    const int byteWidth = std::max(20, metrics.horizontalAdvance(QStringLiteral("WW")) + margin);
    // byteWidth is never below 20, so the minimum section size is always 20.
    Grid->horizontalHeader()->setMinimumSectionSize(std::min(20, byteWidth));
    // The offset column is as wide as seven digits plus the margin, and never narrower than 60.
    Grid->setColumnWidth(0, std::max(60, metrics.horizontalAdvance(QStringLiteral("0000000")) + margin));
    for (int column = 1; column <= fmuDump::kBytesPerRow; ++column)
        Grid->setColumnWidth(column, byteWidth);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height, four pixels taller than a line of the grid's font.
    Grid->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.buttonRow([&] {
        btnSave = f.button("btnSave", "Сохранить", QStringLiteral("Сохранить"), &T::btnSaveClick);
        btnCompare =
            f.button("btnCompare", "Сравнить с эталоном", QStringLiteral("Сравнить с эталоном"), &T::btnCompareClick);
    });
    // Wide enough for the offset and the sixteen bytes beside the vertical scroll bar.
    int gridWidth = 2 * Grid->frameWidth() + Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid);
    // Column 0 is the offset and columns 1 to kBytesPerRow are the bytes; their widths are all
    // added to the frame and the scroll bar.
    for (int column = 0; column <= fmuDump::kBytesPerRow; ++column)
        gridWidth += Grid->columnWidth(column);
    Grid->setMinimumWidth(gridWidth);
    // The dialog is 24 pixels wider than the grid's minimum width and starts 400 high.
    resize(gridWidth + 24, 400);
}

const QByteArray& TfmDump::Dump() const { return model_->dump(); }

void TfmDump::btnSaveClick() { fmuDump::SaveDumpAs(this, Dump()); }

void TfmDump::btnCompareClick()
{
    const QString name = dialogs::current().openFileName(
        this, {GetRes("Выбрать эталонный файл"), QString(), dialogs::kAllFilesFilter, QString()});
    if (name.isEmpty())
        return;
    // The text that CompareWithFile returns is shown in an information box.
    dialogs::information(fmuDump::CompareWithFile(Dump(), name), this);
}

void ShowDumpDlg(QWidget* owner, const QByteArray& dump, const TDeviceRec& device)
{
    TfmDump dialog(owner, dump, device);
    dialogs::exec(dialog);
}
