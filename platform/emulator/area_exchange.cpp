// Area: the raw byte exchange. ExchangeBytes sends the bytes in TransferBytes as one command
// (the first byte is the command code, two bytes for the FE and FF groups) and puts the answer's
// data bytes (after the command code and the result byte) back into TransferBytes. BinaryConversion
// 1 carries the bytes as hexadecimal text ("FE E1 0A"), 0 as one character per byte.
// After any failure TransferBytes is empty: a refused command brings no data back, and bytes
// that never went out are not mistaken for an answer.
#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "platform/emulator/area_fiscal_storage.h"
#include "platform/emulator/area_raw_commands.h"
#include "platform/emulator/area_sd_card.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

constexpr int32_t kUnknownCommand = 0x37; // 55

constexpr int kConversionText = 0;
constexpr int kConversionHex = 1;

// The answer data of the raw commands the register knows; the code of the answer.
int32_t answerRawCommand(CallContext& ctx, uint16_t command, const QByteArray& data, QByteArray& answer)
{
    switch (command) {
    case 0xFEE1: { // update of the OKP keys: the service password, little-endian; answers the count
        if (data.size() != 4)
            return codes::kInvalidValue;
        const uint32_t password = uint8_t(data[0]) | uint32_t(uint8_t(data[1])) << 8 |
                                  uint32_t(uint8_t(data[2])) << 16 | uint32_t(uint8_t(data[3])) << 24;
        if (password != ctx.device().servicePassword)
            return codes::kWrongPassword;
        answer = QByteArray(1, '\0'); // no keys needed an update
        return codes::kOk;
    }
    case 0xFE04: // format the SD card: four bytes after the code, not a password (zeros from the pages)
        if (data.size() != 4)
            return codes::kInvalidValue;
        return codes::kOk;
    default: return answerRegisterCommand(ctx, command, data, answer);
    }
}

int32_t exchangeBytes(CallContext& ctx)
{
    const int conversion = ctx.getEnum(Prop::BinaryConversion);
    const QString transfer = ctx.getString(Prop::TransferBytes);
    ctx.setString(Prop::TransferBytes, QString());
    QByteArray bytes;
    if (conversion == kConversionHex)
        bytes = BinUtils::HexToBytes(transfer);
    else if (conversion == kConversionText)
        bytes = cp1251::fromUnicode(transfer);
    else
        return ctx.fail(codes::kBadParameter, QStringLiteral("Неверное значение BinaryConversion"));
    if (bytes.isEmpty())
        return ctx.fail(codes::kBadParameter, QStringLiteral("Нет данных для передачи"));
    if (const int32_t r = ctx.link(); r != codes::kOk)
        return r;

    const uint8_t first = uint8_t(bytes[0]);
    const bool twoBytes = (first == 0xFE || first == 0xFF) && bytes.size() >= 2;
    const uint16_t command = twoBytes ? uint16_t((first << 8) | uint8_t(bytes[1])) : first;
    // The commands that carry the service password show it masked, as every secret.
    if ((command == 0xFEE1 || command == 0xFEE2) && bytes.size() >= 6) {
        ctx.addRequest(bytes.left(2));
        ctx.addSecretRequest(bytes.mid(2, 4));
        ctx.addRequest(bytes.mid(6));
    } else {
        ctx.addRequest(bytes);
    }
    ctx.setRawCommand(bytes.left(twoBytes ? 2 : 1)); // the frames show the bytes as sent
    QByteArray answer;
    const int32_t code = answerRawCommand(ctx, command, bytes.mid(twoBytes ? 2 : 1), answer);
    if (code == kUnknownCommand)
        return ctx.fail(code, QStringLiteral("Команда не поддерживается в данной реализации ККТ"));
    if (code != codes::kOk)
        return code;
    if (command == 0xFEE1) // the register's answer to the key update
        answer = fiscalStorage(ctx.device()).okpKeyUpdateAnswer;
    if (command == 0xFE04)
        formatSdCard(ctx.device());
    ctx.addAnswer(answer);
    ctx.setString(Prop::TransferBytes,
                  conversion == kConversionHex ? BinUtils::BytesToHex(answer) : cp1251::toUnicode(answer));
    return codes::kOk;
}

} // namespace

void registerExchangeArea(MethodTable& t)
{
    // The bytes carry their own command code and password. The handler links itself, after it
    // has taken the bytes out of TransferBytes, so that no failure leaves them there.
    t.add(Method::ExchangeBytes, exchangeBytes, 0, {false, false});
}

} // namespace emu
