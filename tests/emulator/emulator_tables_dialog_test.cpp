// The component's own table editor (ShowTablesDlg): it lists the register's tables, shows the
// fields of a row with their names, values and bounds, takes values within the bounds only, and
// writes the changed cells when accepted; only the system administrator may change them.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/tables_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>

using emu::EmulatorControl;
using emu::TablesDialog;
using kelvane::Kelvane;

namespace {

// Each test has its own scope and driver. The shown counter records how many times the runner was
// handed the editor.
class EmulatorTablesDialog : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // Opens the editor with the runner; the result code of ShowTablesDlg.
    int32_t show(const std::function<bool(TablesDialog&)>& runner)
    {
        emu::ScopedTablesDialogRunner scoped([&](TablesDialog& d) {
            ++shown;
            return runner(d);
        });
        k.setParentWnd(1);
        return k.ShowTablesDlg();
    }
    QString cell(int table, int row, int field)
    {
        // Reads one cell through the driver, outside the editor, so a test sees what actually
        // reached the register.
        k.setTableNumber(table);
        k.setRowNumber(row);
        k.setFieldNumber(field);
        EXPECT_EQ(k.ReadTable(), 0);
        return k.ValueOfFieldString();
    }
    // Returns the list row whose text starts with the table number and a dot, or -1 if none
    // matches. Because of the dot, looking up 1 does not match "18.".
    static int indexOf(TablesDialog& d, int table)
    {
        for (int i = 0; i < d.lbTables->count(); ++i)
            if (d.lbTables->item(i)->text().startsWith(QString::number(table) + QLatin1Char('.')))
                return i;
        return -1;
    }

    int shown = 0;
};

TEST_F(EmulatorTablesDialog, ListsEveryTableAndShowsARowsFields)
{
    EXPECT_EQ(
        show([](TablesDialog& d) {
            // Tables 1 to 24 of the default (old) layout, reserves included.
            EXPECT_EQ(d.lbTables->count(), 24);
            EXPECT_EQ(d.lbTables->item(0)->text(), QStringLiteral("1. Тип и режим кассы"));
            EXPECT_EQ(d.lbTables->item(2)->text(), QStringLiteral("3. Резерв"));
            EXPECT_EQ(d.lbTables->item(23)->text(), QStringLiteral("24. Автоматическое устройство"));
            // Table 2, row 30: the system administrator's password and name.
            d.selectTable(1);
            EXPECT_EQ(d.seRow->maximum(), 30);
            d.selectRow(30);
            EXPECT_EQ(d.grdFields->rowCount(), 2);
            EXPECT_EQ(d.grdFields->item(0, TablesDialog::kNameColumn)->text(), QStringLiteral("Пароль"));
            EXPECT_EQ(d.valueItem(1)->text(), QStringLiteral("30"));
            EXPECT_EQ(d.grdFields->item(0, TablesDialog::kBoundsColumn)->text(), QStringLiteral("0..99999999"));
            EXPECT_EQ(d.valueItem(2)->text(), QStringLiteral("СИС. АДМИНИСТРАТОР"));
            EXPECT_EQ(d.grdFields->item(1, TablesDialog::kBoundsColumn)->text(), QStringLiteral("текст, до 21 байт"));
            // A four-byte unsigned field shows unsigned.
            d.selectTable(indexOf(d, 18));
            // Grid row 21 is field 22, the same cell the next test fills with 4294967295.
            EXPECT_EQ(d.grdFields->item(21, TablesDialog::kBoundsColumn)->text(), QStringLiteral("0..4294967295"));
            return false;
        }),
        0);
    EXPECT_EQ(shown, 1);
}

TEST_F(EmulatorTablesDialog, AcceptedValuesWithinTheirBoundsReachTheRegister)
{
    EXPECT_EQ(show([](TablesDialog& d) {
                  d.selectTable(0);
                  // A value inside the shown bounds is taken. A value outside them is refused,
                  // with the bounds in the status line. Text in a numeric field is also refused. A
                  // refused edit keeps the old value.
                  EXPECT_TRUE(d.editValue(4, QStringLiteral("2")));       // "Отрезка чека" 0..2
                  EXPECT_FALSE(d.editValue(6, QStringLiteral("4")));      // "Начисление налогов" 0..3
                  EXPECT_EQ(d.valueItem(6)->text(), QStringLiteral("0")); // kept
                  EXPECT_TRUE(d.lblStatus->text().contains(QStringLiteral("0..3")))
                      << d.lblStatus->text().toStdString();
                  EXPECT_FALSE(d.editValue(1, QStringLiteral("один")));
                  // List index 6 is table 7. The 24-letter name is cut to the field's 18 bytes,
                  // ending at "И".
                  d.selectTable(6); // "Наименования отделов": texts cut to 18 bytes
                  d.selectRow(3);
                  EXPECT_TRUE(d.editValue(1, QStringLiteral("ОТДЕЛ ГАЛАНТЕРЕИ И ОБУВИ")));
                  EXPECT_EQ(d.valueItem(1)->text(), QStringLiteral("ОТДЕЛ ГАЛАНТЕРЕИ И"));
                  d.selectTable(indexOf(d, 18));
                  EXPECT_TRUE(d.editValue(22, QStringLiteral("4294967295")));
                  // Only the three accepted edits count as changes; the refused ones add nothing.
                  EXPECT_EQ(d.changes().size(), 3u);
                  return true;
              }),
              0);
    EXPECT_EQ(cell(1, 1, 4), QStringLiteral("2"));
    EXPECT_EQ(cell(1, 1, 6), QStringLiteral("0"));
    EXPECT_EQ(cell(7, 3, 1), QStringLiteral("ОТДЕЛ ГАЛАНТЕРЕИ И"));
    EXPECT_EQ(cell(18, 1, 22), QStringLiteral("4294967295"));
    // The four-byte field holds 4294967295. The integer property reads it as -1, while the string
    // keeps the unsigned value.
    EXPECT_EQ(k.ValueOfFieldInteger(), -1);
}

TEST_F(EmulatorTablesDialog, CancelWritesNothing)
{
    // Cancelling drops the accepted edit, so field 4 reads back as 1.
    EXPECT_EQ(show([](TablesDialog& d) {
                  EXPECT_TRUE(d.editValue(4, QStringLiteral("2")));
                  return false;
              }),
              0);
    EXPECT_EQ(cell(1, 1, 4), QStringLiteral("1"));
}

TEST_F(EmulatorTablesDialog, OnlyTheSystemAdministratorChangesTables)
{
    // With a cashier's password the editor opens read-only: items are not editable, edits are
    // refused, and the status line says why. Accepting then writes nothing.
    k.setPassword(1); // a cashier
    EXPECT_EQ(show([](TablesDialog& d) {
                  EXPECT_FALSE(d.editable());
                  EXPECT_FALSE(d.valueItem(4)->flags() & Qt::ItemIsEditable);
                  EXPECT_FALSE(d.editValue(4, QStringLiteral("2")));
                  EXPECT_FALSE(d.lblStatus->text().isEmpty());
                  return true;
              }),
              0);
    // The password returns to 30 before the cell is read back.
    k.setPassword(30);
    EXPECT_EQ(cell(1, 1, 4), QStringLiteral("1"));
}

TEST_F(EmulatorTablesDialog, WithoutAnOwnerWindowNothingShows)
{
    // With a zero owner window, ShowTablesDlg fails with the bad-parameter code and never reaches
    // the runner, so shown stays 0.
    emu::ScopedTablesDialogRunner scoped([&](TablesDialog&) {
        ++shown;
        return false;
    });
    k.setParentWnd(0);
    EXPECT_EQ(k.ShowTablesDlg(), emu::codes::kBadParameter);
    EXPECT_EQ(shown, 0);
}

} // namespace
