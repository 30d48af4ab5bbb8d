// The tag page against the emulated register: the type list and the editors each type enables
// (none for a type the list lacks), only the enabled editors reaching the driver, the binary
// value with its length, the 32-bit integer and its range, the date and time without
// milliseconds, the description request, and the send buttons leaving the code to the panel.
#include "tests/support/page_test_fixture.h"

#include "common/code_pages.h"
#include "tester/pages/fiscal-storage/fmu_fn_tag.h"
#include "tests/support/fiscal_tags.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;

class FnTagPageTest : public PageTest {
protected:
    TfmFNTag* page()
    {
        if (!page_)
            page_ = open<TfmFNTag>();
        return page_;
    }
    fmuFNTag::Editors enabledEditors()
    {
        TfmFNTag* p = page();
        fmuFNTag::Editors e;
        e.integer = p->edtTagValueInt->isEnabled();
        e.string = p->edtTagValueStr->isEnabled();
        e.fvln = p->edtTagVAlueFVLN->isEnabled();
        e.binary = p->edtTagValueBin->isEnabled();
        e.length = p->edtTagValueLength->isEnabled();
        e.dateTime = p->dtPickerDate->isEnabled();
        EXPECT_EQ(p->dtPickerDate->isEnabled(), p->dtPickerTime->isEnabled());
        return e;
    }
    void choose(int code, const char* number = "1000")
    {
        page()->SetTagType(code);
        page()->edtTagNumber->setText(QString::fromLatin1(number));
    }

    TfmFNTag* page_ = nullptr;
};

TEST_F(FnTagPageTest, FormAndTypeList)
{
    TfmFNTag* p = page();
    EXPECT_EQ(p->objectName(), "fmFNTag");
    EXPECT_EQ(p->windowTitle(), "Теги ОФД");
    const QStringList captions = {"0. Тип Byte",  "1. Тип Uint16",           "2. Тип UInt32",     "3. Тип VLN",
                                  "11. Тип FVLN", "5. Тип \"битовое поле\"", "6. Тип UnixTime\"", "7. Тип \"строка\"\"",
                                  "8. Тип STLV",  "9. Тип ByteArray"};
    const QList<int> codes = {0, 1, 2, 3, 11, 5, 6, 7, 8, 9};
    ASSERT_EQ(p->cbTagType->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(p->cbTagType->itemText(i), captions[i]);
        EXPECT_EQ(p->cbTagType->itemData(i).toInt(), codes[i]);
    }
    EXPECT_EQ(p->GetTagType(), 0);
    EXPECT_EQ(p->edtTagValueStr->text(), " ");
    EXPECT_TRUE(p->edtTagDescription->isReadOnly());
}

// The editors by type code; a code the list lacks (4 among them) selects nothing and leaves every
// editor off.
TEST_F(FnTagPageTest, TheTypeEnablesItsEditors)
{
    TfmFNTag* p = page();
    using E = fmuFNTag::Editors;
    const E integer{.integer = true};
    const E binary{.binary = true, .length = true};
    const E fvln{.fvln = true, .length = true};
    const E none{};
    const std::pair<int, E> cases[] = {
        {0, integer},
        {1, integer},
        {2, integer},
        {3, binary},
        {4, none},
        {5, binary},
        {6, E{.dateTime = true}},
        {7, E{.string = true}},
        {8, none},
        {9, none},
        {10, none},
        {11, fvln},
        {42, none},
    };
    for (const auto& [code, editors] : cases) {
        SCOPED_TRACE(code);
        p->SetTagType(code);
        EXPECT_EQ(enabledEditors(), editors);
        EXPECT_EQ(p->GetTagType(), p->cbTagType->currentIndex() < 0 ? -1 : code);
    }
    EXPECT_EQ(fmuFNTag::EditorsOf(4), fvln); // the table's own row for the code
}

// Only the enabled editors are written: after a string, a byte does not write the text again.
TEST_F(FnTagPageTest, OnlyTheEnabledEditorsReachTheDriver)
{
    TfmFNTag* p = page();
    testsupport::openReceiptWithItem();
    choose(7, "1008");
    p->btnFNSendTag->click();
    EXPECT_EQ(lastCall("FNSendTag").writtenNames(), QStringList({"TagNumber", "TagType", "TagValueStr"}));
    EXPECT_EQ(written(0, Prop::TagValueStr), DriverVariant(QStringLiteral(" "))); // the default blank, exactly
    choose(0, "1057");
    p->edtTagValueInt->setText(QStringLiteral("4"));
    p->btnSendTagOperation->click();
    EXPECT_EQ(lastCall("FNSendTagOperation").writtenNames(), QStringList({"TagNumber", "TagType", "TagValueInt"}));
    choose(11, "1023");
    p->edtTagVAlueFVLN->setText(QStringLiteral("1,5"));
    p->btnFNSendTag->click();
    EXPECT_EQ(lastCall("FNSendTag").writtenNames(),
              QStringList({"TagNumber", "TagType", "TagValueFVLND", "TagValueLength"}));
    EXPECT_EQ(lastCall("FNSendTag").written(Prop::TagValueFVLND), DriverVariant(1.5));
    const auto tags = testsupport::sentTags();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].tag.value, DriverVariant(QStringLiteral(" ")));
    EXPECT_EQ(tags[1].scope, emu::SentFiscalTag::Scope::Operation);
    EXPECT_EQ(emu::fiscalTagBytes(tags[2].tag).toHex(' '), QByteArray("ff 03 02 00 01 0f"));
    EXPECT_EQ(panel(), panelText(0));
}

// A VLN goes as binary bytes with their length, never through TagValueVLN; a length outside 1-8
// gives an empty value, which the register refuses.
TEST_F(FnTagPageTest, AVLNIsSentAsBinaryWithItsLength)
{
    TfmFNTag* p = page();
    testsupport::openReceiptWithItem();
    choose(3, "1082");
    p->edtTagValueBin->setText(QStringLiteral("4660"));
    p->edtTagValueLength->setText(QStringLiteral("2"));
    p->btnFNSendTag->click();
    const emu::JournalEntry e = lastCall("FNSendTag");
    EXPECT_EQ(e.writtenNames(), QStringList({"TagNumber", "TagType", "TagValueBin", "TagValueLength"}));
    EXPECT_EQ(e.written(Prop::TagValueBin), DriverVariant(bytesToText(QByteArray("\x34\x12", 2))));
    EXPECT_EQ(e.written(Prop::TagValueLength), DriverVariant(int32_t(2)));
    EXPECT_EQ(panel(), panelText(0));
    ASSERT_EQ(testsupport::sentTags().size(), 1u);
    EXPECT_EQ(emu::fiscalTagBytes(testsupport::sentTags()[0].tag).toHex(' '), QByteArray("3a 04 02 00 34 12"));

    for (const char* length : {"0", "9"}) {
        SCOPED_TRACE(length);
        p->edtTagValueLength->setText(QString::fromLatin1(length));
        p->btnFNSendTag->click();
        EXPECT_EQ(lastCall("FNSendTag").written(Prop::TagValueBin), DriverVariant(QString()));
        EXPECT_EQ(panel(), QStringLiteral("(114) Неверное значение тега 1082")); // shown, not stopped
        EXPECT_TRUE(errors().isEmpty());
    }
    EXPECT_EQ(testsupport::sentTags().size(), 1u);
}

// The integer is read as 64 bits and passed on as its low 32; outside -2^31 .. 2^32-1 it is
// refused with the field's message before anything is sent.
TEST_F(FnTagPageTest, TheIntegerIsA32BitValue)
{
    TfmFNTag* p = page();
    testsupport::openReceiptWithItem();
    choose(2, "1000");
    const std::pair<const char*, int32_t> passed[] = {{"4294967295", -1}, {"-2147483648", INT32_MIN}, {"7", 7}};
    for (const auto& [text, value] : passed) {
        SCOPED_TRACE(text);
        p->edtTagValueInt->setText(QString::fromLatin1(text));
        p->btnFNSendTag->click();
        EXPECT_EQ(lastCall("FNSendTag").written(Prop::TagValueInt), DriverVariant(value));
    }
    for (const char* text : {"4294967296", "-2147483649"}) {
        SCOPED_TRACE(text);
        EmulatorControl::clearJournal();
        const int shown = int(errors().size());
        p->edtTagValueInt->setText(QString::fromLatin1(text));
        p->btnFNSendTag->click();
        EXPECT_TRUE(called().isEmpty());
        ASSERT_EQ(errors().size(), shown + 1);
        EXPECT_EQ(errors().last(), QStringLiteral("Некорректное значение в поле\r\n\"Значение тега целое\""));
        EXPECT_TRUE(allEnabled(p));
    }
}

TEST_F(FnTagPageTest, TheDateAndTimeGoWithoutMilliseconds)
{
    TfmFNTag* p = page();
    testsupport::openReceiptWithItem();
    choose(6, "1178");
    p->dtPickerDate->setDate(QDate(2024, 5, 17));
    p->dtPickerTime->setTime(QTime(13, 45, 10, 500));
    p->btnFNSendTag->click();
    EXPECT_EQ(lastCall("FNSendTag").writtenNames(), QStringList({"TagNumber", "TagType", "TagValueDateTime"}));
    EXPECT_EQ(lastCall("FNSendTag").written(Prop::TagValueDateTime),
              DriverVariant(OleDateTime::fromQDateTime(QDateTime(QDate(2024, 5, 17), QTime(13, 45, 10)))));

    EmulatorControl::clearJournal();
    p->btnSetCurrent->click(); // no driver call
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(p->dtPickerDate->date(), QDate::currentDate());
}

// The description sets the type, the length and the text; a type the list lacks leaves no type
// selected and every editor off; an unknown tag changes nothing on the page.
TEST_F(FnTagPageTest, TheDescriptionSetsTypeLengthAndText)
{
    TfmFNTag* p = page();
    p->edtTagNumber->setText(QStringLiteral("1082"));
    p->btnFNGetTagDescription->click();
    EXPECT_EQ(called(), QStringList{"FNGetTagDescription"});
    EXPECT_EQ(written(0, Prop::TagNumber), DriverVariant(int32_t(1082)));
    EXPECT_EQ(p->GetTagType(), 3);
    EXPECT_EQ(p->cbTagType->currentText(), "3. Тип VLN");
    EXPECT_EQ(p->edtTagValueLength->text(), "6");
    EXPECT_EQ(p->edtTagDescription->text(), QStringLiteral("Сумма оплаты безналичными"));
    EXPECT_EQ(enabledEditors(), (fmuFNTag::Editors{.binary = true, .length = true}));

    for (int type : {4, 42}) {
        SCOPED_TRACE(type);
        EmulatorControl::script(Method::FNGetTagDescription, [type](emu::CallContext& ctx) {
            const int32_t code = ctx.runDefault();
            ctx.setInt(Prop::TagType, type);
            return code;
        });
        p->edtTagNumber->setText(QStringLiteral("1023"));
        p->btnFNGetTagDescription->click();
        EXPECT_EQ(p->cbTagType->currentIndex(), -1);
        EXPECT_EQ(p->GetTagType(), -1);
        EXPECT_EQ(enabledEditors(), fmuFNTag::Editors{});
        EXPECT_EQ(p->edtTagValueLength->text(), "8");
        EXPECT_EQ(p->edtTagDescription->text(), QStringLiteral("Количество предмета расчета"));
        EXPECT_TRUE(errors().isEmpty());
    }
    EmulatorControl::clearScript(Method::FNGetTagDescription);

    p->SetTagType(7);
    p->edtTagNumber->setText(QStringLiteral("4999"));
    p->btnFNGetTagDescription->click();
    EXPECT_EQ(panel(), QStringLiteral("(-6) Тег 4999 не найден в справочнике"));
    EXPECT_EQ(p->GetTagType(), 7);
    EXPECT_EQ(p->edtTagDescription->text(), QStringLiteral("Количество предмета расчета"));
}

TEST_F(FnTagPageTest, EachButtonShowsItsFailure)
{
    TfmFNTag* p = page();
    checkFailures(p, {{&TfmFNTag::btnFNSendTag, Method::FNSendTag},
                      {&TfmFNTag::btnSendTagOperation, Method::FNSendTagOperation},
                      {&TfmFNTag::btnFNGetTagDescription, Method::FNGetTagDescription}});
}

} // namespace
