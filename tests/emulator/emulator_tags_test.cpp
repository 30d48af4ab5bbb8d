// The register's tag engine: each tag type read from the property that fits it and encoded as the
// storage receives it (the record shown in the request frame and kept with the receipt), the
// values it refuses, composites opened, filled and sent, the receipt attributes that travel as
// tags, and the component's tag dictionary.
#include "common/code_pages.h"
#include "driver/kelvane.h"
#include "platform/emulator/area_fiscal_status.h"
#include "platform/emulator/area_tags.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/fiscal_model.h"
#include "tests/support/fiscal_tags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::Kelvane;
using kelvane::OleDateTime;
namespace codes = emu::codes;

namespace {

// Wraps raw bytes, embedded NULs included because the size is given, into the text form that the
// component's binary properties take.
QString binText(const char* bytes, int size) { return bytesToText(QByteArray(bytes, size)); }

class EmulatorTags : public ::testing::Test {
protected:
    // Each test starts with the session open and a receipt holding one item on the first register,
    // since tags go into the open document; the receipt-attribute test below shows the refusal
    // once the document is dropped.
    EmulatorTags() { testsupport::openReceiptWithItem(); }

    static void device(const std::function<void(emu::EmulatedDevice&)>& fn) { EmulatorControl::withDevice(fn); }
    static std::vector<emu::SentFiscalTag> sent() { return testsupport::sentTags(); }
    static QString record(const emu::FiscalTag& tag)
    {
        // Shows the encoded bytes as upper-case hex pairs separated by spaces, e.g. "E8 03 02 00
        // 34 12", the same text that is searched for in ECRInput.
        return QString::fromLatin1(emu::fiscalTagBytes(tag).toHex(' ').toUpper());
    }
    void sendTag(int tag, int type, const std::function<void(Kelvane&)>& value)
    {
        k.setTagNumber(tag);
        k.setTagType(type);
        value(k);
        // Only FNSendTag's code is kept; the property setters are not checked, so a refused value
        // shows up here at the send.
        result_ = k.FNSendTag();
    }

    emu::EmulatorScope scope;
    Kelvane k;
    // Starts at -1, so a test that never sends cannot pass on a zero result.
    int32_t result_ = -1;
};

struct EncodingCase {
    const char* name;
    int tag;
    int type;
    std::function<void(Kelvane&)> value;
    // The tag number in two bytes, lowest first, then the two-byte length, then the value: tag
    // 1000 is 0x03E8, giving "E8 03", and a two-byte value gives "02 00".
    const char* record; // tag, length, value bytes
};

// Every type, read from its property and sent as one record.
TEST_F(EmulatorTags, EachTypeIsEncodedAsTheStorageReceivesIt)
{
    // 17 May 2024 at 00:00; the record expects 0x66469E00 = 1715904000 = 19860 days × 86400, so
    // the local date and time are counted as seconds since 1970 with no zone shift.
    const OleDateTime midnight = OleDateTime::fromDate(QDate(2024, 5, 17));
    const EncodingCase cases[] = {
        {"byte", 1057, 0, [](Kelvane& x) { x.setTagValueInt(4); }, "21 04 01 00 04"},
        {"uint16", 1000, 1, [](Kelvane& x) { x.setTagValueInt(0x1234); }, "E8 03 02 00 34 12"},
        {"uint32, the bit pattern of -1", 1000, 2, [](Kelvane& x) { x.setTagValueInt(-1); }, "E8 03 04 00 FF FF FF FF"},
        {"VLN digits in as few bytes as hold them", 1082, 3,
         [](Kelvane& x) {
             // Length 0 asks for the shortest form: 1050 is 0x041A, two bytes "1A 04", lowest
             // first.
             x.setTagValueLength(0);
             x.setTagValueVLN(QStringLiteral("1050"));
         },
         "3A 04 02 00 1A 04"},
        {"VLN digits in the length given", 1082, 3,
         [](Kelvane& x) {
             // With length 6 the same 1050 is padded with zero bytes up to six.
             x.setTagValueLength(6);
             x.setTagValueVLN(QStringLiteral("1050"));
         },
         "3A 04 06 00 1A 04 00 00 00 00"},
        {"VLN from the binary value written later", 1082, 3,
         [](Kelvane& x) {
             x.setTagValueVLN(QStringLiteral("999"));
             x.setTagValueBin(binText("\x01\x02", 2));
             // Of the digits and the binary value, the one written last is sent, here the two
             // bytes 01 02; the length written after it does not bring the digits back.
             x.setTagValueLength(2);
         },
         "3A 04 02 00 01 02"},
        {"VLN from the digits written later", 1082, 3,
         [](Kelvane& x) {
             x.setTagValueBin(binText("\x01\x02", 2));
             x.setTagValueLength(0);
             // Digits written after the binary value win: 255 fits in one byte, FF.
             x.setTagValueVLN(QStringLiteral("255"));
         },
         "3A 04 01 00 FF"},
        {"FVLN from a double", 1023, 11,
         [](Kelvane& x) {
             x.setTagValueLength(0);
             // The first FVLN byte is the count of decimal places, then the digits as an integer:
             // 1.5 is one place and 15, so "01 0F".
             x.setTagValueFVLND(1.5);
         },
         "FF 03 02 00 01 0F"},
        {"FVLN from a currency written later", 1023, 11,
         [](Kelvane& x) {
             x.setTagValueLength(0);
             x.setTagValueFVLND(7);
             // Raw 22500 is 2.2500 at four places; written after the double, it replaces 7 and is
             // sent with its trailing zeros dropped: two places and 225 = 0xE1.
             x.setTagValueFVLN(Currency::fromRaw(22500));
         },
         "FF 03 02 00 02 E1"},
        {"FVLN of the older code in the length given", 1023, 4,
         [](Kelvane& x) {
             x.setTagValueLength(4);
             // Type 4 takes the same encoding: 0.001 is three places and 1, padded with zeros to
             // the four bytes given.
             x.setTagValueFVLND(0.001);
         },
         "FF 03 04 00 03 01 00 00"},
        {"FVLN of a whole number", 1023, 11,
         [](Kelvane& x) {
             x.setTagValueLength(0);
             // A whole number has zero places: 300 = 0x012C, giving "00 2C 01".
             x.setTagValueFVLND(300);
         },
         "FF 03 03 00 00 2C 01"},
        {"bit field", 1205, 5, [](Kelvane& x) { x.setTagValueBin(binText("\x05\x00\x00\x80", 4)); },
         "B5 04 04 00 05 00 00 80"},
        {"Unix time of the local date and time", 1178, 6, [midnight](Kelvane& x) { x.setTagValueDateTime(midnight); },
         "9A 04 04 00 00 9E 46 66"},
        {"string in Windows-1251", 1008, 7, [](Kelvane& x) { x.setTagValueStr(QStringLiteral("aЯ")); },
         "F0 03 02 00 61 DF"},
        {"empty string", 1008, 7, [](Kelvane& x) { x.setTagValueStr(QString()); }, "F0 03 00 00"},
        {"byte array", 1162, 9, [](Kelvane& x) { x.setTagValueBin(binText("\x00\xFF", 2)); }, "8A 04 02 00 00 FF"},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Sent tags pile up on the device across iterations, so the list is emptied to make each
        // case's record the only one.
        device([](emu::EmulatedDevice& d) { d.state<emu::FiscalTagsState>().sent.clear(); });
        sendTag(c.tag, c.type, c.value);
        ASSERT_EQ(result_, 0) << k.ResultCodeDescription().toStdString();
        const auto tags = sent();
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tags[0].tag.type, c.type);
        EXPECT_EQ(record(tags[0].tag).toStdString(), c.record);
        // The record must also appear in the request frame text that the component shows, not only
        // in what the storage kept.
        EXPECT_TRUE(k.ECRInput().contains(QString::fromLatin1(c.record))) << k.ECRInput().toStdString();
    }
}

struct RefusalCase {
    const char* name;
    int type;
    std::function<void(Kelvane&)> value;
};

TEST_F(EmulatorTags, ValuesOutsideTheirTypeAreRefusedAndNothingIsSent)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RefusalCase cases[] = {
        {"byte above 255", 0, [](Kelvane& x) { x.setTagValueInt(256); }},
        {"negative byte", 0, [](Kelvane& x) { x.setTagValueInt(-1); }},
        {"uint16 above 65535", 1, [](Kelvane& x) { x.setTagValueInt(65536); }},
        {"negative VLN", 3, [](Kelvane& x) { x.setTagValueVLN(QStringLiteral("-5")); }},
        {"VLN not digits", 3, [](Kelvane& x) { x.setTagValueVLN(QStringLiteral("12a")); }},
        {"VLN too long for its length", 3,
         [](Kelvane& x) {
             // 70000 is 0x011170, three bytes, more than the two allowed.
             x.setTagValueLength(2);
             x.setTagValueVLN(QStringLiteral("70000"));
         }},
        {"VLN of an empty binary value", 3, [](Kelvane& x) { x.setTagValueBin(QString()); }},
        {"VLN of nine bytes", 3, [](Kelvane& x) { x.setTagValueBin(binText("123456789", 9)); }},
        {"negative FVLN", 11, [](Kelvane& x) { x.setTagValueFVLND(-0.5); }},
        {"undefined FVLN", 11, [nan](Kelvane& x) { x.setTagValueFVLND(nan); }},
        {"FVLN in one byte", 11,
         [](Kelvane& x) {
             // 1 encodes as 00 01, two bytes, which a length of one cannot hold.
             x.setTagValueLength(1);
             x.setTagValueFVLND(1);
         }},
        {"empty bit field", 5, [](Kelvane& x) { x.setTagValueBin(QString()); }},
        {"composite as a single tag", 8, [](Kelvane&) {}},
        {"type the component lacks", 12, [](Kelvane&) {}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Properties stay on k between iterations; the length goes back to 0 so that one case's
        // length (2 or 1) cannot decide the next.
        k.setTagValueLength(0);
        // Every case uses tag 1000; only the type and the value vary, so the refusal comes from
        // them alone.
        sendTag(1000, c.type, c.value);
        EXPECT_EQ(result_, codes::kInvalidValue);
        // A refused value leaves nothing in the storage's sent list.
        EXPECT_TRUE(sent().empty());
    }
}

// A composite: members in order inside one record under the number it was begun with; empty
// ones are sent too; a refused member leaves the composite open with what it holds.
TEST_F(EmulatorTags, CompositesAreOpenedFilledAndSent)
{
    k.setTagNumber(1256);
    // Beginning the composite fixes its number, 1256; members are added afterwards under their own
    // numbers.
    ASSERT_EQ(k.FNBeginSTLVTag(), 0);
    k.setTagNumber(1227);
    k.setTagType(7);
    k.setTagValueStr(QStringLiteral("AB"));
    ASSERT_EQ(k.FNAddTag(), 0);
    k.setTagNumber(1271);
    k.setTagType(0);
    k.setTagValueInt(300);
    // 300 does not fit in a byte; the member is refused, but the composite stays open with the
    // "AB" member it already holds.
    EXPECT_EQ(k.FNAddTag(), codes::kInvalidValue);
    k.setTagType(8);
    EXPECT_EQ(k.FNAddTag(), codes::kInvalidValue); // no composite inside a composite
    k.setTagType(0);
    k.setTagValueInt(7);
    // The type goes back to 0 and the value to one that fits, so 1271 is accepted as a byte.
    ASSERT_EQ(k.FNAddTag(), 0);
    // Record: E8 04 (1256), length 0x0B = 11, made of the six bytes of the string member (CB 04 02
    // 00 41 42) and the five of the byte member (F7 04 01 00 07).
    ASSERT_EQ(k.FNSendSTLVTag(), 0);

    k.setTagNumber(1261);
    ASSERT_EQ(k.FNBeginSTLVTag(), 0);
    // An empty composite begun under 1261 is still sent, as four bytes with length zero, and in
    // operation scope.
    ASSERT_EQ(k.FNSendSTLVTagOperation(), 0);

    const auto tags = sent();
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(record(tags[0].tag).toStdString(), "E8 04 0B 00 CB 04 02 00 41 42 F7 04 01 00 07");
    EXPECT_EQ(tags[0].scope, emu::SentFiscalTag::Scope::Document);
    EXPECT_EQ(record(tags[1].tag).toStdString(), "ED 04 00 00");
    EXPECT_EQ(tags[1].scope, emu::SentFiscalTag::Scope::Operation);
    EXPECT_TRUE(k.ECRInput().contains(QStringLiteral("ED 04 00 00")));
    // Sending closes the composite, so a second send finds nothing open and is refused.
    EXPECT_EQ(k.FNSendSTLVTag(), codes::kNotInThisMode); // sent: nothing open any more
}

// The customer's and sender's addresses and the user attribute are tags of the open document.
TEST_F(EmulatorTags, ReceiptAttributesGoIntoTheOpenDocument)
{
    k.setCustomerEmail(QStringLiteral("a@b"));
    ASSERT_EQ(k.FNSendCustomerEmail(), 0);
    k.setEmailAddress(QStringLiteral("c@d"));
    ASSERT_EQ(k.FNSendSenderEmail(), 0);
    k.setUserAttributeName(QStringLiteral("N"));
    k.setUserAttributeValue(QStringLiteral("V"));
    ASSERT_EQ(k.FNSendUserAttribute(), 0);
    const auto tags = sent();
    ASSERT_EQ(tags.size(), 3u);
    // The customer address goes under F0 03 (1008) and the sender under 5D 04 (1117); the user
    // attribute is a composite 3C 04 (1084) of name 3D 04 and value 3E 04, each with one byte, so
    // 2 × 5 = 10 = 0x0A.
    EXPECT_EQ(record(tags[0].tag).toStdString(), "F0 03 03 00 61 40 62");
    EXPECT_EQ(record(tags[1].tag).toStdString(), "5D 04 03 00 63 40 64");
    EXPECT_EQ(record(tags[2].tag).toStdString(), "3C 04 0A 00 3D 04 01 00 4E 3E 04 01 00 56");
    for (const emu::SentFiscalTag& t : tags)
        EXPECT_EQ(t.scope, emu::SentFiscalTag::Scope::Document);

    // No document open: the storage refuses.
    device([](emu::EmulatedDevice& d) { d.document.drop(); });
    // Once the document is dropped, each of the three sends gets kFnWrongState, and the sent count
    // stays at three.
    EXPECT_EQ(k.FNSendCustomerEmail(), codes::kFnWrongState);
    EXPECT_EQ(k.FNSendSenderEmail(), codes::kFnWrongState);
    EXPECT_EQ(k.FNSendUserAttribute(), codes::kFnWrongState);
    EXPECT_EQ(sent().size(), 3u);
}

TEST(EmulatorTagDictionary, DescribesKnownTagsAndRefusesOthers)
{
    emu::EmulatorScope scope;
    Kelvane k;
    struct Case {
        int tag;
        int type;
        int length;
        const char* description;
    };
    const Case cases[] = {
        {1008, 7, 64, "Телефон или электронный адрес покупателя"},
        {1082, 3, 6, "Сумма оплаты безналичными"},
        {1023, 11, 8, "Количество предмета расчета"},
        {1178, 6, 4, "Дата совершения корректируемого расчета"},
        {1205, 5, 4, "Коды причин изменения сведений о ККТ"},
        {1256, 8, 1024, "Сведения о покупателе (клиенте)"},
        {1271, 0, 1, "Идентификатор операции"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        k.setTagNumber(c.tag);
        // The lookup fills TagType, TagValueLength and TagDescription from the dictionary entry.
        ASSERT_EQ(k.FNGetTagDescription(), 0);
        EXPECT_EQ(k.TagType(), c.type);
        EXPECT_EQ(k.TagValueLength(), c.length);
        EXPECT_EQ(k.TagDescription(), QString::fromUtf8(c.description));
    }
    // Every tag the receipt pages send is known, with a type of the component's list.
    for (int tag : {1005, 1016, 1026, 1044, 1057, 1073, 1074, 1075, 1084, 1085, 1086, 1117, 1171, 1173,
                    1179, 1222, 1223, 1224, 1225, 1226, 1227, 1228, 1235, 1236, 1237, 1238, 1243, 1244,
                    1245, 1246, 1254, 1260, 1261, 1262, 1263, 1264, 1265, 1270, 1272, 1273}) {
        // Checked directly on the dictionary: each listed number must have an entry with a
        // positive maximum length.
        const emu::TagInfo* info = emu::findTagInfo(tag);
        ASSERT_NE(info, nullptr) << tag;
        EXPECT_GT(info->maxLength, 0) << tag;
    }
    k.setTagNumber(4999);
    EXPECT_EQ(k.FNGetTagDescription(), codes::kBadParameter);
    // The last case, 1271, left type 0; the failed lookup of the unknown 4999 does not change it.
    EXPECT_EQ(k.TagType(), 0); // left as it was
    // The refusal still sets a description text.
    EXPECT_FALSE(k.ResultCodeDescription().isEmpty());
}

} // namespace
