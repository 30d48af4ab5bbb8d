// The register-number page: its controls, the number generated without a driver call, and the
// serial number read from the register.
#include "tests/support/page_test_fixture.h"

#include "tester/pages/fiscal-storage/fmu_rnm.h"

#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace {

// Resets the emulated register with a chosen serial number before opening the page, so the serial
// test can compare the field against that exact value.
class RnmPage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        emu::EmulatorProfile profile = emu::EmulatorProfile::defaults();
        // The serial that ReadsTheSerialNumber expects to find in edtSerial after the read.
        profile.serialNumber = QStringLiteral("0012345678901234");
        emu::EmulatorControl::reset(profile);
        page = open<TfmRNM>();
        ASSERT_NE(page, nullptr);
    }

    TfmRNM* page = nullptr;
};

TEST_F(RnmPage, Controls)
{
    EXPECT_EQ(page->windowTitle(), "РНМ");
    struct Edit {
        const char* name;
        QLineEdit* edit;
        const char* label;
    } edits[] = {
        {"edtNumber", page->edtNumber, "Номер ККТ (макс. 10 симв.):"},
        {"edtINN", page->edtINN, "ИНН (макс. 12 симв.):"},
        {"edtSerial", page->edtSerial, "Зав. Номер ККТ (макс 20 симв.):"},
        {"edtRNM", page->edtRNM, "РНМ:"},
    };
    for (const auto& e : edits) {
        EXPECT_EQ(page->findChild<QLineEdit*>(QString::fromLatin1(e.name)), e.edit) << e.name;
        // Each label's name comes from its edit's name: the three-letter prefix is replaced by
        // "lbl", so "edtINN" looks for "lblINN".
        const QString labelName = QStringLiteral("lbl") + QString::fromLatin1(e.name).mid(3);
        const QLabel* label = page->findChild<QLabel*>(labelName);
        ASSERT_NE(label, nullptr) << e.name;
        EXPECT_EQ(label->text(), QString::fromUtf8(e.label)) << e.name;
    }
    EXPECT_EQ(page->edtNumber->maxLength(), 10);
    EXPECT_EQ(page->edtINN->maxLength(), 12);
    EXPECT_EQ(page->edtSerial->maxLength(), 20);
    EXPECT_TRUE(page->edtRNM->isReadOnly());
    EXPECT_EQ(page->btnGenerateRNM->text(), "Сгенерировать РНМ");
    EXPECT_EQ(page->btnReadSerialNumber->text(), "Запросить зав. номер");
    int pos = 0;
    QString typed = QStringLiteral("12.3");
    // The INN validator accepts "12.3" with its dot but refuses "12a" for the letter.
    EXPECT_EQ(page->edtINN->validator()->validate(typed, pos), QValidator::Acceptable);
    typed = QStringLiteral("12a");
    EXPECT_EQ(page->edtINN->validator()->validate(typed, pos), QValidator::Invalid);
}

TEST_F(RnmPage, GeneratesWithoutDriverCall)
{
    page->edtNumber->setText("1");
    page->edtINN->setText("12");
    page->edtSerial->setText("3");
    page->btnGenerateRNM->click();
    EXPECT_EQ(page->edtRNM->text(), "0000000001000434");
    // An empty journal shows the number is computed on the page itself, with no driver method
    // called.
    EXPECT_TRUE(emu::EmulatorControl::journal().empty());
    EXPECT_TRUE(page->btnGenerateRNM->isEnabled());
}

TEST_F(RnmPage, ReadsTheSerialNumber)
{
    page->btnReadSerialNumber->click();
    EXPECT_EQ(page->edtSerial->text(), "0012345678901234");
    EXPECT_EQ(called(), QStringList{"ReadSerialNumber"});
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(dialogs_.shown().size(), 0);

    // A failed read ends silently and leaves the field alone.
    page->edtSerial->setText("77");
    // checkFailures makes ReadSerialNumber fail with code 0x50, and its after-check confirms that
    // "77", typed beforehand, is still in the field; the dialog count then shows no message was
    // raised.
    checkFailures(page, {{&TfmRNM::btnReadSerialNumber, kelvane::Method::ReadSerialNumber}},
                  {.code = 0x50, .after = [](TfmRNM* p, const auto&) { EXPECT_EQ(p->edtSerial->text(), "77"); }});
    EXPECT_EQ(dialogs_.shown().size(), 0);
}

} // namespace
