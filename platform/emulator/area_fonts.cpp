// Area: the printer's fonts beyond their metrics (the printing area answers those): loading a
// user font file into font 9, the hash of the font in place, and the reset to the factory font.
#include "platform/emulator/area_fonts.h"

#include "common/file_utils.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <QCryptographicHash>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

// The largest font file the register takes.
constexpr qint64 kMaxFontFileSize = 1 << 20;

// The bytes of the factory small font stand for its data in the hash.
const QByteArray& factoryFont()
{
    // The user font's hash falls back to the MD5 of these fixed bytes, so it stays the same for
    // every register while no font file is loaded.
    static const QByteArray data = QByteArrayLiteral("factory font 9: 8x14");
    return data;
}

// The file is read first, and a read refusal returns before anything is sent. The request then
// carries font 9 and the file's size as four little-endian bytes, and only after that is the
// format checked. Font 9 is replaced only when the file passes isFontFile, so a bad file leaves
// the font in place.
int32_t loadFont(CallContext& ctx)
{
    QByteArray data;
    if (const QString refusal = TryReadFileData(ctx.getString(Prop::FileName), kMaxFontFileSize, data);
        !refusal.isEmpty())
        return ctx.refuseUnsent(codes::kFileError, refusal);
    ctx.addRequest({uint8_t(FontsState::kUserFont)});
    ctx.addRequestLe32(uint32_t(data.size()));
    if (!isFontFile(data))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный формат файла шрифта"));
    FontsState& fonts = printerFonts(ctx.device());
    fonts.userFont = data;
    return codes::kOk;
}

// Hashing 16 MD5 bytes gives 32 hex digits. They go to FontHashHex as text, and fromHex turns them
// back into the 16 raw bytes of the answer.
int32_t readFontHash(CallContext& ctx)
{
    const QString hash = printerFonts(ctx.device()).userFontHash();
    ctx.setString(Prop::FontHashHex, hash);
    ctx.addAnswer(QByteArray::fromHex(hash.toLatin1()));
    return codes::kOk;
}

int32_t resetFont(CallContext& ctx)
{
    // With userFont empty, userFontHash reports the factory font's hash again.
    printerFonts(ctx.device()).userFont.clear();
    return codes::kOk;
}

} // namespace

bool isFontFile(const QByteArray& data)
{
    // The header is the three magic bytes, then the version at byte 3, width at 4, height at 5 and
    // a two-byte little-endian count at 6-7.
    if (data.size() < kFontHeaderSize || !data.startsWith(kFontMagic) || uint8_t(data[3]) != kFontVersion)
        return false;
    const int width = uint8_t(data[4]), height = uint8_t(data[5]);
    const int count = uint8_t(data[6]) | uint8_t(data[7]) << 8;
    if (width < 1 || width > 64 || height < 1 || height > 64 || count < 1 || count > 256)
        return false;
    // Example: width 12, height 24 and 256 characters give rows of (12 + 7) / 8 = 2 bytes, so the
    // file must be exactly 8 + 256 * 24 * 2 = 12296 bytes. Anything longer or shorter is refused.
    return data.size() == kFontHeaderSize + qsizetype(count) * height * ((width + 7) / 8);
}

QByteArray fontFileData(int width, int height, int count, char fill)
{
    QByteArray data = kFontMagic;
    data.append(char(kFontVersion));
    data.append(char(width));
    data.append(char(height));
    data.append(char(count & 0xFF));
    data.append(char(count >> 8));
    data.append(QByteArray(qsizetype(count) * height * ((width + 7) / 8), fill));
    return data;
}

int FontsState::lineLength(int number) const
{
    const int width = font(number).charWidth;
    // Example: font 1 is 12 dots wide, so 576 / 12 = 48 characters. A width of 0 takes the whole
    // 576 and also avoids dividing by zero.
    return width > 0 ? kPrintWidth / width : kPrintWidth;
}

QString FontsState::userFontHash() const
{
    const QByteArray& data = userFont.isEmpty() ? factoryFont() : userFont;
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
}

FontsState& printerFonts(EmulatedDevice& device) { return device.state<FontsState>(); }

void registerFontsArea(MethodTable& t)
{
    t.add(Method::LoadFont, loadFont, 0xFE40);
    t.add(Method::ReadFontHash, readFontHash, 0xFE41);
    t.add(Method::ResetFont, resetFont, 0xFE42);
}

} // namespace emu
