#pragma once
// The extended service settings and commands: table writes (under the service password for the
// technological switches of table 10), the two print-form presets, the raw service commands,
// the board's firmware version and the OSU support of the fiscal storage.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class TDriver;

namespace fmuExtendedService {

// The settings value of the service password: four bytes as hexadecimal text, read by the
// program and never written by it. A missing or malformed value gives the default 0A 0B 0C 0D.
inline constexpr const char* kServicePasswordKey = "fmExtendedService.ServicePassword";
QByteArray ServicePassword();
// The same four bytes as the driver's Password for a table write: little-endian, as the bytes
// travel in a command (0A 0B 0C 0D is 0x0D0C0B0A).
int32_t ServicePasswordValue();

// TableNumber, RowNumber 1, FieldNumber, ValueOfFieldInteger; GetFieldStruct and WriteTable,
// each through TDriver::Check (a failure ends the caller silently).
void SetTableValue(TDriver& driver, int32_t table, int32_t field, int32_t value);
// The same, WriteTable under the service password; the driver's Password is put back in every
// case, also after a failure.
void SetServiceTableValue(TDriver& driver, int32_t table, int32_t field, int32_t value);

struct TableWrite {
    int32_t table, field, value;
};
// The print-form presets: 28 writes each, into tables 1, 17 and 8, in order.
std::vector<TableWrite> ClassicPrintForm();
std::vector<TableWrite> CompactPrintForm();
// SetTableValue of each write in order, stopping at the first failure.
void WriteTableValues(TDriver& driver, const std::vector<TableWrite>& writes);

// The raw service commands, six bytes each.
QByteArray DFUCommand();                    // FE ED 00 00 00 00
QByteArray FormatSDCommand();               // FE 04 00 00 00 00
QByteArray Ethernet100MbitCommand(bool on); // FE 0E 01 01 00 00 / FE 0E 01 00 00 00
QByteArray FirmwareVersionCommand();        // FE EB 00 00 00 00
QByteArray SetLastFDDateCommand();          // FE E2 and the four service password bytes
// TDriver::SendCommand, its code through TDriver::Check.
void SendServiceCommand(TDriver& driver, const QByteArray& command);

// The version text of a firmware answer: the bytes from the third on as ANSI text, blanks (and
// control characters) trimmed at both ends; empty for an answer of two bytes or fewer.
QString FirmwareVersionText(const QByteArray& reply);
// Sends the firmware query (a failure ends the caller silently) and returns the version text.
QString ReadFirmwareVersion(TDriver& driver);

// 0 "0x00, ФН поддерживает ОСУ, режим ОСУ не активен", 1 "0x01, ФН поддерживает ОСУ и ОСУ
// активна", 255 "0xFF, ФН не поддерживает ОСУ", any other value its decimal text and
// ", Неизвестное значение".
QString OsuSupportValueToString(int32_t value);
// FNGetOSUSupportStatus without Check: the text of FNOSUSupportStatus when ResultCode is then 0,
// otherwise empty.
QString ReadOSUSupport(TDriver& driver);

} // namespace fmuExtendedService
