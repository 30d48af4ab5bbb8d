// Every table cell the tester's pages and the wizard read or write, on each table layout where
// they touch it: the cell exists in a named table and a named field of the expected type, reads,
// and takes back the value it holds when the page writes it. A page's access that landed in a
// reserve table or field would fail here.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::Kelvane;

namespace {

// These are bit flags for the layouts a cell exists on. kBoth is kOld | kNew, so cells are
// selected with a bitwise and.
enum Layouts { kOld = 1, kNew = 2, kBoth = 3 };

// Each entry describes one cell a page touches: table, row and field, whether it is a text field,
// the layouts it exists on, whether the page writes it, and who uses it for the failure message.
struct Access {
    int table, row, field;
    bool text;
    int layouts;
    bool written;
    const char* who;
};

// Cells by table; `who` names the page or wizard step.
const Access kAccesses[] = {
    {1, 1, 16, false, kBoth, true, "Сервис: форма печати"},
    {1, 1, 29, false, kBoth, true, "Сервис: форма печати"},
    {2, 30, 2, true, kBoth, true, "мастер: кассир перед закрытием ФН"},
    {8, 1, 1, false, kBoth, true, "Сервис: шрифты формы печати"},
    {8, 1, 18, false, kBoth, true, "Сервис: шрифты формы печати"},
    {8, 1, 24, false, kBoth, true, "Сервис: шрифты формы печати"},
    {10, 1, 4, false, kNew, false, "мастер, Архив ФН: версия ФФД"},
    {10, 1, 7, false, kBoth, true, "Сервис: узкая лента"},
    {10, 1, 10, false, kBoth, true, "Сервис: таймаут ФН"},
    {10, 1, 11, false, kBoth, true, "Сервис: датчик ленты"},
    {10, 1, 14, false, kBoth, true, "Сервис: обход ошибки ФН"},
    {10, 1, 15, false, kBoth, true, "Сервис: логирование"},
    {10, 1, 29, false, kNew, true, "мастер: версия ФФД при регистрации"},
    {10, 1, 32, false, kNew, true, "мастер: применить параметры регистрации"},
    {13, 1, 21, false, kNew, true, "мастер: расширенный режим работы"},
    {16, 1, 1, false, kOld, true, "мастер, ОФД: проводная сеть, DHCP"},
    {16, 1, 2, false, kOld, false, "мастер: состояние DHCP"},
    {16, 1, 3, false, kOld, true, "мастер, ОФД: IP адрес"},
    {16, 1, 6, false, kOld, true, "мастер, ОФД: IP адрес"},
    {16, 1, 7, false, kOld, true, "мастер: шлюз"},
    {16, 1, 14, false, kOld, true, "мастер: маска"},
    {16, 1, 18, false, kOld, true, "мастер: DNS"},
    {16, 1, 19, false, kOld, false, "ОФД: Socks5"},
    {16, 1, 23, false, kOld, false, "ОФД: IP Socks5"},
    {16, 1, 24, false, kOld, false, "ОФД: порт Socks5"},
    {16, 1, 1, true, kNew, true, "Фискализация ФН, мастер: номер автомата"},
    {17, 1, 3, false, kOld, true, "мастер: формат фискальных документов"},
    {17, 1, 12, false, kBoth, true, "Печать реквизитов"},
    {17, 1, 17, false, kBoth, false, "Фискализация ФН, Архив ФН: версия ФФД"},
    {17, 1, 17, false, kOld, true, "мастер: версия ФФД"},
    {17, 1, 18, false, kBoth, true, "Сервис: форма печати чека"},
    {17, 1, 28, false, kBoth, true, "Минимизация ЭФ"},
    {17, 1, 56, false, kBoth, true, "Сервис: форма печати отчетов"},
    {17, 1, 66, false, kBoth, true, "Фискализация ФН, мастер: часовая зона"},
    {18, 1, 1, true, kBoth, false, "мастер: заводской номер ККТ"},
    {18, 1, 2, true, kBoth, false, "мастер: ИНН"},
    {18, 1, 3, true, kBoth, false, "мастер, Архив ФН: РНМ"},
    {18, 1, 4, true, kBoth, false, "мастер, Архив ФН: заводской номер ФН"},
    {18, 1, 7, true, kBoth, true, "мастер: пользователь"},
    {18, 1, 8, true, kBoth, true, "мастер: кассир"},
    {18, 1, 9, true, kBoth, true, "мастер: адрес расчетов"},
    {18, 1, 10, true, kBoth, true, "мастер: наименование ОФД"},
    {18, 1, 11, true, kBoth, true, "мастер: сайт ОФД"},
    {18, 1, 12, true, kBoth, true, "мастер, ОФД, Фискализация ФН: ИНН ОФД"},
    {18, 1, 13, true, kBoth, true, "мастер: сайт ФНС"},
    {18, 1, 14, true, kBoth, true, "мастер: место расчетов"},
    {18, 1, 15, true, kBoth, true, "мастер: почта отправителя"},
    {18, 1, 16, false, kBoth, true, "мастер: признак агента"},
    {18, 1, 21, false, kBoth, true, "Фискализация ФН, мастер: расширенный режим работы"},
    {18, 1, 22, false, kBoth, true, "Фискализация ФН: причины перерегистрации"},
    {19, 1, 1, true, kBoth, true, "мастер, ОФД: сервер ОФД"},
    {19, 1, 2, false, kBoth, true, "мастер, ОФД: порт ОФД"},
    {19, 1, 5, true, kBoth, true, "мастер: сервер ОИСМ"},
    {19, 1, 6, false, kBoth, true, "мастер: порт ОИСМ"},
    {20, 1, 6, false, kBoth, false, "ОФД: ошибка ОФД"},
    {20, 1, 7, false, kBoth, false, "ОФД: код ошибки ОФД"},
    {20, 1, 8, true, kBoth, false, "ОФД: лог обмена"},
    {20, 1, 17, true, kBoth, false, "ОФД: лог обмена"},
    {21, 1, 3, false, kBoth, true, "мастер: сеть включена"},
    {21, 1, 4, false, kBoth, true, "мастер: TCP порт"},
    {21, 1, 6, false, kBoth, true, "мастер: WiFi"},
    {21, 1, 7, true, kBoth, true, "мастер: имя сети WiFi"},
    {21, 1, 8, true, kBoth, true, "мастер: пароль WiFi"},
    {21, 1, 9, false, kBoth, true, "мастер: RNDIS"},
    {22, 1, 1, false, kBoth, true, "мастер: WiFi, статический IP"},
    {22, 1, 2, true, kBoth, true, "мастер: WiFi, IP адрес"},
    {22, 1, 5, true, kBoth, true, "мастер: WiFi, DNS"},
    {24, 1, 1, true, kOld, true, "Фискализация ФН, мастер: номер автомата"},
};

class EmulatorTableAccess : public ::testing::TestWithParam<bool> {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // Sets the cell address on the driver. It is called again before each request because
    // GetTableStruct leaves the table's row count in RowNumber, as the check after it shows.
    void at(const Access& a)
    {
        k.setTableNumber(a.table);
        k.setRowNumber(a.row);
        k.setFieldNumber(a.field);
    }
};

TEST_P(EmulatorTableAccess, EveryCellThePagesUseIsARealField)
{
    // The parameter chooses the layout, false for old and true for new, and the layout is preset
    // on the emulator before any cell is read.
    const bool newLayout = GetParam();
    EmulatorControl::presetModelParam(28, newLayout);
    // Only the cells of table 10, fields 7 to 15, are written with this password; every other
    // write uses 30.
    constexpr int32_t kServicePassword = 0x0D0C0B0A;
    for (const Access& a : kAccesses) {
        // Cells not on the current layout are skipped. This is how table 16 field 1 is checked as
        // a number on the old layout and as text on the new one.
        if (!(a.layouts & (newLayout ? kNew : kOld)))
            continue;
        SCOPED_TRACE(testing::Message() << a.table << "/" << a.row << "/" << a.field << " " << a.who);
        at(a);
        // The table must exist under a real name and hold at least the row the page uses.
        ASSERT_EQ(k.GetTableStruct(), 0);
        EXPECT_NE(k.TableName(), QStringLiteral("Резерв"));
        EXPECT_GE(k.RowNumber(), a.row);
        at(a);
        ASSERT_EQ(k.GetFieldStruct(), 0);
        EXPECT_NE(k.FieldName(), QStringLiteral("Резерв"));
        // FieldType is compared with the text flag, so true means a text field.
        EXPECT_EQ(k.FieldType(), a.text);
        at(a);
        ASSERT_EQ(k.ReadTable(), 0);
        // Cells the pages only read, such as table 18 fields 1 to 4, stop after the read.
        if (!a.written)
            continue;
        // The value it holds goes back in, with the password the page uses.
        k.setPassword(a.table == 10 && a.field >= 7 && a.field <= 15 ? kServicePassword : 30);
        at(a);
        EXPECT_EQ(k.WriteTable(), 0);
        // The password goes back to 30 so the next cell's structure queries and reads do not run
        // with the service password.
        k.setPassword(30);
    }
}

// Every check runs once per layout, reported as OldLayout and NewLayout.
INSTANTIATE_TEST_SUITE_P(BothLayouts, EmulatorTableAccess, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NewLayout" : "OldLayout"; });

} // namespace
