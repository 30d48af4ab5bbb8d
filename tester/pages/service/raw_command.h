#pragma once
// The raw command page's exchanges: a command typed as hexadecimal text sent through the byte
// exchange, the scan of the single-byte command codes for unsupported ones, and the ping texts.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace kelvane {
class Kelvane;
}

namespace fmuCommand {

// The initial text of "Команда, HEX:": the command 13 with the four operator-password bytes.
inline constexpr const char* kDefaultCommand = "13 2C 51 3A 00";
// The code the register answers for a command it does not support.
inline constexpr int32_t kUnsupportedCode = 55;
// The one code the scan never sends.
inline constexpr int kSkippedCode = 0x16;

struct Exchange {
    int32_t code = 0;
    QString reply; // TransferBytes after the exchange, as the driver leaves it
};
// "Передать": BinaryConversion := 1, TransferBytes := the text as typed, ExchangeBytes; the
// reply is read whatever the code.
Exchange Send(kelvane::Kelvane& driver, const QString& hexText);

// A code as two upper-case hexadecimal digits ("%.2x"): "0A".
QString CodeText(int code);
// "Error: " and a negative result as the eight hexadecimal digits of its 32-bit two's
// complement ("Error: FFFFFFFF" for -1).
QString ErrorLine(int32_t result);

// "Список неподдерживаемых команд": the line "Неподдерживаемые команды", then for every code from
// 00 to FF in order except 16, the one-byte command sent alone; a code answered 55 adds its line,
// a negative result adds ErrorLine and ends the scan, any other result adds nothing. After each
// exchange step() runs (the window processes its messages there); false from it ends the scan.
// Lines go to addLine as they come. Returns the code of the last exchange.
int32_t ScanUnsupported(kelvane::Kelvane& driver, const std::function<void(const QString&)>& addLine,
                        const std::function<bool()>& step = {});

// PingTime shown as an unsigned 32-bit number.
QString PingTimeText(int32_t pingTime);

} // namespace fmuCommand
