/*
 * Parses marking codes in two ways. parse_gs1 classifies a code by its length. For
 * DataMatrix-style input it walks the code as application identifiers followed by values, and
 * records in a TMarkingDesc where each known identifier begins and which parts are present.
 * GetGTIN uses that description to cut out a 14-character GTIN. GS1DecodeBraces rewrites a
 * GS-separated code into the '(AI)value' form, using the larger GS1AITable, while the parser uses
 * gs1_tags and gs1_tag_sizes.
 */
#include "tester/pages/fiscal-storage/gs1_parser.h"

#include <vector>

namespace {

// Terminates both gs1_tag_sizes and gs1_tags; the lookups stop when they reach it.
constexpr std::uint16_t kEndMark = 0xFFFF;
// Offsets are 16-bit, so longer inputs cannot be described.
constexpr std::size_t kMaxCodeLength = 0xFFFF;

// A value starts two bytes after a two-digit identifier, so pos - 2 is where that identifier
// begins. For example, a value at 2 after '01' gives offset 0, and GetGTIN adds the 2 back.
std::uint16_t offsetOf(std::size_t pos) { return static_cast<std::uint16_t>(pos - 2); }

} // namespace

const gs1_tag_size_desc gs1_tag_sizes[] = {
    {24, 3}, {25, 3}, {40, 3}, {41, 3}, {70, 4}, {80, 4}, {kEndMark, 0},
};

const gs1_tag_desc gs1_tags[] = {
    {0, true, 18},   {1, true, 14},   {2, true, 14},        {10, false, 20},  {11, true, 6},    {13, true, 6},
    {15, true, 6},   {17, false, 6},  {21, false, 20},      {240, false, 30}, {250, false, 30}, {253, false, 30},
    {30, false, 8},  {37, false, 8},  {402, true, 17},      {410, true, 13},  {411, true, 13},  {412, true, 13},
    {413, true, 13}, {414, true, 13}, {7003, false, 10},    {8005, false, 6}, {91, false, 4},   {92, false, 88},
    {93, false, 4},  {94, true, 1},   {kEndMark, false, 0},
};

std::uint8_t gs1_check_ai_size(std::uint16_t ai)
{
    // Reduces the identifier to its first two digits before the lookup: 8005 becomes 80 and 240
    // becomes 24. A listed prefix gives an identifier length of three or four digits; any other
    // prefix gives 2.
    unsigned v = ai;
    if (v >= 1000)
        v /= 100;
    if (v >= 100)
        v /= 10;
    for (const gs1_tag_size_desc* d = gs1_tag_sizes; d->first_digits != kEndMark; ++d) {
        if (d->first_digits == v)
            return d->len;
    }
    return 2;
}

void gs1_post_process_ai(std::uint16_t ai, TMarkingDesc& desc, std::uint16_t len)
{
    // Only the lengths for the serial (21) and for 8005 are kept.
    if (ai == 21)
        desc.serial_size = len;
    else if (ai == 8005)
        desc.up_size = len;
}

std::uint16_t gs1_process_ai(std::uint16_t ai, const std::uint8_t* data, std::size_t len, std::size_t pos,
                             TMarkingDesc& desc)
{
    const gs1_tag_desc* tag = gs1_tags;
    // A linear scan up to the end mark; an identifier missing from gs1_tags is reported as
    // unknown.
    while (tag->tag != kEndMark && tag->tag != ai)
        ++tag;
    if (tag->tag == kEndMark)
        return kGS1UnknownAI;

    switch (ai) {
    case 0:
        desc.is_sscc_present = true;
        desc.kiz_id_offset = offsetOf(pos);
        break;
    case 1:
        desc.is_gtin_present = true;
        desc.kiz_id_offset = offsetOf(pos);
        break;
    case 17:
        desc.is_expdate_present = true;
        desc.expdate_offset = offsetOf(pos);
        break;
    case 21:
        desc.is_serial_present = true;
        desc.serial_offset = offsetOf(pos);
        break;
    case 91:
        desc.is_crypto_asymmetric = true;
        desc.kpkiz_id_offset = offsetOf(pos);
        break;
    case 8005: desc.up_offset = offsetOf(pos); break;
    // Identifiers 92 and 93 return 0, which parse_gs1 treats as the end of parsing with success.
    // The rest of the input is not examined.
    case 92: desc.kpkiz_sign_offset = offsetOf(pos); return 0;
    case 93:
        desc.is_crypto_symmetric = true;
        desc.kpkiz_id_offset = offsetOf(pos);
        return 0;
    default: break;
    }

    if (tag->is_fixed) {
        // The value is taken as present even when the input ends sooner.
        gs1_post_process_ai(ai, desc, tag->len);
        return tag->len;
    }

    // A variable value ends at the end of the input, at a GS (which is consumed), or at its
    // maximum length, checked in that order.
    const std::size_t maxLen = tag->len;
    // Example: AI 21 with 'ABC' and then a GS reaches the GS at j = 3, sets serial_size to 3 and
    // returns 4, the value plus the separator. An empty value, at the end or right before a GS,
    // returns kGS1BadValueLength. A value that reaches maxLen returns j without consuming anything
    // after it.
    for (std::size_t j = 0;; ++j) {
        if (pos + j >= len) {
            gs1_post_process_ai(ai, desc, static_cast<std::uint16_t>(j));
            return j == 0 ? kGS1BadValueLength : static_cast<std::uint16_t>(j);
        }
        if (data[pos + j] == kGS1Separator) {
            gs1_post_process_ai(ai, desc, static_cast<std::uint16_t>(j));
            return j == 0 ? kGS1BadValueLength : static_cast<std::uint16_t>(j + 1);
        }
        if (j == maxLen) {
            gs1_post_process_ai(ai, desc, static_cast<std::uint16_t>(j));
            return static_cast<std::uint16_t>(j);
        }
    }
}

int parse_gs1(const std::uint8_t* data, std::size_t len, TMarkingDesc& desc)
{
    // The description is cleared first so that no field carries over from an earlier call.
    desc = TMarkingDesc{};
    if (len > kMaxCodeLength)
        return kGS1BadLength;

    // Codes of these lengths are classified by length alone and their bytes are not examined,
    // except for the two dashes a 20-byte code needs.
    switch (len) {
    case 8: desc.data_type = kCodeTypeEan8; return kGS1Ok;
    case 13: desc.data_type = kCodeTypeEan13; return kGS1Ok;
    case 14: desc.data_type = kCodeTypeItf14; return kGS1Ok;
    case 29:
        desc.is_crypto_tobacco = true;
        desc.data_type = kCodeTypeDataMatrix;
        return kGS1Ok;
    case 20:
        if (data[2] == '-' && data[9] == '-') {
            desc.data_type = kCodeTypeFur;
            return kGS1Ok;
        }
        return kGS1NotFurCode;
    default: break;
    }

    desc.data_type = kCodeTypeDataMatrix;
    std::size_t pos = 0;
    std::uint16_t ai = 0;
    std::uint8_t count = 0;
    // Digits accumulate into ai until its length, as gs1_check_ai_size gives it, equals the number
    // of digits read. For example, '2' and '4' make 24, which needs 3 digits, so the third digit
    // makes 240 and that identifier is processed.
    while (pos < len) {
        const std::uint8_t b = data[pos];
        if (b < '0' || b > '9')
            return kGS1BadAI;
        const std::uint16_t digit = b - '0';
        if (count == 0) {
            ai = digit;
            count = 1;
            ++pos;
            continue;
        }
        ai = static_cast<std::uint16_t>(ai * 10 + digit);
        if (gs1_check_ai_size(ai) == count + 1) {
            const std::uint16_t r = gs1_process_ai(ai, data, len, pos + 1, desc);
            if (r == kGS1UnknownAI)
                return kGS1BadAI;
            if (r == kGS1BadValueLength)
                return kGS1BadLength;
            if (r == 0)
                return kGS1Ok;
            // Skips the identifier's last digit and the r bytes its value took, the GS included.
            pos += 1 + r;
            ai = 0;
            count = 0;
        } else {
            ++count;
            ++pos;
        }
    }
    return kGS1Ok;
}

QString GetGTIN(const QString& code)
{
    // Codes of 7 characters or fewer give an empty string. Every other character is narrowed to
    // its low byte for the parser.
    if (code.size() <= 7)
        return QString();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(code.size()));
    for (qsizetype i = 0; i < code.size(); ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(code.at(i).unicode() & 0xFF);
    TMarkingDesc desc;
    if (parse_gs1(bytes.data(), bytes.size(), desc) != kGS1Ok || desc.data_type != kCodeTypeDataMatrix)
        return QString();
    // A 29-byte tobacco code has no identifiers, so its first 14 characters are taken. Otherwise
    // the 14 characters right after the identifier whose offset kiz_id_offset holds (00 or 01) are
    // taken.
    if (desc.is_crypto_tobacco)
        return code.left(14);
    return code.mid(desc.kiz_id_offset + 2, 14);
}

// ---------------------------------------------------------------------------------------
// The decoder's table.

const TAIREc GS1AITable[] = {
    {"00", 18, 18},   {"01", 14, 14},   {"02", 14, 14},  {"03", 14, 14},   {"04", 16, 16},  {"10", 1, 20},
    {"11", 6, 6},     {"12", 6, 6},     {"13", 6, 6},    {"14", 6, 6},     {"15", 6, 6},    {"16", 6, 6},
    {"17", 6, 6},     {"18", 6, 6},     {"19", 6, 6},    {"20", 2, 2},     {"21", 1, 20},   {"22", 1, 20},
    {"240", 1, 30},   {"241", 1, 30},   {"242", 1, 6},   {"243", 1, 20},   {"250", 1, 30},  {"251", 1, 30},
    {"253", 1, 17},   {"254", 1, 20},   {"255", 1, 12},  {"30", 8, 8},     {"310", 6, 6},   {"311", 6, 6},
    {"312", 6, 6},    {"313", 6, 6},    {"314", 6, 6},   {"315", 6, 6},    {"316", 6, 6},   {"320", 6, 6},
    {"321", 6, 6},    {"322", 6, 6},    {"323", 6, 6},   {"324", 6, 6},    {"325", 6, 6},   {"326", 6, 6},
    {"327", 6, 6},    {"328", 6, 6},    {"329", 6, 6},   {"330", 6, 6},    {"331", 6, 6},   {"332", 6, 6},
    {"333", 6, 6},    {"334", 6, 6},    {"335", 6, 6},   {"336", 6, 6},    {"337", 6, 6},   {"340", 6, 6},
    {"341", 6, 6},    {"342", 6, 6},    {"343", 6, 6},   {"344", 6, 6},    {"345", 6, 6},   {"346", 6, 6},
    {"347", 6, 6},    {"348", 6, 6},    {"349", 6, 6},   {"350", 6, 6},    {"351", 6, 6},   {"352", 6, 6},
    {"353", 6, 6},    {"354", 6, 6},    {"355", 6, 6},   {"356", 6, 6},    {"357", 6, 6},   {"360", 6, 6},
    {"361", 6, 6},    {"362", 6, 6},    {"363", 6, 6},   {"364", 6, 6},    {"365", 6, 6},   {"366", 6, 6},
    {"367", 6, 6},    {"368", 6, 6},    {"369", 6, 6},   {"369", 6, 6},    {"37", 1, 8},    {"390", 1, 15},
    {"391", 4, 18},   {"392", 1, 15},   {"393", 4, 18},  {"394", 4, 4},    {"400", 1, 30},  {"401", 1, 30},
    {"402", 17, 17},  {"403", 1, 30},   {"410", 13, 13}, {"411", 13, 13},  {"412", 13, 13}, {"413", 13, 13},
    {"414", 13, 13},  {"415", 13, 13},  {"416", 13, 13}, {"420", 1, 20},   {"421", 4, 12},  {"422", 3, 3},
    {"423", 4, 15},   {"424", 3, 3},    {"425", 3, 15},  {"426", 3, 3},    {"427", 1, 3},   {"7001", 13, 13},
    {"7002", 1, 30},  {"7003", 10, 10}, {"7004", 1, 4},  {"7005", 1, 12},  {"7006", 6, 6},  {"7007", 6, 12},
    {"7008", 1, 3},   {"7009", 1, 10},  {"7010", 1, 2},  {"7020", 1, 20},  {"7021", 1, 20}, {"7022", 1, 20},
    {"7023", 1, 30},  {"7023", 1, 30},  {"703", 4, 30},  {"710", 1, 20},   {"711", 1, 20},  {"712", 1, 20},
    {"713", 1, 20},   {"8001", 14, 14}, {"8002", 1, 20}, {"8003", 15, 30}, {"8004", 1, 30}, {"8005", 6, 6},
    {"8006", 18, 18}, {"8007", 1, 34},  {"8008", 9, 12}, {"8010", 1, 30},  {"8011", 1, 12}, {"8012", 1, 20},
    {"8017", 18, 18}, {"8018", 18, 18}, {"8019", 1, 10}, {"8020", 1, 25},  {"8110", 1, 70}, {"8111", 4, 4},
    {"8112", 1, 70},  {"8200", 1, 70},  {"90", 1, 30},   {"91", 1, 90},    {"92", 1, 90},   {"93", 1, 90},
    {"94", 1, 90},    {"95", 1, 90},    {"96", 1, 90},   {"97", 1, 90},    {"98", 1, 90},   {"99", 1, 90},
};

const std::size_t GS1AITableSize = sizeof(GS1AITable) / sizeof(GS1AITable[0]);

bool GetAI(const QByteArray& token, TAIREc& rec)
{
    // Every id has 2 to 4 characters.
    if (token.size() < 2 || token.size() > 4)
        return false;
    // Each id is compared exactly, in table order, and the first matching row is copied out.
    for (std::size_t i = 0; i < GS1AITableSize; ++i) {
        if (token == GS1AITable[i].id) {
            rec = GS1AITable[i];
            return true;
        }
    }
    return false;
}

QByteArray GS1DecodeBraces(const QByteArray& code)
{
    // An empty code, or one that already starts with '(', is returned unchanged.
    if (code.isEmpty() || code.at(0) == '(')
        return code;

    const char gs = static_cast<char>(kGS1Separator);
    const qsizetype n = code.size();
    QByteArray token;
    QByteArray result;
    qsizetype i = 0;
    // The token grows by one character until it equals an id, and a GS resets it. A token longer
    // than four characters can no longer match, so the characters up to the next GS add nothing to
    // the result.
    while (i < n) {
        const char c = code.at(i++);
        if (c == gs) {
            token.clear();
            continue;
        }
        token.append(c);
        TAIREc rec{};
        if (!GetAI(token, rec))
            continue;

        QByteArray value;
        if (rec.min == rec.max) {
            value = code.mid(i, rec.max);
            i += rec.max;
        } else {
            qsizetype found = -1;
            // The search for a GS starts at min - 1 characters and ends at max. If none is found,
            // max characters are taken, and mid stops at the end of the code.
            for (qsizetype l = rec.min - 1; l <= rec.max; ++l) {
                if (i + l < n && code.at(i + l) == gs) {
                    found = l;
                    break;
                }
            }
            if (found >= 0) {
                value = code.mid(i, found);
                i += found + 1;
            } else {
                value = code.mid(i, rec.max);
                i += rec.max;
            }
        }
        // Example: '0112345678901234', then '21ABC', a GS and '91XY'. The token '01' takes a fixed
        // 14-character value, '21' ends at the GS, and '91' takes the rest, giving
        // '(01)12345678901234(21)ABC(91)XY'.
        result += '(' + token + ')' + value;
        token.clear();
    }
    return result;
}
