/*
 * Wraps TDriver calls for the extended service settings: table writes, the print-form presets, raw
 * service command bytes and two readouts. A table write puts the address and value into the
 * driver, fetches the field structure and writes, each step through TDriver::Check. The service
 * variant swaps in the service password only for the write, and PasswordRestore puts the earlier
 * Password back. The service password read from settings feeds both the integer password and the
 * tail of the last-date command.
 */
#include "tester/pages/service/extended_service.h"

#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/lang_utils.h"
#include "common/string_utils.h"
#include "driver/untdriver.h"
#include "tester/hex_setting.h"

namespace fmuExtendedService {

namespace {

const QByteArray kDefaultServicePassword("\x0A\x0B\x0C\x0D", 4);

// The driver's Password as it was, put back when the scope ends whatever happened.
class PasswordRestore {
public:
    explicit PasswordRestore(TDriver& driver) : driver_(driver), saved_(driver.Password()) {}
    // Runs during stack unwinding when a Check has thrown, so an exception leaving it would end
    // the program through std::terminate.
    ~PasswordRestore()
    {
        try {
            driver_.setPassword(saved_);
        } catch (...) {
            // A component failure here must not replace the one already on its way.
        }
    }
    // Not copyable, because each copy would put the password back on its own destruction.
    PasswordRestore(const PasswordRestore&) = delete;
    PasswordRestore& operator=(const PasswordRestore&) = delete;

private:
    TDriver& driver_;
    int32_t saved_;
};

// Row is always 1; the value is placed before the caller fetches the field structure.
void setAddress(TDriver& d, int32_t table, int32_t field, int32_t value)
{
    d.setTableNumber(table);
    d.setRowNumber(1);
    d.setFieldNumber(field);
    d.setValueOfFieldInteger(value);
}

// Builds the writes in this order: table 1 fields 16 and 29; table 17 fields 18 and 56, both f17;
// table 8 field 1 as 1; fields 2 to 17 and 19 to 23 as font; field 18 as field18; field 24 as 5.
// For ClassicPrintForm, table 8 gets fields 2 to 17 at 1 and field 18 at 2.
std::vector<TableWrite> printForm(int32_t f16, int32_t f29, int32_t f17, int32_t font, int32_t field18)
{
    std::vector<TableWrite> w = {{1, 16, f16}, {1, 29, f29}, {17, 18, f17}, {17, 56, f17}, {8, 1, 1}};
    for (int32_t f = 2; f <= 17; ++f)
        w.push_back({8, f, font});
    w.push_back({8, 18, field18});
    for (int32_t f = 19; f <= 23; ++f)
        w.push_back({8, f, font});
    w.push_back({8, 24, 5});
    return w;
}

} // namespace

QByteArray ServicePassword()
{
    return settings::ReadHexBytes(QLatin1String(kServicePasswordKey), kDefaultServicePassword);
}

int32_t ServicePasswordValue()
{
    const QByteArray b = ServicePassword();
    uint32_t v = 0;
    // Index 3 is shifted in first, so b[0] ends up as the lowest byte. A last byte of 0x80 or more
    // gives a negative result after the cast.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(b[i]);
    return int32_t(v);
}

void SetTableValue(TDriver& driver, int32_t table, int32_t field, int32_t value)
{
    setAddress(driver, table, field, value);
    TDriver::Check(driver.GetFieldStruct());
    TDriver::Check(driver.WriteTable());
}

void SetServiceTableValue(TDriver& driver, int32_t table, int32_t field, int32_t value)
{
    // Made before any setter, so it saves the caller's password and not the service one.
    PasswordRestore restore(driver);
    setAddress(driver, table, field, value);
    TDriver::Check(driver.GetFieldStruct());
    // Set after GetFieldStruct, so only WriteTable runs under the service password.
    driver.setPassword(ServicePasswordValue());
    TDriver::Check(driver.WriteTable());
}

std::vector<TableWrite> ClassicPrintForm() { return printForm(1, 4, 0, 1, 2); }
std::vector<TableWrite> CompactPrintForm() { return printForm(3, 2, 6, 5, 4); }

void WriteTableValues(TDriver& driver, const std::vector<TableWrite>& writes)
{
    for (const TableWrite& w : writes)
        SetTableValue(driver, w.table, w.field, w.value);
}

QByteArray DFUCommand() { return QByteArray::fromHex("FEED00000000"); }
QByteArray FormatSDCommand() { return QByteArray::fromHex("FE0400000000"); }
QByteArray Ethernet100MbitCommand(bool on) { return QByteArray::fromHex(on ? "FE0E01010000" : "FE0E01000000"); }
QByteArray FirmwareVersionCommand() { return QByteArray::fromHex("FEEB00000000"); }
// Appends the password bytes as read from settings, not the integer from ServicePasswordValue.
QByteArray SetLastFDDateCommand() { return QByteArray::fromHex("FEE2") + ServicePassword(); }

void SendServiceCommand(TDriver& driver, const QByteArray& bytes) { TDriver::Check(driver.SendCommand(bytes)); }

QString FirmwareVersionText(const QByteArray& reply) { return TrimControls(cp1251::toUnicode(reply.mid(2))); }

QString ReadFirmwareVersion(TDriver& driver)
{
    SendServiceCommand(driver, FirmwareVersionCommand());
    // TransferBytes is read as hex text and turned back into bytes before FirmwareVersionText
    // skips the first two.
    return FirmwareVersionText(BinUtils::HexToBytes(driver.TransferBytes()));
}

QString OsuSupportValueToString(int32_t value)
{
    switch (value) {
    case 0: return GetRes("0x00, ФН поддерживает ОСУ, режим ОСУ не активен");
    case 1: return GetRes("0x01, ФН поддерживает ОСУ и ОСУ активна");
    case 255: return GetRes("0xFF, ФН не поддерживает ОСУ");
    default: return QString::number(value) + GetRes(", Неизвестное значение");
    }
}

QString ReadOSUSupport(TDriver& driver)
{
    driver.FNGetOSUSupportStatus();
    if (driver.ResultCode() != 0)
        return {};
    return OsuSupportValueToString(driver.FNOSUSupportStatus());
}

} // namespace fmuExtendedService
