#pragma once
// The emulated component's own table editor (its ShowTablesDlg): the register's tables in a list,
// the fields of one row of the chosen table with their names, values and bounds, the values
// editable within their bounds. Only the system administrator's password may change the tables;
// with another password the editor shows them read-only. OK writes the changed cells to the
// register, Cancel drops them.

#include "common/kelvane_types.h"
#include "platform/emulator/device_tables.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

class QLabel;
class QListWidget;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace emu {

class CallContext;

class TablesDialog : public QDialog {
    Q_OBJECT
public:
    using CellKey = std::tuple<int, int, int>; // table, row, field

    TablesDialog(std::vector<DeviceTable> tables, bool editable, QWidget* parent = nullptr);

    // The table shown (its index in the list) and its row (from 1).
    void selectTable(int index);
    void selectRow(int row);
    int tableIndex() const;
    // The value column of a field (from 1) of the row shown.
    QTableWidgetItem* valueItem(int field) const;
    // Types a value into a field of the row shown, as the user's edit does: false, with the
    // value kept and the bounds named in the status line, when it is outside the field's bounds.
    bool editValue(int field, const QString& text);
    // The cells changed so far, with their new values.
    const std::map<CellKey, kelvane::DriverVariant>& changes() const { return changes_; }
    bool editable() const { return editable_; }

    QListWidget* lbTables = nullptr;
    QSpinBox* seRow = nullptr;
    QTableWidget* grdFields = nullptr;
    QLabel* lblStatus = nullptr;

    enum Column { kFieldColumn, kNameColumn, kValueColumn, kBoundsColumn, kColumnCount };

private:
    void showRow();
    void valueChanged(QTableWidgetItem* item);
    const kelvane::DriverVariant& current(int field) const;

    std::vector<DeviceTable> tables_;
    bool editable_;
    std::map<CellKey, kelvane::DriverVariant> changes_;
    bool filling_ = false;
};

// Runs the editor: true when the user accepted it. The default shows the dialog modally; tests
// install their own, which may drive the dialog and answer (an empty function restores the
// default). Returns the runner it replaces (empty for the default).
using TablesDialogRunner = std::function<bool(TablesDialog& dialog)>;
TablesDialogRunner setTablesDialogRunner(TablesDialogRunner runner);

// A runner for the life of a scope.
class ScopedTablesDialogRunner {
public:
    explicit ScopedTablesDialogRunner(TablesDialogRunner runner) : previous_(setTablesDialogRunner(std::move(runner)))
    {
    }
    ~ScopedTablesDialogRunner() { setTablesDialogRunner(std::move(previous_)); }
    ScopedTablesDialogRunner(const ScopedTablesDialogRunner&) = delete;
    ScopedTablesDialogRunner& operator=(const ScopedTablesDialogRunner&) = delete;

private:
    TablesDialogRunner previous_;
};

// The handler of ShowTablesDlg: the owner window must be given; the accepted changes go to the
// register.
int32_t showTablesDialog(CallContext& ctx);

} // namespace emu
