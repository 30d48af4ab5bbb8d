#include "tester/pages/service/fmu_dump.h"

#include "common/dialogs.h"
#include "common/lang_utils.h"
#include "tester/page_form.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace fmuDump {

void SaveDumpAs(QWidget* parent, const QByteArray& dump)
{
    const QString name = dialogs::current().saveFileName(parent, {QString(), QString(), kAllFiles, QString()});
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
    Grid->horizontalHeader()->setMinimumSectionSize(20);
    Grid->setColumnWidth(0, 60);
    for (int column = 1; column <= fmuDump::kBytesPerRow; ++column)
        Grid->setColumnWidth(column, 20);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.buttonRow([&] {
        btnSave = f.button("btnSave", "Сохранить", QStringLiteral("Сохранить"), &T::btnSaveClick);
        btnCompare =
            f.button("btnCompare", "Сравнить с эталоном", QStringLiteral("Сравнить с эталоном"), &T::btnCompareClick);
    });
    resize(500, 400);
}

const QByteArray& TfmDump::Dump() const { return model_->dump(); }

void TfmDump::btnSaveClick() { fmuDump::SaveDumpAs(this, Dump()); }

void TfmDump::btnCompareClick()
{
    const QString name = dialogs::current().openFileName(
        this, {GetRes("Выбрать эталонный файл"), QString(), fmuDump::kAllFiles, QString()});
    if (name.isEmpty())
        return;
    dialogs::information(fmuDump::CompareWithFile(Dump(), name), this);
}

void ShowDumpDlg(QWidget* owner, const QByteArray& dump, const TDeviceRec& device)
{
    TfmDump dialog(owner, dump, device);
    dialog.exec();
}
