#pragma once
// Reading of product and marking codes: classification by length, the GS1 element string
// parser with the positions of its elements, the GTIN of a marking code, and the decoder
// that rewrites a raw element string into its bracketed form.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The group separator that ends a variable-length value.
inline constexpr std::uint8_t kGS1Separator = 0x1D;

// Code types (also the driver's marking-type codes).
inline constexpr std::uint16_t kCodeTypeEan8 = 17672;       // 0x4508
inline constexpr std::uint16_t kCodeTypeEan13 = 17677;      // 0x450D
inline constexpr std::uint16_t kCodeTypeItf14 = 18702;      // 0x490E
inline constexpr std::uint16_t kCodeTypeDataMatrix = 17485; // 0x444D
inline constexpr std::uint16_t kCodeTypeFur = 21062;        // 0x5246

// Results of parse_gs1.
inline constexpr int kGS1Ok = 0;
inline constexpr int kGS1BadAI = 1;      // a non-digit where an AI digit is due, or an unknown AI
inline constexpr int kGS1BadLength = 3;  // a bad value length
inline constexpr int kGS1NotFurCode = 5; // 20 bytes that are not a fur-product code

// Returns of gs1_process_ai besides a value length.
inline constexpr std::uint16_t kGS1UnknownAI = 0xFFFE;
inline constexpr std::uint16_t kGS1BadValueLength = 0xFFFF;

// The parse result. Every offset is P - 2, where P is the position of the first byte after
// the AI's digits (for a two-digit AI: the position of the AI itself).
struct TMarkingDesc {
    bool is_gtin_present = false;
    bool is_sscc_present = false;
    bool is_serial_present = false;
    bool is_crypto_symmetric = false;
    bool is_crypto_asymmetric = false;
    bool is_crypto_asymmetric_short = false;
    bool is_crypto_tobacco = false;
    bool is_expdate_present = false;
    bool is_crypto_asymmetric_short_legacy = false;
    std::uint16_t kpkiz_id_offset = 0;
    std::uint16_t kpkiz_sign_offset = 0;
    std::uint16_t kiz_id_offset = 0;
    std::uint16_t expdate_offset = 0;
    std::uint16_t serial_offset = 0;
    std::uint16_t serial_size = 0;
    std::uint16_t up_offset = 0;
    std::uint16_t up_size = 0;
    std::uint16_t data_type = 0;
};

// An AI-width rule: AIs beginning with these two digits have len digits.
struct gs1_tag_size_desc {
    std::uint16_t first_digits;
    std::uint8_t len;
};

// An AI of the parser: fixed length, or variable up to len.
struct gs1_tag_desc {
    std::uint16_t tag;
    bool is_fixed;
    std::uint8_t len;
};

// The parser's tables, each closed by an end mark (0xFFFF).
extern const gs1_tag_size_desc gs1_tag_sizes[];
extern const gs1_tag_desc gs1_tags[];

// The number of digits of an AI that begins with these digits.
std::uint8_t gs1_check_ai_size(std::uint16_t ai);

// Records the value length of AI 21 (serial_size) and AI 8005 (up_size).
void gs1_post_process_ai(std::uint16_t ai, TMarkingDesc& desc, std::uint16_t len);

// Handles one AI whose digits end just before pos: the bytes its value occupies (a variable
// value's ending GS included), 0 to stop parsing, kGS1UnknownAI or kGS1BadValueLength.
std::uint16_t gs1_process_ai(std::uint16_t ai, const std::uint8_t* data, std::size_t len, std::size_t pos,
                             TMarkingDesc& desc);

// Classifies and parses a code; one of the kGS1* results. Inputs longer than 65535 bytes
// (beyond what the offsets can hold) give kGS1BadLength.
int parse_gs1(const std::uint8_t* data, std::size_t len, TMarkingDesc& desc);

// The 14-character GTIN of a GS1 marking code, or an empty text.
QString GetGTIN(const QString& code);

// An AI of the decoder's table: the AI as text, the shortest and the longest value.
struct TAIREc {
    const char* id;
    int min;
    int max;
};

// The decoder's table (156 rows, in lookup order).
extern const TAIREc GS1AITable[];
extern const std::size_t GS1AITableSize;

// The first row whose id equals token exactly.
bool GetAI(const QByteArray& token, TAIREc& rec);

// The bracketed form "(AI)value..." of a raw element string.
QByteArray GS1DecodeBraces(const QByteArray& code);
