#pragma once
// The register's printer fonts: their metrics on the print head, and the user font that can be
// loaded into font 9 from a font file and reset to the factory one. One per register:
// printerFonts(device); the printing area prints in these fonts, tests change them through
// EmulatorControl::withDevice.

#include <QByteArray>

#include <vector>

namespace emu {

class EmulatedDevice;

// A font file the register loads (the shipped small font is one): "SPF", version 1, the
// character's width and height in dots (1-64 each), the number of characters (1-256, two bytes
// little-endian), then each character's rows of (width + 7) / 8 bytes, nothing more.
inline constexpr char kFontMagic[] = "SPF";
inline constexpr int kFontVersion = 1;
inline constexpr qsizetype kFontHeaderSize = 8;
bool isFontFile(const QByteArray& data);
// A font file of that shape, every byte of its characters `fill`.
QByteArray fontFileData(int width, int height, int count, char fill);

struct PrinterFont {
    int charWidth;  // dots; 0 for a font that reports no fixed character width
    int charHeight; // dots
};

struct FontsState {
    // The printable width of the 80 mm head, dots.
    static constexpr int kPrintWidth = 576;
    // The font a user font file is loaded into.
    static constexpr int kUserFont = 9;

    // Fonts 1 to size(); font 9 is the small font.
    std::vector<PrinterFont> fonts = {{12, 24}, {24, 45}, {12, 24}, {9, 17}, {10, 20},
                                      {8, 16},  {12, 40}, {16, 32}, {8, 14}};
    // The font file loaded into font 9; empty while the factory font is in place.
    QByteArray userFont;

    int count() const { return int(fonts.size()); }
    bool valid(int font) const { return font >= 1 && font <= count(); }
    // The metrics of a valid font.
    const PrinterFont& font(int number) const { return fonts[size_t(number - 1)]; }
    // Characters of a line in a valid font (the whole width for a font without a fixed width).
    int lineLength(int number) const;
    // The hash of font 9 as the register reports it: 32 upper-case hexadecimal digits.
    QString userFontHash() const;
};

FontsState& printerFonts(EmulatedDevice& device);

} // namespace emu
