/*
 * Formats a printer's status as text lines. StatusBytes gathers the eight status bytes from the
 * driver. StatusBytesLines prints each byte in decimal and hex between separators, and
 * StatusBitsLines repeats each byte with one line per bit, named from that byte's BitList, marking
 * set bits with "x". ShortStatusLines combines the operator number, the bytes, one flag and the
 * bit listing. LongStatusLines adds counters, the session start and cash aligned by ValueLine, and
 * five named flags. fmuPresenter gives the two presenter paper lines as yes or no.
 */
#include "tester/pages/service/printer_status.h"

#include "common/format_settings.h"
#include "common/lang_utils.h"
#include "common/util.h"
#include "driver/untdriver.h"

namespace fmuIBMPrinter {

namespace {

using BitList = std::array<const char*, 8>;

const BitList kByte1 = {"Command complete",         "Cash receipt right home position",
                        "Left home position",       "Document right home position",
                        "Reserved. Always 0",       "Ribbon cover open",
                        "Cash receipt print error", "Command reject"};
const BitList kByte2 = {"Document ready",
                        "Document present under the front sensor",
                        "Document present under the top sensor",
                        "Reserved. Always equals 1",
                        "Print buffer held",
                        "Open throat position",
                        "Buffer empty",
                        "Buffer Full"};
const BitList kByte3 = {"Memory sector is full",
                        "Home error",
                        "Document error",
                        "Flash EPROM load error or MCT load error",
                        "Reserved. Always equals 0",
                        "User flash storage sector is full",
                        "Firmware error",
                        "Command complete"};
const BitList kByte5 = {"Printer ID Request Address command",
                        "EC Level",
                        "MICR Read",
                        "MCT Read",
                        "User flash read",
                        "Reserved. Defaults to 1",
                        "Reserved",
                        "Reserved"};
const BitList kByte7 = {"Station selection low order bit",
                        "Reserved",
                        "Reserved",
                        "Cash drawer status",
                        "Print key pressed",
                        "Reserved. Defaults to 1",
                        "Station Selection high order bit",
                        "Document feed error"};
// The first three bits of byte 8 share one name, so their lines differ only in bit number and
// mark.
const BitList kByte8 = {"Fiscal offline mode",
                        "Fiscal offline mode",
                        "Fiscal offline mode",
                        "Reserved",
                        "Reserved",
                        "Reserved",
                        "Reserved",
                        "Reserved"};

// Every caption passed through this is looked up with GetRes before it is shown.
QString R(const char* text) { return GetRes(text); }

QString mark(int32_t value, int bit)
{
    // A set bit shows "x" and a clear one a space, so the brackets keep the same width.
    return untUtil::TestBit(value, bit) ? QStringLiteral("x") : QStringLiteral(" ");
}

// "%s: %d".
QString namedNumber(const char* name, int32_t value) { return R(name) + QStringLiteral(": ") + QString::number(value); }

// "%.2d" of the low byte of each value, joined by the separator.
QString lowBytes(std::initializer_list<int32_t> values, QChar separator)
{
    QStringList parts;
    for (int32_t v : values)
        parts << QStringLiteral("%1").arg(v & 0xFF, 2, 10, QLatin1Char('0'));
    return parts.join(separator);
}

} // namespace

// 37 dashes, used above and below each block of status lines.
QString Separator() { return QString(37, QLatin1Char('-')); }

QString StatusByteText(int n, int32_t value)
{
    return R("Байт состояния") +
           QStringLiteral(" %1: %2 = 0x%3h").arg(n).arg(value).arg(QString::number(uint32_t(value), 16));
}

QString BitText(int32_t value, int n, int bit, const QString& text)
{
    // Example: value 0x21, byte 2, bit 5 gives "2.5 [x]" followed by the name, since bit 5 of 0x21
    // is set.
    return QStringLiteral("%1.%2 [%3] %4").arg(n).arg(bit).arg(mark(value, bit), text);
}

QString BitText2(int32_t value, int bit, const QString& text)
{
    return QStringLiteral("[%1] %2").arg(mark(value, bit), text);
}

QString ValueLine(const QString& value, const QString& name)
{
    // The value is padded to 10 columns so the names line up; a longer value is not cut and pushes
    // its name right.
    return value.leftJustified(10) + QLatin1Char(' ') + name;
}

const BitList* BitNames(int n)
{
    // Bytes 4 and 6 have no bit names and get null; StatusBitsLines gives byte 6 a note and byte 4
    // only its value line.
    switch (n) {
    case 1: return &kByte1;
    case 2: return &kByte2;
    case 3: return &kByte3;
    case 5: return &kByte5;
    case 7: return &kByte7;
    case 8: return &kByte8;
    default: return nullptr;
    }
}

QStringList StatusBytesLines(const std::array<int32_t, 8>& bytes)
{
    QStringList lines{Separator()};
    // Byte numbers 1 to 8 map to array slots 0 to 7.
    for (int n = 1; n <= 8; ++n)
        lines << StatusByteText(n, bytes[size_t(n - 1)]);
    lines << Separator();
    return lines;
}

QStringList StatusBitsLines(const std::array<int32_t, 8>& bytes)
{
    QStringList lines;
    for (int n = 1; n <= 8; ++n) {
        const int32_t value = bytes[size_t(n - 1)];
        lines << Separator() << StatusByteText(n, value);
        if (const BitList* names = BitNames(n))
            for (int bit = 0; bit < 8; ++bit)
                lines << BitText(value, n, bit, QString::fromLatin1((*names)[size_t(bit)]));
        else if (n == 6)
            lines << QStringLiteral("    Contains the current line count");
    }
    lines << Separator();
    return lines;
}

std::array<int32_t, 8> StatusBytes(kelvane::Kelvane& d)
{
    // The array holds bytes 1 to 8 in order, matching the n - 1 indexing above.
    return {d.IBMStatusByte1(), d.IBMStatusByte2(), d.IBMStatusByte3(), d.IBMStatusByte4(),
            d.IBMStatusByte5(), d.IBMStatusByte6(), d.IBMStatusByte7(), d.IBMStatusByte8()};
}

QStringList ShortStatusLines(kelvane::Kelvane& d)
{
    QStringList lines{namedNumber("Номер оператора", d.OperatorNumber())};
    const std::array<int32_t, 8> bytes = StatusBytes(d);
    lines << StatusBytesLines(bytes);
    const int32_t flags = d.IBMFlags();
    // The short listing names only bit 0 of the flags.
    lines << namedNumber("Флаги", flags) << BitText2(flags, 0, R("Буфер печати пуст"));
    lines << StatusBitsLines(bytes);
    return lines;
}

QStringList LongStatusLines(TDriver& d)
{
    QStringList lines;
    lines << ValueLine(QString::number(d.OperatorNumber()), R("Номер оператора"))
          << ValueLine(DateToStr(d.Date().toQDateTime().date()), R("Текущая дата"))
          << ValueLine(TimeToStr(d.Time().toQDateTime().time()), R("Текущее время"))
          << ValueLine(QString::number(d.SessionNumber()), R("Последняя закрытая смена"))
          << ValueLine(QString::number(d.IBMDocumentNumber()), R("Номер документа"))
          << ValueLine(QString::number(d.IBMLastSaleReceiptNumber()), R("Количество чеков продаж"))
          << ValueLine(QString::number(d.IBMLastBuyReceiptNumber()), R("Количество чеков покупок"))
          << ValueLine(QString::number(d.IBMLastReturnSaleReceiptNumber()), R("Количество чеков возврата продаж"))
          << ValueLine(QString::number(d.IBMLastReturnBuyReceiptNumber()), R("Количество чеков возврата покупок"))
          << ValueLine(lowBytes({d.IBMSessionDay(), d.IBMSessionMonth(), d.IBMSessionYear()}, QLatin1Char('.')),
                       R("Дата начала открытой смены"))
          << ValueLine(lowBytes({d.IBMSessionHour(), d.IBMSessionMin(), d.IBMSessionSec()}, QLatin1Char(':')),
                       R("Время начала открытой смены"))
          << ValueLine(d.AmountToStr(d.Summ1()), R("Наличные в кассе"));
    const std::array<int32_t, 8> bytes = StatusBytes(d);
    lines << StatusBytesLines(bytes);
    const int32_t flags = d.IBMFlags();
    lines << namedNumber("Флаги", flags);
    const char* const flagNames[] = {"Сериализована", "Фискализирована", "Активизирована", "Смена открыта",
                                     "24 часа кончились"};
    // Only bits 0 to 4 are named; higher flag bits appear only in the decimal flags value.
    for (int bit = 0; bit < 5; ++bit)
        lines << BitText2(flags, bit, R(flagNames[bit]));
    lines << StatusBitsLines(bytes);
    return lines;
}

} // namespace fmuIBMPrinter

namespace fmuPresenter {

QStringList StatusLines(kelvane::Kelvane& d)
{
    // Two lines, one for each presenter sensor, each ending in the yes/no text from BoolToYesNo.
    return {GetRes("Бумага на входе в накопитель") + QLatin1Char(' ') + BoolToYesNo(d.PresenterIn()),
            GetRes("Бумага на выходе из накопителя") + QLatin1Char(' ') + BoolToYesNo(d.PresenterOut())};
}

} // namespace fmuPresenter
