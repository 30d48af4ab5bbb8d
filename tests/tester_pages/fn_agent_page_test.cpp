// The agent page against the emulated register: the phone-list splitter, the sign byte, the
// item-level tags (the sign 1222, the containers 1223 and 1224 under their begun numbers, the
// INN 1226) and the document-level ones (1057, each tag on its own, no 1225), what the use boxes
// leave out, and the first refused tag ending the operation.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_tags.h"
#include "tester/pages/fiscal-storage/fmu_fn_agent.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

TEST(SplitDelimited, EntriesOfAPhoneList)
{
    struct Case {
        const char* text;
        QStringList entries;
    };
    const Case cases[] = {
        {"1,2", {"1", "2"}},
        {"1 2 3", {"1", "2", "3"}},
        {"\"1 2 3\"", {"1 2 3"}},
        {"1,,2", {"1", "", "2"}},
        {"1,", {"1", ""}},
        {"", {}},
        {"   ", {}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"abc", {"abc"}},
        {"a ,b", {"a", "b"}},
        {"a\tb", {"a", "b"}},
        {"  +7 900 123-45-67", {"+7", "900", "123-45-67"}},
        {"\"a\"b", {"a", "b"}},
        {"1, ", {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fmuFNAgent::splitDelimited(QString::fromUtf8(c.text)), c.entries);
    }
}

class FnAgentPageTest : public PageTest {
protected:
    TfmFNAgent* page()
    {
        if (!page_)
            page_ = open<TfmFNAgent>();
        return page_;
    }
    // A receipt open on the register with one item.
    static void receiptWithItem()
    {
        device([](emu::EmulatedDevice& d) {
            ASSERT_EQ(d.document.open(0), 0);
            ASSERT_EQ(d.document.addOperation(), 0);
        });
    }
    static std::vector<emu::SentFiscalTag> sent()
    {
        std::vector<emu::SentFiscalTag> tags;
        device([&tags](emu::EmulatedDevice& d) { tags = d.state<emu::FiscalTagsState>().sent; });
        return tags;
    }
    static QByteArray tlv(const emu::FiscalTag& tag) { return emu::fiscalTagBytes(tag).toHex(' '); }
    // Every use box of the page set to `use`.
    void useAll(bool use)
    {
        for (QCheckBox* b :
             {page()->chkUse1075, page()->chkUse1044, page()->chkUse1073, page()->chkUse1074, page()->chkUse1026,
              page()->chkUse1005, page()->chkUse1016, page()->chkUse1171, page()->chkUse1225, page()->chkUse1226})
            b->setChecked(use);
    }
    // The tags of the journal's calls, as "method tag value".
    static QStringList tagCalls()
    {
        QStringList out;
        for (const emu::JournalEntry& e : EmulatorControl::journal()) {
            QString line = QString::fromLatin1(e.name());
            if (const auto tag = e.written(Prop::TagNumber))
                line += QLatin1Char(' ') + kelvane::variantText(*tag);
            if (const auto value = e.written(Prop::TagValueStr))
                line += QStringLiteral(" '") + kelvane::variantText(*value) + QLatin1Char('\'');
            if (const auto value = e.written(Prop::TagValueInt))
                line += QLatin1Char(' ') + kelvane::variantText(*value);
            out << line;
        }
        return out;
    }

    TfmFNAgent* page_ = nullptr;
};

TEST_F(FnAgentPageTest, FormDefaultsAndTheDocumentModeDisablesTheSupplierINNAndName)
{
    TfmFNAgent* p = page();
    EXPECT_EQ(p->objectName(), "fmFNAgent");
    EXPECT_EQ(p->windowTitle(), "Агент");
    EXPECT_TRUE(p->rbTagsPosition->isChecked());
    EXPECT_FALSE(p->rbTagsDocument->isChecked());
    for (const TfmFNAgent::Field& f : p->AgentFields()) {
        SCOPED_TRACE(f.tag);
        EXPECT_TRUE(f.use->isChecked());
        EXPECT_TRUE(f.edit->text().isEmpty());
        EXPECT_EQ(f.edit->objectName(), QStringLiteral("edt%1").arg(f.tag));
    }
    EXPECT_EQ(p->edt1044->maxLength(), 24);
    EXPECT_EQ(p->edt1026->maxLength(), 64);
    EXPECT_EQ(p->edt1005->maxLength(), 256);
    EXPECT_EQ(p->edt1016->maxLength(), 12);
    EXPECT_EQ(p->edt1225->maxLength(), 256);
    EXPECT_EQ(p->edtSupplierINN->maxLength(), 12);
    EXPECT_EQ(p->chkAgent[6]->text(), "Агент");
    EXPECT_EQ(p->GetAgentSign(), 0);

    const std::vector<QWidget*> itemOnly = {p->edtSupplierINN, p->btnSendSupplierINN, p->edt1225, p->chkUse1225};
    for (QWidget* w : itemOnly)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    p->rbTagsDocument->setChecked(true);
    for (QWidget* w : itemOnly)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(p->edt1171->isEnabled());
    p->rbTagsPosition->setChecked(true);
    for (QWidget* w : itemOnly)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// Item level: the sign as byte 1222, the agent data in one container 1223 with its members in
// table order (phone lists split), the INN 1226, the supplier data in container 1224; TagNumber
// is not written again before a container is sent.
TEST_F(FnAgentPageTest, ItemLevelTagsAndContainers)
{
    TfmFNAgent* p = page();
    receiptWithItem();
    p->chkAgent[2]->setChecked(true);
    p->chkAgent[6]->setChecked(true);
    p->edt1075->setText(QStringLiteral("+79001,+79002"));
    p->edt1044->setText(QStringLiteral("Перевод"));
    p->edt1073->setText(QStringLiteral("\"+7 900\""));
    p->chkUse1074->setChecked(false);
    p->edt1026->setText(QStringLiteral("ООО Оператор"));
    p->edt1005->setText(QStringLiteral("Москва"));
    p->edt1016->setText(QStringLiteral("7701234567"));
    p->edt1171->setText(QStringLiteral("+79003"));
    p->edt1225->setText(QStringLiteral("Поставщик"));
    p->edtSupplierINN->setText(QStringLiteral("500100732259"));

    p->btnFNSendAgentSign->click();
    p->btnSendAgentData->click();
    p->btnSendSupplierINN->click();
    p->btnSendSupplierData->click();
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(tagCalls(), (QStringList{
                              "FNSendTagOperation 1222 68",
                              "FNBeginSTLVTag 1223",
                              "FNAddTag 1075 '+79001'",
                              "FNAddTag 1075 '+79002'",
                              "FNAddTag 1044 'Перевод'",
                              "FNAddTag 1073 '+7 900'",
                              "FNAddTag 1026 'ООО Оператор'",
                              "FNAddTag 1005 'Москва'",
                              "FNAddTag 1016 '7701234567'",
                              "FNSendSTLVTagOperation",
                              "FNSendTagOperation 1226 '500100732259'",
                              "FNBeginSTLVTag 1224",
                              "FNAddTag 1171 '+79003'",
                              "FNAddTag 1225 'Поставщик'",
                              "FNSendSTLVTagOperation",
                          }));
    EXPECT_EQ(written(0, Prop::TagType), DriverVariant(int32_t(0)));
    EXPECT_EQ(written(2, Prop::TagType), DriverVariant(int32_t(7)));

    const auto tags = sent();
    ASSERT_EQ(tags.size(), 4u);
    for (const emu::SentFiscalTag& t : tags) {
        EXPECT_EQ(t.scope, emu::SentFiscalTag::Scope::Operation);
        EXPECT_EQ(t.operation, 1);
    }
    EXPECT_EQ(tlv(tags[0].tag), QByteArray("c6 04 01 00 44"));
    EXPECT_EQ(tags[1].tag.tag, 1223);
    QList<int> members;
    for (const emu::FiscalTag& m : tags[1].tag.members)
        members << m.tag;
    EXPECT_EQ(members, (QList<int>{1075, 1075, 1044, 1073, 1026, 1005, 1016}));
    EXPECT_EQ(tags[2].tag.tag, 1226);
    EXPECT_EQ(tags[3].tag.tag, 1224);
    EXPECT_EQ(tlv(tags[3].tag), QByteArray("c8 04 17 00 93 04 06 00 2b 37 39 30 30 33 c9 04 09 00 cf ee f1 f2 e0 e2 "
                                           "f9 e8 ea"));
}

// Document level: the sign as 1057 and every checked tag on its own; the supplier's name never.
TEST_F(FnAgentPageTest, DocumentLevelTags)
{
    TfmFNAgent* p = page();
    device([](emu::EmulatedDevice& d) { ASSERT_EQ(d.document.open(0), 0); });
    p->rbTagsDocument->setChecked(true);
    p->chkAgent[1]->setChecked(true);
    p->edt1075->setText(QStringLiteral("1 2"));
    p->edt1044->setText(QStringLiteral("op"));
    for (QCheckBox* b : {p->chkUse1073, p->chkUse1074, p->chkUse1026, p->chkUse1005, p->chkUse1016})
        b->setChecked(false);
    p->edt1171->setText(QStringLiteral("3,"));
    p->edt1225->setText(QStringLiteral("never"));

    p->btnFNSendAgentSign->click();
    p->btnSendAgentData->click();
    p->btnSendSupplierData->click();
    EXPECT_EQ(tagCalls(), (QStringList{"FNSendTag 1057 2", "FNSendTag 1075 '1'", "FNSendTag 1075 '2'",
                                       "FNSendTag 1044 'op'", "FNSendTag 1171 '3'", "FNSendTag 1171 ''"}));
    const auto tags = sent();
    ASSERT_EQ(tags.size(), 6u);
    EXPECT_EQ(tags[0].scope, emu::SentFiscalTag::Scope::Document);
    EXPECT_EQ(tlv(tags[0].tag), QByteArray("21 04 01 00 02"));

    // Only the supplier's name checked: nothing goes at document level.
    EmulatorControl::clearJournal();
    p->chkUse1171->setChecked(false);
    p->btnSendSupplierData->click();
    EXPECT_TRUE(called().isEmpty());
}

// What the boxes leave out: no agent-data box, nothing in either mode; a checked box with an
// empty phone list still begins and sends its container; no supplier box, nothing; the INN
// box unchecked, no INN.
TEST_F(FnAgentPageTest, UseBoxesDecideWhatGoes)
{
    TfmFNAgent* p = page();
    receiptWithItem();
    useAll(false);
    for (QRadioButton* mode : {p->rbTagsPosition, p->rbTagsDocument}) {
        mode->setChecked(true);
        p->btnSendAgentData->click();
        p->btnSendSupplierData->click();
        p->btnSendSupplierINN->click();
    }
    EXPECT_TRUE(called().isEmpty());

    p->rbTagsPosition->setChecked(true);
    p->chkUse1073->setChecked(true);
    p->btnSendAgentData->click();
    EXPECT_EQ(tagCalls(), (QStringList{"FNBeginSTLVTag 1223", "FNSendSTLVTagOperation"}));
    const auto tags = sent();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tlv(tags[0].tag), QByteArray("c7 04 00 00"));
}

// The first refused tag ends the operation: later tags are not sent, the container stays open;
// the next press begins it again and goes through.
TEST_F(FnAgentPageTest, FirstRefusedTagEndsTheOperation)
{
    TfmFNAgent* p = page();
    receiptWithItem();
    p->edt1075->setText(QStringLiteral("1,2"));
    EmulatorControl::forceResults(Method::FNAddTag, {0, 115});
    p->btnSendAgentData->click();
    EXPECT_EQ(called(), (QStringList{"FNBeginSTLVTag", "FNAddTag", "FNAddTag"}));
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(allEnabled(p));
    EXPECT_TRUE(sent().empty());
    device([](emu::EmulatedDevice& d) { EXPECT_TRUE(d.state<emu::FiscalTagsState>().container.has_value()); });

    EmulatorControl::clearJournal();
    p->btnSendAgentData->click();
    EXPECT_EQ(panel(), panelText(0));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].tag.members.size(), 6u) << "two phones and four texts; empty phone lists give none";

    // Without an item the register refuses the item-level sign.
    EmulatorControl::reset();
    device([](emu::EmulatedDevice& d) { ASSERT_EQ(d.document.open(0), 0); });
    p->btnFNSendAgentSign->click();
    EXPECT_EQ(panel(), QStringLiteral("(115) Нет операции для привязки тега"));
}

TEST_F(FnAgentPageTest, FailuresGoToThePanelOnly)
{
    checkFailures(page(), {{&TfmFNAgent::btnFNSendAgentSign, Method::FNSendTagOperation},
                           {&TfmFNAgent::btnSendAgentData, Method::FNBeginSTLVTag},
                           {&TfmFNAgent::btnSendSupplierINN, Method::FNSendTagOperation},
                           {&TfmFNAgent::btnSendSupplierData, Method::FNBeginSTLVTag}});
}

} // namespace
