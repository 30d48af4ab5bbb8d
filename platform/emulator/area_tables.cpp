// Area: the register's device tables. Each table has a name, a row count and fields of a type
// (number or text), a size in bytes and, for numbers, a range. Cells keep their values per
// register (EmulatedDevice::tablePresets holds the values written or preset; a cell never written
// shows its default). A cell preset outside the structure is readable too, as the preset makes it.
//
// Two table layouts exist, chosen by model parameter 28 (newTableLayout). Both have the common
// tables below, the register's settings (table 17: print forms, attributes, time zone) among
// them. The old layout keeps its FFD version in table 17, the wired network in table 16 and the
// automatic device's number in table 24; the new one keeps the FFD version in table 10, the
// extended work modes and re-registration reasons in table 13 and the automatic device's number
// in table 16 (model parameter 75 names that table), and has no table 24. Each layout numbers its
// tables from 1 to its last without gaps: a number it gives no table of its own is a reserve
// table of one row and one field (the old layout's 3, 9, 11-15 and 23; the new layout's 3, 9,
// 11, 12, 14 and 15), so that a walk from table 1 to the first missing one (93) meets every
// table. Reserves only fill numbers no page reads or writes (emulator_table_access_test.cpp).
#include "platform/emulator/area_tables.h"

#include "common/code_pages.h"
#include "common/file_utils.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/device_tables.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/model_param_list.h"
#include "platform/emulator/tables_file.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace emu {

using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

namespace {

constexpr int32_t kTableNotDefined = 93;
constexpr int kSysAdminOperator = 30;

struct FieldDef {
    const char* name;
    bool text;
    int size;    // bytes
    int64_t min; // numbers only
    int64_t max;
};

struct TableDef {
    int number;
    const char* name;
    int rows;
    std::vector<FieldDef> fields;
};

FieldDef num(const char* name, int size, int64_t min, int64_t max) { return {name, false, size, min, max}; }
FieldDef txt(const char* name, int size) { return {name, true, size, 0, 0}; }

// A table whose fields are numbered up to `count`: the named ones where given, the rest one-byte
// reserve fields.
TableDef withReserve(int number, const char* name, int count, std::vector<std::pair<int, FieldDef>> named)
{
    TableDef t{number, name, 1, std::vector<FieldDef>(size_t(count), num("Резерв", 1, 0, 255))};
    for (auto& [field, def] : named)
        t.fields[size_t(field - 1)] = def;
    return t;
}

// Technological settings, on both layouts; the new layout keeps the FFD version here.
TableDef table10()
{
    return withReserve(10, "Технологические параметры", 32,
                       {{4, num("Версия ФФД", 1, 0, 4)},
                        {7, num("Узкая лента", 1, 0, 1)},
                        {10, num("Таймаут ФН, с", 1, 0, 255)},
                        {11, num("Чувствительность датчика чековой ленты", 1, 0, 255)},
                        {14, num("Обход ошибки ФН", 1, 0, 1)},
                        {15, num("Логирование", 1, 0, 3)},
                        {29, num("Версия ФФД при регистрации", 1, 0, 4)},
                        {32, num("Применить параметры регистрации", 1, 0, 1)}});
}

// The technological settings only the service password writes (the printer's tape, the
// storage's time-out, the sensor, the storage work-around and the log); the registration's
// fields of table 10 take the system administrator's password.
bool serviceField(int table, int field)
{
    return table == 10 && (field == 7 || field == 10 || field == 11 || field == 14 || field == 15);
}

const std::vector<TableDef>& oldLayoutTables()
{
    static const std::vector<TableDef> t = {
        {16,
         "Проводная сеть",
         1,
         {num("Статический IP", 1, 0, 1), num("Состояние DHCP", 1, 0, 255), num("IP адрес 1", 1, 0, 255),
          num("IP адрес 2", 1, 0, 255),   num("IP адрес 3", 1, 0, 255),     num("IP адрес 4", 1, 0, 255),
          num("Шлюз 1", 1, 0, 255),       num("Шлюз 2", 1, 0, 255),         num("Шлюз 3", 1, 0, 255),
          num("Шлюз 4", 1, 0, 255),       num("Маска 1", 1, 0, 255),        num("Маска 2", 1, 0, 255),
          num("Маска 3", 1, 0, 255),      num("Маска 4", 1, 0, 255),        num("DNS 1", 1, 0, 255),
          num("DNS 2", 1, 0, 255),        num("DNS 3", 1, 0, 255),          num("DNS 4", 1, 0, 255),
          num("Socks5 клиент", 1, 0, 1),  num("IP Socks5 1", 1, 0, 255),    num("IP Socks5 2", 1, 0, 255),
          num("IP Socks5 3", 1, 0, 255),  num("IP Socks5 4", 1, 0, 255),    num("Порт Socks5", 2, 0, 65535)}},
        {24, "Автоматическое устройство", 1, {txt("Номер автомата", 20)}},
    };
    return t;
}

const std::vector<TableDef>& newLayoutTables()
{
    static const std::vector<TableDef> t = {
        withReserve(13, "Параметры регистрации", 22,
                    {{21, num("Расширенный режим работы", 1, 0, 255)},
                     {22, num("Причины перерегистрации", 4, 0, 4294967295LL)}}),
        {16, "Автоматическое устройство", 1, {txt("Номер автомата", 20)}},
    };
    return t;
}

const std::vector<TableDef>& tables()
{
    static const std::vector<TableDef> t = {
        {1,
         "Тип и режим кассы",
         1,
         {num("Автоматическое обнуление денежной наличности", 1, 0, 1), num("Печать рекламного текста", 1, 0, 1),
          num("Открывать денежный ящик", 1, 0, 1), num("Отрезка чека", 1, 0, 2),
          num("Печать необнуляемой суммы", 1, 0, 1), num("Начисление налогов", 1, 0, 3), num("Печать налогов", 1, 0, 1),
          num("Звуковой сигнал при ошибке", 1, 0, 1)}},
        {2, "Пароли кассиров и администраторов", 30, {num("Пароль", 4, 0, 99999999), txt("Имя", 21)}},
        {4, "Текст в чеке", 5, {txt("Строка", 48)}},
        {5, "Наименования типов оплаты", 16, {txt("Наименование", 18)}},
        {6, "Налоговые ставки", 6, {num("Ставка", 2, 0, 9999), txt("Наименование", 18)}},
        {7, "Наименования отделов", 16, {txt("Наименование", 18)}},
        {8, "Шрифты", 1, std::vector<FieldDef>(24, num("Номер шрифта", 1, 1, 7))},
        table10(),
        // The register's settings: the print forms and attributes, the time zone; the old layout
        // also keeps its FFD version here.
        withReserve(17, "Настройки ККТ", 66,
                    {{3, num("Формат фискальных документов", 1, 0, 255)},
                     {12, num("Печать реквизитов", 4, 0, 4294967295LL)},
                     {17, num("Версия ФФД", 1, 0, 4)},
                     {18, num("Форма печати чека", 1, 0, 255)},
                     {28, num("Минимизация ЭФ", 4, 0, 4294967295LL)},
                     {56, num("Форма печати отчетов", 1, 0, 255)},
                     {66, num("Часовая зона", 1, 1, 12)}}),
        {18,
         "Фискальный накопитель",
         1,
         {txt("Заводской номер ККТ", 20),
          txt("ИНН", 12),
          txt("РНМ", 20),
          txt("Заводской номер ФН", 16),
          num("Система налогообложения", 1, 0, 255),
          num("Режим работы", 1, 0, 255),
          txt("Пользователь", 128),
          txt("Кассир", 64),
          txt("Адрес расчетов", 128),
          txt("Наименование ОФД", 64),
          txt("Адрес сайта ОФД", 64),
          txt("ИНН ОФД", 12),
          txt("Адрес сайта ФНС", 64),
          txt("Место расчетов", 128),
          txt("Адрес электронной почты отправителя", 64),
          num("Признак агента", 1, 0, 255),
          num("Версия ФФД", 1, 0, 255),
          num("Номер ФД регистрации", 4, 0, 4294967295LL),
          num("Номер смены", 2, 0, 65535),
          num("Признаки расчетов", 1, 0, 255),
          num("Расширенный режим работы", 1, 0, 255),
          num("Причины перерегистрации", 4, 0, 4294967295LL)}},
        {19,
         "Параметры ОФД",
         1,
         {txt("Сервер", 64), num("Порт", 2, 0, 65535), num("Таймаут чтения ответа", 2, 0, 65535),
          num("Период опроса", 2, 0, 65535), txt("Сервер ОИСМ", 64), num("Порт ОИСМ", 2, 0, 65535),
          num("Таймаут ОИСМ", 2, 0, 65535)}},
        {20,
         "Статус обмена",
         1,
         {num("Статус обмена", 1, 0, 255), num("Состояние чтения сообщения", 1, 0, 1),
          num("Количество сообщений для ОФД", 2, 0, 65535), num("Номер первого документа", 4, 0, 4294967295LL),
          num("Дата первого документа", 4, 0, 4294967295LL), num("Ошибка ОФД", 1, 0, 1),
          num("Код ошибки ОФД", 1, 0, 255), txt("Лог 1", 64), txt("Лог 2", 64), txt("Лог 3", 64), txt("Лог 4", 64),
          txt("Лог 5", 64), txt("Лог 6", 64), txt("Лог 7", 64), txt("Лог 8", 64), txt("Лог 9", 64), txt("Лог 10", 64)}},
        withReserve(21, "Сетевые интерфейсы", 9,
                    {{3, num("Сеть включена", 1, 0, 1)},
                     {4, num("TCP порт", 2, 0, 65535)},
                     {6, num("WiFi", 1, 0, 1)},
                     {7, txt("Имя сети WiFi", 32)},
                     {8, txt("Пароль WiFi", 64)},
                     {9, num("RNDIS", 1, 0, 1)}}),
        {22,
         "Сеть WiFi",
         1,
         {num("Статический IP", 1, 0, 1), txt("IP адрес", 15), txt("Маска", 15), txt("Шлюз", 15), txt("DNS", 15)}},
    };
    return t;
}

// A reserve table: the register numbers its tables from 1 without gaps, so a number below its
// layout's last table that holds nothing names a reserve of one row and one field.
const TableDef& reserveTable(int number)
{
    static const std::vector<TableDef> reserves = [] {
        std::vector<TableDef> t;
        for (int n = 0; n <= 255; ++n)
            t.push_back({n, "Резерв", 1, {num("Резерв", 1, 0, 255)}});
        return t;
    }();
    return reserves[size_t(number)];
}

// The last table of a layout: its own tables' and the common ones' highest number.
int lastTable(bool newLayout)
{
    int last = 0;
    for (const TableDef& t : newLayout ? newLayoutTables() : oldLayoutTables())
        last = std::max(last, t.number);
    for (const TableDef& t : tables())
        last = std::max(last, t.number);
    return last;
}

bool presetDefines(const EmulatedDevice& d, int number)
{
    const auto it = d.tablePresets.lower_bound({number, INT_MIN, INT_MIN});
    return it != d.tablePresets.end() && std::get<0>(it->first) == number;
}

// The table of this number on the register: its layout's own tables first, then the common ones,
// then a reserve in a gap below the layout's last table (unless presets define that number).
const TableDef* findTable(EmulatedDevice& d, int number)
{
    const bool newLayout = newTableLayout(d);
    for (const TableDef& t : newLayout ? newLayoutTables() : oldLayoutTables())
        if (t.number == number)
            return &t;
    for (const TableDef& t : tables())
        if (t.number == number)
            return &t;
    static const int lastOld = lastTable(false), lastNew = lastTable(true);
    if (number >= 1 && number < (newLayout ? lastNew : lastOld) && !presetDefines(d, number))
        return &reserveTable(number);
    return nullptr;
}

// What a cell shows before anything is written to it.
DriverVariant defaultValue(EmulatedDevice& d, int table, int row, int field)
{
    const EmulatorProfile& p = d.profile();
    const bool newLayout = newTableLayout(d);
    switch (table) {
    case 1: return int32_t(field == 5 || field == 6 ? 0 : 1);
    case 2:
        if (field == 1)
            return int32_t(row == 30 ? d.sysAdminPassword : row);
        if (row == 30)
            return QStringLiteral("СИС. АДМИНИСТРАТОР");
        if (row == 29)
            return QStringLiteral("АДМИНИСТРАТОР");
        return QStringLiteral("КАССИР %1").arg(row);
    case 5: {
        static const char* const names[] = {"НАЛИЧНЫМИ", "ЭЛЕКТРОННЫМИ", "ПРЕДОПЛАТА", "КРЕДИТ", "ИНАЯ ФОРМА ОПЛАТЫ"};
        return row <= 5 ? QString::fromUtf8(names[row - 1]) : QString();
    }
    case 6: {
        static const int rates[] = {2000, 1000, 0, 0, 2000, 1000};
        static const char* const names[] = {"НДС 20%", "НДС 10%", "НДС 0%", "БЕЗ НДС", "НДС 20/120", "НДС 10/110"};
        if (field == 1)
            return int32_t(rates[row - 1]);
        return QString::fromUtf8(names[row - 1]);
    }
    case 7: return QStringLiteral("ОТДЕЛ %1").arg(row);
    case 8: // the classic print form
        return int32_t(field == 18 ? 2 : field == 24 ? 5 : 1);
    case 10:
        switch (field) {
        case 4: return int32_t(2); // FFD 1.05
        case 10: return int32_t(30);
        case 11: return int32_t(130);
        case 29: return int32_t(2);
        default: break;
        }
        break;
    case 16:
        if (newLayout)
            break;
        // The wired network with the register's own address set statically.
        if (field == 1)
            return int32_t(1);
        if (field >= 3 && field <= 18) {
            const QStringList own = p.ipAddress.split(QLatin1Char('.'));
            const int octet = (field - 3) % 4;
            switch ((field - 3) / 4) {
            case 0: return int32_t(own.size() == 4 ? own[octet].toInt() : 0);
            case 1:
            case 3: return int32_t(own.size() == 4 ? (octet == 3 ? 1 : own[octet].toInt()) : 0); // gateway and DNS
            default: return int32_t(octet == 3 ? 0 : 255);                                       // mask /24
            }
        }
        break;
    case 17:
        switch (field) {
        case 3: return int32_t(2);
        case 17: return int32_t(2); // FFD 1.05
        case 66: return int32_t(2); // Moscow time
        default: break;
        }
        break;
    case 18:
        switch (field) {
        case 1: return p.serialNumber;
        case 2: return p.inn;
        case 3: return p.rnm;
        case 4: return d.fsSerial;
        case 5: return int32_t(1);
        case 7: return QStringLiteral("ООО \"ТЕСТ\"");
        case 8: return QStringLiteral("СИС. АДМИНИСТРАТОР");
        case 9: return QStringLiteral("г. Москва, ул. Тестовая, д. 1");
        case 10: return QStringLiteral("ООО \"ОПЕРАТОР ФД\"");
        case 11: return QStringLiteral("ofd.test");
        case 12: return QStringLiteral("7709364346");
        case 13: return QStringLiteral("www.nalog.gov.ru");
        case 14: return QStringLiteral("Магазин");
        case 17: return int32_t(2);
        default: break;
        }
        break;
    case 19:
        switch (field) {
        case 1: return p.operatorServer;
        case 2: return int32_t(7779);
        case 3: return int32_t(1000);
        case 4: return int32_t(60);
        case 5: return QStringLiteral("oism.test");
        case 6: return int32_t(7790);
        case 7: return int32_t(5000);
        default: break;
        }
        break;
    case 21:
        // The wired network on, at the register's own TCP port.
        if (field == 3)
            return int32_t(1);
        if (field == 4)
            return int32_t(p.tcpPort);
        break;
    default: break;
    }
    const TableDef* t = findTable(d, table);
    if (t && field >= 1 && field <= int(t->fields.size()) && t->fields[size_t(field - 1)].text)
        return QString();
    return int32_t(0);
}

// A cell's address and shape: from the structure, or from a preset outside it.
struct Cell {
    int table = 0, row = 0, field = 0;
    FieldDef def{};
};

bool isText(const DriverVariant& v) { return std::holds_alternative<QString>(v); }

// The shape of a cell that only a preset defines.
FieldDef presetFieldDef(const DriverVariant& v) { return isText(v) ? txt("", 255) : num("", 4, INT32_MIN, INT32_MAX); }

// The structure of a table that only presets define: rows and fields up to the highest preset;
// from the table's own cells.
std::optional<TableDef> presetShape(const EmulatedDevice& d, int number)
{
    std::optional<TableDef> t;
    const TableCells& cells = d.tablePresets;
    for (auto it = cells.lower_bound({number, INT_MIN, INT_MIN}); it != cells.end() && std::get<0>(it->first) == number;
         ++it) {
        const auto [table, row, field] = it->first;
        if (!t)
            t = TableDef{number, nullptr, 0, {}};
        t->rows = std::max(t->rows, row);
        if (field < 1)
            continue;
        while (int(t->fields.size()) < field)
            t->fields.push_back(num("", 4, INT32_MIN, INT32_MAX));
        t->fields[size_t(field - 1)] = presetFieldDef(it->second);
    }
    return t;
}

// The shapes of the tables only presets define, found once per change of the cells: a table is
// read and exported cell by cell.
struct PresetShapes {
    uint64_t changes = UINT64_MAX;
    std::map<int, std::optional<TableDef>> tables;
};

// The table's shape, or nullptr when no preset defines the table; valid until the cells change.
const TableDef* presetTable(EmulatedDevice& d, int number)
{
    PresetShapes& shapes = d.state<PresetShapes>();
    if (shapes.changes != d.tablePresets.changes()) {
        shapes.tables.clear();
        shapes.changes = d.tablePresets.changes();
    }
    auto [it, added] = shapes.tables.try_emplace(number);
    if (added)
        it->second = presetShape(d, number);
    return it->second ? &*it->second : nullptr;
}

// The table of this number on the register, or the one its presets define; nullptr for none.
const TableDef* tableOf(EmulatedDevice& d, int number)
{
    const TableDef* t = findTable(d, number);
    return t ? t : presetTable(d, number);
}

QString tableName(const TableDef& t)
{
    return t.name ? QString::fromUtf8(t.name) : QStringLiteral("Таблица %1").arg(t.number);
}

// Resolves a table address; the failure code when the table, row or field does not exist.
int32_t resolve(EmulatedDevice& d, int table, int row, int field, Cell& cell)
{
    const TableDef* def = tableOf(d, table);
    if (!def)
        return kTableNotDefined;
    const bool inStructure = row >= 1 && row <= def->rows && field >= 1 && field <= int(def->fields.size());
    const auto presetIt = d.tablePresets.find({table, row, field});
    if (!inStructure && presetIt == d.tablePresets.end())
        return codes::kInvalidValue;
    cell.table = table;
    cell.row = row;
    cell.field = field;
    if (inStructure)
        cell.def = def->fields[size_t(field - 1)];
    else
        cell.def = presetFieldDef(presetIt->second);
    return codes::kOk;
}

DriverVariant cellValue(EmulatedDevice& d, const Cell& c)
{
    if (auto it = d.tablePresets.find({c.table, c.row, c.field}); it != d.tablePresets.end())
        return it->second;
    return defaultValue(d, c.table, c.row, c.field);
}

// A field's name as text, decoded once per name (the names are the structure's own literals).
const QString& fieldNameText(const char* name)
{
    static std::unordered_map<const char*, QString> decoded; // under the emulator's lock
    auto [it, added] = decoded.try_emplace(name);
    if (added)
        it->second = QString::fromUtf8(name);
    return it->second;
}

void reportField(CallContext& ctx, const FieldDef& f)
{
    ctx.setString(Prop::FieldName, fieldNameText(f.name));
    ctx.setBool(Prop::FieldType, f.text);
    ctx.setInt(Prop::FieldSize, f.size);
    ctx.setInt(Prop::MINValueOfField, int32_t(std::clamp<int64_t>(f.min, INT32_MIN, INT32_MAX)));
    // The top of a four-byte unsigned range reads as -1, as the register's 32-bit field reports it.
    ctx.setInt(Prop::MAXValueOfField, int32_t(uint32_t(f.max)));
}

// The bytes of a value as the register sends them: a number in its size, little-endian; text
// in the code page, as long as it is.
QByteArray valueBytes(const FieldDef& f, const DriverVariant& v)
{
    if (f.text)
        return cp1251::fromUnicode(isText(v) ? std::get<QString>(v) : kelvane::variantText(v));
    const int64_t n = std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : 0;
    QByteArray b;
    for (int i = 0; i < f.size; ++i)
        b.append(char((uint64_t(n) >> (8 * i)) & 0xFF));
    return b;
}

void addAddress(CallContext& ctx, int table, int row, int field)
{
    ctx.addRequest({uint8_t(table)});
    ctx.addRequestLe16(uint16_t(row));
    ctx.addRequest({uint8_t(field)});
}

// A number in decimal; four-byte unsigned fields show their 32 bits unsigned.
QString numberText(const FieldDef& f, int32_t n)
{
    return f.max > INT32_MAX ? QString::number(uint32_t(n)) : QString::number(n);
}

// A cell's value into ValueOfFieldString and ValueOfFieldInteger.
void reportValue(CallContext& ctx, const FieldDef& f, const DriverVariant& v)
{
    if (isText(v)) {
        ctx.setString(Prop::ValueOfFieldString, std::get<QString>(v));
        ctx.setInt(Prop::ValueOfFieldInteger, 0);
    } else {
        const int32_t n = std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : 0;
        ctx.setInt(Prop::ValueOfFieldInteger, n);
        // Number fields read as text too, in decimal (listings show every field as text).
        ctx.setString(Prop::ValueOfFieldString, numberText(f, n));
    }
}

// The longest start of a text that fits into `size` bytes of the code page: one byte per
// character, a surrogate pair being one character outside the code page.
QString fitToField(const QString& text, int size)
{
    qsizetype end = 0;
    for (int bytes = 0; end < text.size() && bytes < size; ++bytes)
        end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

// Whether the caller gave the value to write as text: ValueOfFieldString written since its
// previous call and after any ValueOfFieldInteger. Otherwise a number field takes the integer.
bool valueGivenAsText(const CallContext& ctx)
{
    if (!ctx.writes)
        return false;
    for (auto it = ctx.writes->rbegin(); it != ctx.writes->rend(); ++it) {
        if (it->first == Prop::ValueOfFieldString)
            return true;
        if (it->first == Prop::ValueOfFieldInteger)
            return false;
    }
    return false;
}

// A decimal text as the value of a number field: blanks around it allowed, nothing else; empty
// when it is no number or lies outside the field's range. Four-byte unsigned fields keep all
// 32 bits (4294967295 is kept as -1).
std::optional<int32_t> numberFromText(const FieldDef& f, const QString& text)
{
    const std::optional<qint64> n = tablesNumber(text);
    if (!n)
        return std::nullopt;
    const qint64 v = *n;
    if (v < f.min || v > f.max || v < INT32_MIN || v > int64_t(UINT32_MAX))
        return std::nullopt;
    return int32_t(uint32_t(uint64_t(v)));
}

// A read of the DHCP state moves an address being obtained on (DhcpState).
void dhcpStateRead(EmulatedDevice& d)
{
    DhcpState& dhcp = d.state<DhcpState>();
    if (dhcp.pendingReads < 0 || newTableLayout(d))
        return;
    if (dhcp.pendingReads > 0) {
        --dhcp.pendingReads;
        return;
    }
    dhcp.pendingReads = -1;
    for (int field = 3; field <= 18; ++field)
        d.tablePresets[{16, 1, field}] = defaultValue(d, 16, 1, field);
    d.tablePresets[{16, 1, 2}] = DhcpState::kDhcpObtained;
}

int32_t readTable(CallContext& ctx)
{
    const int table = ctx.getInt(Prop::TableNumber), row = ctx.getInt(Prop::RowNumber),
              field = ctx.getInt(Prop::FieldNumber);
    addAddress(ctx, table, row, field);
    if (table == 16 && row == 1 && field == 2)
        dhcpStateRead(ctx.device());
    Cell c;
    if (const int32_t r = resolve(ctx.device(), table, row, field, c); r != codes::kOk)
        return r;
    const DriverVariant v = cellValue(ctx.device(), c);
    reportField(ctx, c.def);
    reportValue(ctx, c.def, v);
    ctx.addAnswer(valueBytes(c.def, v));
    return codes::kOk;
}

int32_t writeTable(CallContext& ctx)
{
    const int table = ctx.getInt(Prop::TableNumber), row = ctx.getInt(Prop::RowNumber),
              field = ctx.getInt(Prop::FieldNumber);
    addAddress(ctx, table, row, field);
    if (ctx.operatorNumber != kSysAdminOperator)
        return codes::kWrongPassword;
    Cell c;
    EmulatedDevice& d = ctx.device();
    if (const int32_t r = resolve(d, table, row, field, c); r != codes::kOk)
        return r;
    if (serviceField(table, field) && uint32_t(ctx.getInt(Prop::Password)) != d.servicePassword)
        return codes::kWrongPassword;
    DriverVariant value;
    if (c.def.text) {
        // The register keeps what fits into the field.
        value = fitToField(ctx.getString(Prop::ValueOfFieldString), c.def.size);
    } else if (valueGivenAsText(ctx)) {
        // A number given as text: the component converts it.
        const std::optional<int32_t> n = numberFromText(c.def, ctx.getString(Prop::ValueOfFieldString));
        if (!n)
            return codes::kInvalidValue;
        value = *n;
    } else {
        const int32_t n = ctx.getInt(Prop::ValueOfFieldInteger);
        // Four-byte unsigned fields take the full 32 bits.
        const int64_t wide = c.def.max > INT32_MAX ? int64_t(uint32_t(n)) : int64_t(n);
        if (wide < c.def.min || wide > c.def.max)
            return codes::kInvalidValue;
        value = n;
    }
    ctx.addRequest(valueBytes(c.def, value));
    reportField(ctx, c.def);
    // The value as the register now holds it (a text cut to the field, a number converted).
    reportValue(ctx, c.def, value);
    d.tablePresets[{table, row, field}] = value;
    if (table == 16 && row == 1 && field == 1)
        restartWiredNetwork(d); // the wired network takes its new addressing at once
    return codes::kOk;
}

int32_t getTableStruct(CallContext& ctx)
{
    const int table = ctx.getInt(Prop::TableNumber);
    ctx.addRequest({uint8_t(table)});
    const TableDef* def = tableOf(ctx.device(), table);
    if (!def)
        return kTableNotDefined;
    ctx.setString(Prop::TableName, tableName(*def));
    ctx.setInt(Prop::RowNumber, def->rows);
    ctx.setInt(Prop::FieldNumber, int(def->fields.size()));
    QByteArray name = cp1251::fromUnicode(tableName(*def)).left(40);
    name.append(QByteArray(40 - name.size(), '\0'));
    ctx.addAnswer(name);
    ctx.addAnswerLe16(uint16_t(def->rows));
    ctx.addAnswer({uint8_t(def->fields.size())});
    return codes::kOk;
}

// Reports a field's structure; the row and field numbers stay as they are.
int32_t getFieldStruct(CallContext& ctx)
{
    const int table = ctx.getInt(Prop::TableNumber), field = ctx.getInt(Prop::FieldNumber);
    ctx.addRequest({uint8_t(table), uint8_t(field)});
    const TableDef* def = tableOf(ctx.device(), table);
    if (!def)
        return kTableNotDefined;
    // A field past the structure exists where a preset defines a cell of it.
    std::optional<FieldDef> presetField;
    if (field < 1 || field > int(def->fields.size())) {
        const auto& presets = ctx.device().tablePresets;
        for (auto it = presets.lower_bound({table, 0, 0}); it != presets.end() && std::get<0>(it->first) == table; ++it)
            if (std::get<2>(it->first) == field) {
                presetField = presetFieldDef(it->second);
                break;
            }
        if (!presetField)
            return codes::kInvalidValue;
    }
    const FieldDef& f = presetField ? *presetField : def->fields[size_t(field - 1)];
    reportField(ctx, f);
    QByteArray name = cp1251::fromUnicode(QString::fromUtf8(f.name)).left(40);
    name.append(QByteArray(40 - name.size(), '\0'));
    ctx.addAnswer(name);
    ctx.addAnswer({uint8_t(f.text ? 1 : 0), uint8_t(f.size)});
    if (!f.text) {
        ctx.addAnswer(le32(uint32_t(f.min)).left(f.size));
        ctx.addAnswer(le32(uint32_t(f.max)).left(f.size));
    }
    return codes::kOk;
}

// Initialises the tables with their starting values: every value written to a table of the
// register's layout is dropped, except the registration data (table 18), which the register
// takes from its fiscal storage. Only the system administrator, and only outside a session.
int32_t initTable(CallContext& ctx)
{
    if (ctx.operatorNumber != kSysAdminOperator)
        return codes::kWrongPassword;
    EmulatedDevice& d = ctx.device();
    if (d.sessionOpen)
        return codes::kNotInThisMode;
    for (auto it = d.tablePresets.begin(); it != d.tablePresets.end();) {
        const int table = std::get<0>(it->first);
        if (table != 18 && findTable(d, table))
            it = d.tablePresets.erase(it);
        else
            ++it;
    }
    for (const auto& [cell, value] : EmulatedDevice::defaultTableCells())
        d.tablePresets[cell] = value;
    return codes::kOk;
}

// ---- The tables file ----
//
// ExportTables writes every table of the register to the file named in FileName, and
// ImportTables writes the values of such a file back. The file is text in UTF-8 (a leading
// byte-order mark is accepted), fields separated by ";", records by CR LF (LF is accepted):
//
//   table;row;field;value
//   1;1;1;1
//   2;1;2;"КАССИР 1"
//
// The first record is that header. Then one record per cell, tables, rows and fields in
// ascending order: the three numbers in decimal and the value, a number in decimal (four-byte
// unsigned fields as unsigned), a text always in double quotes with a quote inside doubled (it
// may hold ";" and line breaks). Whether a value is read as a number or a text follows the
// field's type on the register. An import checks the whole file first and writes nothing when
// any record is wrong: a file that is not in this format answers kFileFormat, a cell the
// register lacks or a number outside its field's range kInvalidValue, each naming the record.

constexpr qint64 kMaxTablesFile = 4 * 1024 * 1024;
const QString kTablesHeader = QStringLiteral("table;row;field;value");

QString quoted(const QString& text)
{
    QString q = text;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The tables of the register in ascending order: its layout's, the common ones and those only
// presets define.
std::vector<TableDef> allTables(EmulatedDevice& d)
{
    std::vector<TableDef> out;
    for (int number = 1; number <= 255; ++number) {
        if (const TableDef* t = tableOf(d, number))
            out.push_back(*t);
    }
    return out;
}

int32_t exportTables(CallContext& ctx)
{
    const QString fileName = ctx.getString(Prop::FileName);
    if (fileName.trimmed().isEmpty())
        return ctx.refuseUnsent(codes::kBadParameter, QStringLiteral("Не задано имя файла"));
    EmulatedDevice& d = ctx.device();
    QString text = kTablesHeader + QStringLiteral("\r\n");
    for (const TableDef& t : allTables(d)) {
        for (int row = 1; row <= t.rows; ++row) {
            for (int field = 1; field <= int(t.fields.size()); ++field) {
                Cell c;
                if (resolve(d, t.number, row, field, c) != codes::kOk)
                    continue;
                const DriverVariant v = cellValue(d, c);
                QString value;
                if (c.def.text) {
                    value = quoted(isText(v) ? std::get<QString>(v) : kelvane::variantText(v));
                } else {
                    const int32_t n = std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : 0;
                    value = c.def.max > INT32_MAX ? QString::number(uint32_t(n)) : QString::number(n);
                }
                text += QStringLiteral("%1;%2;%3;").arg(t.number).arg(row).arg(field) + value + QStringLiteral("\r\n");
            }
        }
    }
    // Written whole or not at all: a failed write leaves an existing file as it was.
    if (const QString reason = TrySaveFileData(fileName, text.toUtf8()); !reason.isEmpty())
        return ctx.fail(codes::kFileError,
                        QString::fromUtf8(kSaveFailedFormat).arg(QDir::toNativeSeparators(fileName), reason));
    return codes::kOk;
}

int32_t importTables(CallContext& ctx)
{
    const QString fileName = ctx.getString(Prop::FileName);
    if (fileName.trimmed().isEmpty())
        return ctx.refuseUnsent(codes::kBadParameter, QStringLiteral("Не задано имя файла"));
    if (ctx.operatorNumber != kSysAdminOperator)
        return codes::kWrongPassword;
    QFile file(fileName);
    if (const QString refusal = OpenFileForReading(file, kMaxTablesFile); !refusal.isEmpty())
        return ctx.refuseUnsent(codes::kFileError, refusal);
    auto formatError = [&ctx](int line) {
        return ctx.fail(codes::kFileFormat, QStringLiteral("Неверный формат файла: строка %1").arg(line));
    };

    // Read record by record; every record is checked before any value is written. A cell
    // written twice keeps its last value, so what is kept never outgrows the tables.
    TablesFileReader reader(file);
    TablesRecord r;
    std::map<std::tuple<int, int, int>, DriverVariant> values;
    EmulatedDevice& d = ctx.device();
    for (bool header = true;; header = false) {
        const TablesFileReader::Status status = reader.next(r);
        if (file.pos() > kMaxTablesFile)
            return ctx.fail(codes::kFileError, FileTooLargeMessage(file.pos(), kMaxTablesFile));
        if (status == TablesFileReader::Status::NotUtf8)
            return ctx.fail(codes::kFileFormat, QStringLiteral("Неверный формат файла: текст не в UTF-8"));
        if (status == TablesFileReader::Status::BadFormat)
            return formatError(reader.badLine());
        if (status == TablesFileReader::Status::End) {
            if (header)
                return formatError(1);
            break;
        }
        if (header) {
            if (r.fields.join(QLatin1Char(';')) != kTablesHeader ||
                std::count(r.quotedField.begin(), r.quotedField.end(), true) != 0)
                return formatError(1);
            continue;
        }
        if (r.fields.size() != 4 || r.quotedField[0] || r.quotedField[1] || r.quotedField[2])
            return formatError(r.line);
        int address[3] = {};
        for (int k = 0; k < 3; ++k) {
            const std::optional<qint64> n = tablesNumber(r.fields[k]);
            if (!n || *n < INT32_MIN || *n > INT32_MAX)
                return formatError(r.line);
            address[k] = int(*n);
        }
        Cell c;
        if (resolve(d, address[0], address[1], address[2], c) != codes::kOk)
            return ctx.fail(codes::kInvalidValue, QStringLiteral("Нет поля %1.%2.%3 (строка %4)")
                                                      .arg(address[0])
                                                      .arg(address[1])
                                                      .arg(address[2])
                                                      .arg(r.line));
        DriverVariant value;
        if (c.def.text) {
            if (!r.quotedField[3])
                return formatError(r.line);
            value = fitToField(r.fields[3], c.def.size);
        } else {
            if (r.quotedField[3])
                return formatError(r.line);
            const std::optional<int32_t> n = numberFromText(c.def, r.fields[3]);
            if (!n)
                return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверное значение поля %1.%2.%3 (строка %4)")
                                                          .arg(address[0])
                                                          .arg(address[1])
                                                          .arg(address[2])
                                                          .arg(r.line));
            value = *n;
        }
        values[std::tuple{address[0], address[1], address[2]}] = value;
    }
    for (auto& [key, value] : values)
        d.tablePresets[key] = value;
    return codes::kOk;
}

FieldDef fieldDef(const TableField& f) { return f.text ? txt("", f.size) : num("", f.size, f.min, f.max); }

} // namespace

void restartWiredNetwork(EmulatedDevice& d)
{
    if (newTableLayout(d))
        return;
    DhcpState& dhcp = d.state<DhcpState>();
    const DriverVariant mode = tableCellValue(d, 16, 1, 1);
    const bool onDhcp = std::holds_alternative<int32_t>(mode) && std::get<int32_t>(mode) == 0;
    d.tablePresets[{16, 1, 2}] = int32_t(0); // obtaining, or no DHCP at all
    dhcp.pendingReads = onDhcp ? dhcp.readsToAddress : -1;
}

DriverVariant tableCellValue(EmulatedDevice& d, int table, int row, int field)
{
    Cell c;
    if (resolve(d, table, row, field, c) != codes::kOk)
        return int32_t(0);
    return cellValue(d, c);
}

// ---- The tables as a whole (the component's table editor) ----

std::vector<DeviceTable> deviceTables(EmulatedDevice& d)
{
    std::vector<DeviceTable> out;
    for (const TableDef& t : allTables(d)) {
        DeviceTable table{t.number, tableName(t), t.rows, {}, {}};
        for (const FieldDef& f : t.fields)
            table.fields.push_back({QString::fromUtf8(f.name), f.text, f.size, f.min, f.max});
        for (int row = 1; row <= t.rows; ++row) {
            std::vector<DriverVariant> values;
            for (int field = 1; field <= int(t.fields.size()); ++field) {
                Cell c;
                values.push_back(resolve(d, t.number, row, field, c) == codes::kOk ? cellValue(d, c) : DriverVariant());
            }
            table.values.push_back(std::move(values));
        }
        out.push_back(std::move(table));
    }
    return out;
}

std::optional<DriverVariant> tableValueFromText(const TableField& f, const QString& text)
{
    if (f.text)
        return DriverVariant(fitToField(text, f.size));
    const std::optional<int32_t> n = numberFromText(fieldDef(f), text);
    if (!n)
        return std::nullopt;
    return DriverVariant(*n);
}

QString tableValueText(const TableField& f, const DriverVariant& v)
{
    if (isText(v))
        return std::get<QString>(v);
    return numberText(fieldDef(f), std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : 0);
}

QString tableFieldBounds(const TableField& f)
{
    if (f.text)
        return QStringLiteral("текст, до %1 байт").arg(f.size);
    return QStringLiteral("%1..%2").arg(f.min).arg(f.max);
}

void setTableCell(EmulatedDevice& d, int table, int row, int field, const DriverVariant& value)
{
    d.tablePresets[{table, row, field}] = value;
}

void registerTablesArea(MethodTable& t)
{
    t.add(Method::ReadTable, readTable, 0x1F);
    t.add(Method::WriteTable, writeTable, 0x1E);
    t.add(Method::GetTableStruct, getTableStruct, 0x2D);
    t.add(Method::GetFieldStruct, getFieldStruct, 0x2E);
    t.add(Method::InitTable, initTable, 0x14);
    // Driver-side runs over every table: no bytes of their own.
    t.add(Method::ExportTables, exportTables, 0);
    t.add(Method::ImportTables, importTables, 0);
}

} // namespace emu
