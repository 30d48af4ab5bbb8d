// Fiscal tags: the order of the writes before each method, the check of its code, and what the
// register records per document and composite.
#include "tdriver_fixture.h"

#include "common/errors.h"
#include "platform/emulator/area_fiscal_status.h"
#include "platform/emulator/area_tags.h"

#include <functional>

using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::OleDateTime;

namespace {

using FiscalTags = TDriverFixture;

// A fixed moment shared by the case table and the composite test, so the expected TagValueDateTime
// text and the recorded value compare exactly.
const OleDateTime kWhen = OleDateTime::fromQDateTime(QDateTime(QDate(2024, 5, 17), QTime(13, 45, 10)));

// One helper under test: how to call it, the register method it must end with, and the property
// writes expected before that call, in order.
struct TagCase {
    const char* name;
    std::function<void(TDriver&)> call;
    Method method;
    QStringList writes;
};

// Builds the expected traffic for every tag helper. The date text comes from variantText, so
// expected strings follow its date format. Each helper writes a fixed type: 0 for AddTagByte, 7
// for text, 6 for dates and 3 for VLN. The STLV helpers write only the tag number.
std::vector<TagCase> tagCases()
{
    const QString when = kelvane::variantText(kWhen);
    return {
        {"AddTagByte",
         [](TDriver& d) { d.AddTagByte(1236, 4); },
         Method::FNAddTag,
         {"set TagNumber = 1236", "set TagType = 0", "set TagValueInt = 4"}},
        {"AddTagStr",
         [](TDriver& d) { d.AddTagStr(1237, QStringLiteral("ID-7")); },
         Method::FNAddTag,
         {"set TagNumber = 1237", "set TagType = 7", "set TagValueStr = ID-7"}},
        {"AddTagUnixTime",
         [](TDriver& d) { d.AddTagUnixTime(1273, kWhen); },
         Method::FNAddTag,
         {"set TagNumber = 1273", "set TagType = 6", "set TagValueDateTime = " + when}},
        {"AddTagVLN",
         [](TDriver& d) { d.AddTagVLN(1082, QStringLiteral("12345")); },
         Method::FNAddTag,
         {"set TagNumber = 1082", "set TagType = 3", "set TagValueVLN = 12345"}},
        {"SendTagStr",
         [](TDriver& d) { d.SendTagStr(1192, QStringLiteral("x")); },
         Method::FNSendTag,
         {"set TagNumber = 1192", "set TagType = 7", "set TagValueStr = x"}},
        {"SendTagStrOperation",
         [](TDriver& d) { d.SendTagStrOperation(1262, QStringLiteral("030")); },
         Method::FNSendTagOperation,
         {"set TagNumber = 1262", "set TagType = 7", "set TagValueStr = 030"}},
        {"SendTagUnixTime",
         [](TDriver& d) { d.SendTagUnixTime(1178, kWhen); },
         Method::FNSendTag,
         {"set TagNumber = 1178", "set TagType = 6", "set TagValueDateTime = " + when}},
        {"SendTagUnixTimeOperation",
         [](TDriver& d) { d.SendTagUnixTimeOperation(1178, kWhen); },
         Method::FNSendTagOperation,
         {"set TagNumber = 1178", "set TagType = 6", "set TagValueDateTime = " + when}},
        {"BeginSTLVTag", [](TDriver& d) { d.BeginSTLVTag(1256); }, Method::FNBeginSTLVTag, {"set TagNumber = 1256"}},
        {"SendSTLVTag", [](TDriver& d) { d.SendSTLVTag(1256); }, Method::FNSendSTLVTag, {"set TagNumber = 1256"}},
        {"SendSTLVTagOperation",
         [](TDriver& d) { d.SendSTLVTagOperation(1260); },
         Method::FNSendSTLVTagOperation,
         {"set TagNumber = 1260"}},
    };
}

// For each helper, a forced result of 0 must give exactly the expected writes followed by one
// call, with no exception. A forced 115 must throw SilentAbort, so each helper checks the method's
// return.
TEST_F(FiscalTags, EachHelperWritesNumberTypeValueThenCallsAndChecks)
{
    for (const TagCase& c : tagCases()) {
        SCOPED_TRACE(c.name);
        // The register's answer is forced, so only the helper's own order is seen.
        emu::EmulatorControl::forceResult(c.method, 0);
        recording().clear();
        EXPECT_NO_THROW(c.call(drv()));
        EXPECT_EQ(writesAndCalls(), c.writes + QStringList{QStringLiteral("call ") + kelvane::info(c.method).name});

        emu::EmulatorControl::forceResult(c.method, 115);
        EXPECT_THROW(c.call(drv()), SilentAbort);
    }
}

// Fixture with a receipt already open, holding two operations and document number 40. Tags
// recorded in it are expected against document 41 and operation 2.
class FiscalTagsInReceipt : public TDriverFixture {
protected:
    FiscalTagsInReceipt()
    {
        emu::EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
            d.documentOpen = true;
            d.operationsInDocument = 2;
            d.documentNumber = 40;
        });
    }
    // Copies the recorded tags out under withDevice, so the test inspects a snapshot rather than
    // the live device state.
    static std::vector<emu::SentFiscalTag> sent()
    {
        std::vector<emu::SentFiscalTag> out;
        emu::EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { out = d.state<emu::FiscalTagsState>().sent; });
        return out;
    }
};

// A composite begun with BeginSTLVTag collects the following AddTag members until SendSTLVTag
// records it once for the whole document. A later SendTagStrOperation is bound to the current
// operation instead. Members keep call order and their types, 7 for text and 6 for the date.
TEST_F(FiscalTagsInReceipt, ACompositeIsRecordedWithItsMembersInOrder)
{
    drv().BeginSTLVTag(1256);
    drv().AddTagStr(1227, QStringLiteral("Иванов"));
    drv().AddTagByte(1271, 3);
    drv().AddTagUnixTime(1273, kWhen);
    drv().SendSTLVTag(1256);
    drv().SendTagStrOperation(1262, QStringLiteral("030"));

    const auto tags = sent();
    ASSERT_EQ(tags.size(), 2u);
    const emu::SentFiscalTag& composite = tags[0];
    EXPECT_EQ(composite.scope, emu::SentFiscalTag::Scope::Document);
    // One more than the stored document number 40.
    EXPECT_EQ(composite.documentNumber, 41);
    EXPECT_EQ(composite.tag.tag, 1256);
    ASSERT_EQ(composite.tag.members.size(), 3u);
    EXPECT_EQ(composite.tag.members[0].tag, 1227);
    EXPECT_EQ(composite.tag.members[0].type, 7);
    EXPECT_EQ(composite.tag.members[0].value, DriverVariant(QStringLiteral("Иванов")));
    EXPECT_EQ(composite.tag.members[1].value, DriverVariant(int32_t(3)));
    EXPECT_EQ(composite.tag.members[2].type, 6);
    EXPECT_EQ(composite.tag.members[2].value, DriverVariant(kWhen));

    EXPECT_EQ(tags[1].scope, emu::SentFiscalTag::Scope::Operation);
    EXPECT_EQ(tags[1].operation, 2);
    EXPECT_EQ(tags[1].tag.tag, 1262);
    EXPECT_EQ(tags[1].tag.value, DriverVariant(QStringLiteral("030")));
}

// Each refusal throws SilentAbort. Members need a begun composite, and sending needs one too. A
// VLN such as "12a" is refused, and operation tags need an operation in the document.
TEST_F(FiscalTagsInReceipt, RefusedTagsEndTheCaller)
{
    EXPECT_THROW(drv().AddTagStr(1227, QStringLiteral("x")), SilentAbort); // no composite begun
    EXPECT_THROW(drv().SendSTLVTag(1256), SilentAbort);
    drv().BeginSTLVTag(1256);
    EXPECT_THROW(drv().AddTagVLN(1082, QStringLiteral("12a")), SilentAbort);
    drv().SendSTLVTag(1270); // an empty composite may still be sent; it keeps its begun number
    // This send is the first recording, so index 0 is the empty composite.
    EXPECT_EQ(sent().at(0).tag.tag, 1256);

    emu::EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.operationsInDocument = 0; });
    EXPECT_THROW(drv().SendTagStrOperation(1262, QStringLiteral("030")), SilentAbort); // no item yet
    drv().BeginSTLVTag(1260);
    // With no operation in the document, the composite begun for 1260 cannot be sent as an
    // operation tag.
    EXPECT_THROW(drv().SendSTLVTagOperation(1260), SilentAbort);
    // Only the earlier empty composite stays recorded; the refused sends added nothing.
    EXPECT_EQ(sent().size(), 1u);
}

// FNSendTag goes where the register has a document open: the fiscal storage's registration
// report (read by the tag's type), else the open receipt, else the storage refuses with 2.
struct SendTagCase {
    const char* name;
    // Where the send should land. Refused also means the test opens no document beforehand.
    enum class Into { Registration, Receipt, Refused } into;
    std::function<void(TDriver&)> send;
    // Expected number, type and value of the recorded tag; the Refused case leaves them empty
    // because nothing is compared.
    int tag;
    int type;
    DriverVariant value;
};

class FNSendTagTarget : public TDriverFixture, public ::testing::WithParamInterface<SendTagCase> {};

// Setup depends on the case: a registration report begun with report type 2, an open receipt in an
// open session, or nothing. The sent tag must then appear in exactly one of the two stores, the
// fiscal status's sentTags or the receipt's sent list.
TEST_P(FNSendTagTarget, RecordsIntoTheOpenDocument)
{
    const SendTagCase& c = GetParam();
    if (c.into == SendTagCase::Into::Registration) {
        drv().setReportTypeInt(2); // a re-registration: the shipped storage is in fiscal mode
        // The report must begin with 0; otherwise the registration cases would send with no
        // document open.
        ASSERT_EQ(drv().FNBeginRegistrationReport(), 0);
    } else if (c.into == SendTagCase::Into::Receipt) {
        emu::EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
            d.sessionOpen = true;
            d.documentOpen = true;
            d.documentNumber = 40;
        });
    }
    if (c.into == SendTagCase::Into::Refused) {
        EXPECT_THROW(c.send(drv()), SilentAbort);
        // The storage's refusal code 2 stays in ResultCode after the SilentAbort.
        EXPECT_EQ(drv().ResultCode(), 2);
    } else {
        ASSERT_NO_THROW(c.send(drv()));
    }

    std::vector<emu::FiscalTag> registration;
    std::vector<emu::SentFiscalTag> receipt;
    // Both stores are copied in one withDevice call, so they are read from the same state.
    emu::EmulatorControl::withDevice([&](emu::EmulatedDevice& d) {
        registration = d.state<emu::FiscalStatusState>().sentTags;
        receipt = d.state<emu::FiscalTagsState>().sent;
    });
    const emu::FiscalTag* got = nullptr;
    switch (c.into) {
    case SendTagCase::Into::Registration:
        EXPECT_TRUE(receipt.empty());
        ASSERT_EQ(registration.size(), 1u);
        got = &registration[0];
        break;
    case SendTagCase::Into::Receipt:
        EXPECT_TRUE(registration.empty());
        ASSERT_EQ(receipt.size(), 1u);
        EXPECT_EQ(receipt[0].scope, emu::SentFiscalTag::Scope::Document);
        // As in the receipt fixture, the stored document number 40 yields 41.
        EXPECT_EQ(receipt[0].documentNumber, 41);
        got = &receipt[0].tag;
        break;
    case SendTagCase::Into::Refused:
        EXPECT_TRUE(registration.empty());
        EXPECT_TRUE(receipt.empty());
        // A refused send has no record to compare, so the test ends here.
        return;
    }
    EXPECT_EQ(got->tag, c.tag);
    EXPECT_EQ(got->type, c.type);
    EXPECT_EQ(got->value, c.value);
}

// Sends a tag through the bare properties, as the byte and VLN cases need: number, then type, then
// the value setter the caller gives, then FNSendTag. Its result is passed to TDriver::Check.
void sendRaw(TDriver& d, int tag, int type, const std::function<void(TDriver&)>& value)
{
    d.setTagNumber(tag);
    d.setTagType(type);
    value(d);
    TDriver::Check(d.FNSendTag());
}

// The name generator turns each case's name into the test name, so the names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FNSendTagTarget,
    ::testing::Values(SendTagCase{"DateIntoRegistrationReport", SendTagCase::Into::Registration,
                                  [](TDriver& d) { d.SendTagUnixTime(1012, kWhen); }, 1012, 6, DriverVariant(kWhen)},
                      SendTagCase{"TextIntoRegistrationReport", SendTagCase::Into::Registration,
                                  [](TDriver& d) { d.SendTagStr(1203, QStringLiteral("500100732259")); }, 1203, 7,
                                  DriverVariant(QStringLiteral("500100732259"))},
                      SendTagCase{"ByteIntoRegistrationReport", SendTagCase::Into::Registration,
                                  [](TDriver& d) { sendRaw(d, 1057, 0, [](TDriver& x) { x.setTagValueInt(4); }); },
                                  1057, 0, DriverVariant(int32_t(4))},
                      SendTagCase{"VLNIntoRegistrationReport", SendTagCase::Into::Registration,
                                  [](TDriver& d) {
                                      // The VLN value is set as text and is expected back as a
                                      // string variant "12345".
                                      sendRaw(d, 1082, 3,
                                              [](TDriver& x) { x.setTagValueVLN(QStringLiteral("12345")); });
                                  },
                                  1082, 3, DriverVariant(QStringLiteral("12345"))},
                      SendTagCase{"TextIntoOpenReceipt", SendTagCase::Into::Receipt,
                                  [](TDriver& d) { d.SendTagStr(1192, QStringLiteral("x")); }, 1192, 7,
                                  DriverVariant(QStringLiteral("x"))},
                      SendTagCase{"DateIntoOpenReceipt", SendTagCase::Into::Receipt,
                                  [](TDriver& d) { d.SendTagUnixTime(1178, kWhen); }, 1178, 6, DriverVariant(kWhen)},
                      SendTagCase{"NoDocumentOpen", SendTagCase::Into::Refused,
                                  [](TDriver& d) { d.SendTagStr(1192, QStringLiteral("x")); }, 0, 0, DriverVariant()}),
    [](const ::testing::TestParamInfo<SendTagCase>& i) { return std::string(i.param.name); });

} // namespace
