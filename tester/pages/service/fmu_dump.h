#pragma once
// TfmDump ("Дамп"): the modal viewer of a device dump, a grid of 16 bytes per row under their
// offset; the dump saved again, or compared with a reference file.

#include "tester/base_form.h"
#include "tester/pages/service/dump_reader.h"

#include <QByteArray>
#include <QDialog>

class QPushButton;
class QTableView;
class QWidget;

namespace fmuDump {

// The save dialog of a dump (all files, overwrite asked), then the bytes written; nothing when
// cancelled. The page and the viewer save alike.
void SaveDumpAs(QWidget* parent, const QByteArray& dump);

} // namespace fmuDump

class TfmDump : public QDialog, public TBaseForm {
    Q_OBJECT
public:
    TfmDump(QWidget* parent, const QByteArray& dump, const TDeviceRec& device);

    void btnSaveClick();
    void btnCompareClick();

    const QByteArray& Dump() const;
    const TDeviceRec& Device() const { return FDevice; }

    QTableView* Grid = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCompare = nullptr;

private:
    fmuDump::DumpTableModel* model_ = nullptr;
    TDeviceRec FDevice;
};

// The viewer over the owner, shown modally with the dump and the device it was read of.
void ShowDumpDlg(QWidget* owner, const QByteArray& dump, const TDeviceRec& device);
