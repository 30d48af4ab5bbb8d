#pragma once
// The register's device tables as a whole, for the component's table editor: every table with
// its structure and values, the conversion of a typed value within a field's bounds, and the
// write of a cell. The tables' rules live in area_tables.cpp.

#include "common/kelvane_types.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace emu {

class EmulatedDevice;

struct TableField {
    QString name;
    bool text = false;
    int size = 0;    // bytes
    int64_t min = 0; // numbers only
    int64_t max = 0;
};

struct DeviceTable {
    int number = 0;
    QString name;
    int rows = 0;
    std::vector<TableField> fields;
    std::vector<std::vector<kelvane::DriverVariant>> values; // [row - 1][field - 1]
};

// Every table of the register in ascending order, with the values of all its cells.
std::vector<DeviceTable> deviceTables(EmulatedDevice& device);

// A typed value as the field keeps it: a text cut to the field's size; a decimal number within
// the field's range (four-byte unsigned fields up to 4294967295, kept as their 32 bits). Nothing
// when the text is no number or lies outside the range.
std::optional<kelvane::DriverVariant> tableValueFromText(const TableField& field, const QString& text);
// A value as the register shows it: a text as it is, a number in decimal (unsigned for
// four-byte unsigned fields).
QString tableValueText(const TableField& field, const kelvane::DriverVariant& value);
// The field's bounds as the editor names them: "0..255", or "текст, до 20 байт".
QString tableFieldBounds(const TableField& field);

// Writes one cell of the register (the value as tableValueFromText gives it).
void setTableCell(EmulatedDevice& device, int table, int row, int field, const kelvane::DriverVariant& value);

} // namespace emu
