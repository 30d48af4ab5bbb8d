// The component's own table editor.
#include "platform/emulator/tables_dialog.h"

#include "common/dialogs.h"
#include "common/guarded.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace emu {

using kelvane::DriverVariant;
using kelvane::Prop;

namespace {

// The operator number whose password makes the dialog editable.
constexpr int kSysAdminOperator = 30;

// Process-wide runner; while it is empty, showTablesDialog shows the dialog modally instead.
Guarded<TablesDialogRunner>& runner()
{
    static Guarded<TablesDialogRunner> slot;
    return slot;
}

} // namespace

TablesDialog::TablesDialog(std::vector<DeviceTable> tables, bool editable, QWidget* parent)
    : QDialog(parent), tables_(std::move(tables)), editable_(editable)
{
    setObjectName(QStringLiteral("fmTables"));
    setWindowTitle(QStringLiteral("Таблицы"));
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;

    lbTables = new QListWidget(this);
    lbTables->setObjectName(QStringLiteral("lbTables"));
    // Items follow the order of tables_, so a list row is an index into tables_.
    for (const DeviceTable& t : tables_)
        lbTables->addItem(QStringLiteral("%1. %2").arg(t.number).arg(t.name));
    // Widens the list to its longest entry plus both frame edges and a margin.
    lbTables->setMinimumWidth(lbTables->sizeHintForColumn(0) + 2 * lbTables->frameWidth() + 20);
    body->addWidget(lbTables);

    auto* right = new QVBoxLayout;
    auto* rowLine = new QHBoxLayout;
    auto* lblRow = new QLabel(QStringLiteral("Ряд:"), this);
    seRow = new QSpinBox(this);
    seRow->setObjectName(QStringLiteral("seRow"));
    lblRow->setBuddy(seRow);
    rowLine->addWidget(lblRow);
    rowLine->addWidget(seRow);
    rowLine->addStretch(1);
    right->addLayout(rowLine);

    grdFields = new QTableWidget(0, kColumnCount, this);
    grdFields->setObjectName(QStringLiteral("grdFields"));
    grdFields->setHorizontalHeaderLabels({QStringLiteral("Поле"), QStringLiteral("Наименование"),
                                          QStringLiteral("Значение"), QStringLiteral("Диапазон")});
    grdFields->verticalHeader()->hide();
    grdFields->setSelectionMode(QAbstractItemView::SingleSelection);
    grdFields->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    grdFields->horizontalHeader()->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
    grdFields->setMinimumWidth(560);
    right->addWidget(grdFields, 1);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    right->addWidget(lblStatus);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    root->addWidget(buttons);
    resize(900, 520);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A new list row rebuilds the grid through selectTable, which blocks the spin box so the grid
    // is filled once.
    connect(lbTables, &QListWidget::currentRowChanged, this, [this](int index) { selectTable(index); });
    connect(seRow, &QSpinBox::valueChanged, this, [this] { showRow(); });
    connect(grdFields, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { valueChanged(item); });
    // Selecting the first table here fills the grid before the dialog is shown; with no tables the
    // grid stays empty.
    if (!tables_.empty())
        lbTables->setCurrentRow(0);
    if (!editable_)
        lblStatus->setText(QStringLiteral("Таблицы изменяются только с паролем системного администратора"));
}

void TablesDialog::selectTable(int index)
{
    // Indices out of range are ignored, including -1 when the list has no current row.
    if (index < 0 || index >= int(tables_.size()))
        return;
    // When called directly, moves the list without re-emitting currentRowChanged, which would call
    // selectTable again.
    if (lbTables->currentRow() != index) {
        const QSignalBlocker block(lbTables);
        lbTables->setCurrentRow(index);
    }
    const QSignalBlocker block(seRow);
    // A table with 0 rows still gets the range 1..1, which keeps the spin box valid; 5 rows give
    // 1..5.
    seRow->setRange(1, std::max(1, tables_[size_t(index)].rows));
    seRow->setValue(1);
    showRow();
}

void TablesDialog::selectRow(int row)
{
    // QSpinBox clamps the row to the range set by selectTable; an unchanged value emits nothing
    // and leaves the grid as it is.
    seRow->setValue(row); // showRow follows
}

int TablesDialog::tableIndex() const { return lbTables->currentRow(); }

const DriverVariant& TablesDialog::current(int field) const
{
    const DeviceTable& t = tables_[size_t(tableIndex())];
    const int row = seRow->value();
    // A pending edit in changes_ wins over the stored value; rows and fields count from 1, so row
    // 2, field 3 reads values[1][2].
    if (auto it = changes_.find({t.number, row, field}); it != changes_.end())
        return it->second;
    return t.values[size_t(row - 1)][size_t(field - 1)];
}

void TablesDialog::showRow()
{
    const int index = tableIndex();
    if (index < 0)
        return;
    const DeviceTable& t = tables_[size_t(index)];
    // While this is set, valueChanged ignores itemChanged signals, so building the grid is not
    // taken as the user's edits.
    filling_ = true;
    // A table without rows shows no fields, so current() never indexes an empty value list.
    grdFields->setRowCount(t.rows > 0 ? int(t.fields.size()) : 0);
    for (int f = 1; f <= grdFields->rowCount(); ++f) {
        const TableField& def = t.fields[size_t(f - 1)];
        const auto fixed = [](const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            return item;
        };
        grdFields->setItem(f - 1, kFieldColumn, fixed(QString::number(f)));
        grdFields->setItem(f - 1, kNameColumn, fixed(def.name));
        auto* value = new QTableWidgetItem(tableValueText(def, current(f)));
        // Only the value column can be edited, and only when the dialog was opened editable.
        value->setFlags(editable_ ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                  : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdFields->setItem(f - 1, kValueColumn, value);
        grdFields->setItem(f - 1, kBoundsColumn, fixed(tableFieldBounds(def)));
    }
    grdFields->resizeColumnToContents(kFieldColumn);
    grdFields->resizeColumnToContents(kBoundsColumn);
    filling_ = false;
}

QTableWidgetItem* TablesDialog::valueItem(int field) const { return grdFields->item(field - 1, kValueColumn); }

bool TablesDialog::editValue(int field, const QString& text)
{
    QTableWidgetItem* item = valueItem(field);
    // A field with no item or with a read-only value cell is refused without touching changes_.
    if (!item || !(item->flags() & Qt::ItemIsEditable))
        return false;
    // The bounds are checked before setText, because valueChanged may replace the text with the
    // previous value.
    const bool inBounds = tableValueFromText(tables_[size_t(tableIndex())].fields[size_t(field - 1)], text).has_value();
    item->setText(text); // valueChanged keeps it or puts the value back
    return inBounds;
}

void TablesDialog::valueChanged(QTableWidgetItem* item)
{
    // Skips signals raised while filling, edits outside the value column, and edits made with no
    // table selected.
    if (filling_ || item->column() != kValueColumn || tableIndex() < 0)
        return;
    const DeviceTable& t = tables_[size_t(tableIndex())];
    const int field = item->row() + 1;
    const TableField& def = t.fields[size_t(field - 1)];
    const std::optional<DriverVariant> value = tableValueFromText(def, item->text());
    // Set around the setText calls below, so each of them does not re-enter valueChanged.
    filling_ = true;
    if (!value) {
        lblStatus->setText(QStringLiteral("Поле %1: значение вне диапазона %2").arg(field).arg(tableFieldBounds(def)));
        // A rejected value shows the previous one again: the pending change if there is one, else
        // the stored value.
        item->setText(tableValueText(def, current(field)));
    } else {
        // Keyed by table number rather than list index, so a later edit of the same cell replaces
        // the earlier one.
        changes_[{t.number, seRow->value(), field}] = *value;
        item->setText(tableValueText(def, *value)); // as the register keeps it
        lblStatus->clear();
    }
    filling_ = false;
}

// Returns the replaced runner so ScopedTablesDialogRunner can put it back.
TablesDialogRunner setTablesDialogRunner(TablesDialogRunner next) { return runner().exchange(std::move(next)); }

int32_t showTablesDialog(CallContext& ctx)
{
    // With no owner window the call fails with kBadParameter before any dialog is built.
    if (ctx.getInt(Prop::ParentWnd) == 0)
        return ctx.fail(codes::kBadParameter, QStringLiteral("Не задано окно-владелец"));
    // The dialog is editable only when the caller's operator number equals kSysAdminOperator;
    // otherwise it is read-only.
    TablesDialog dialog(deviceTables(ctx.device()), ctx.operatorNumber == kSysAdminOperator,
                        QApplication::activeWindow());
    // Kept in a local, so a runner installed while the dialog runs does not affect this call.
    const TablesDialogRunner run = runner().get();
    const bool accepted = run ? run(dialog) : dialogs::exec(dialog) == QDialog::Accepted;
    // Changes are written only when the dialog is accepted and a device is attached; otherwise
    // they are dropped.
    if (accepted && ctx.hasDevice())
        for (const auto& [key, value] : dialog.changes())
            setTableCell(ctx.device(), std::get<0>(key), std::get<1>(key), std::get<2>(key), value);
    // Cancel also returns kOk; only the missing owner window gives an error here.
    return codes::kOk;
}

} // namespace emu
