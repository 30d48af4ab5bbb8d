/*
 * Sends commands typed as hexadecimal text through the driver's byte exchange and formats the
 * codes it answers. Send and ScanUnsupported both go through one helper, so every exchange runs
 * with BinaryConversion 1 and the text as TransferBytes; the scan builds each one-byte command
 * with CodeText.
 */
#include "tester/pages/service/raw_command.h"

#include "common/lang_utils.h"
#include "driver/kelvane.h"

namespace fmuCommand {

namespace {
// Pads but never truncates: 10 with two digits gives "0A", while -1 taken as uint32_t keeps all
// its digits and gives "FFFFFFFF".
QString hexText(uint32_t value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

int32_t exchange(kelvane::Kelvane& driver, const QString& text)
{
    driver.setBinaryConversion(1);
    driver.setTransferBytes(text);
    return driver.ExchangeBytes();
}
} // namespace

Exchange Send(kelvane::Kelvane& driver, const QString& hexText)
{
    Exchange e;
    e.code = exchange(driver, hexText);
    e.reply = driver.TransferBytes();
    return e;
}

QString CodeText(int code) { return hexText(uint32_t(code), 2); }

QString ErrorLine(int32_t result) { return QStringLiteral("Error: ") + hexText(uint32_t(result), 2); }

int32_t ScanUnsupported(kelvane::Kelvane& driver, const std::function<void(const QString&)>& addLine,
                        const std::function<bool()>& step)
{
    addLine(GetRes("Неподдерживаемые команды"));
    int32_t result = 0;
    for (int code = 0; code <= 0xFF; ++code) {
        if (code == kSkippedCode)
            continue;
        // Each exchange overwrites result, so the return is the code of whichever exchange ran
        // last before the loop ended or broke.
        result = exchange(driver, CodeText(code));
        if (result == kUnsupportedCode) {
            addLine(CodeText(code));
        } else if (result < 0) {
            addLine(ErrorLine(result));
            break;
        }
        if (step && !step())
            break;
    }
    return result;
}

QString PingTimeText(int32_t pingTime) { return QString::number(uint32_t(pingTime)); }

} // namespace fmuCommand
