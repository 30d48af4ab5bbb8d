// The serial-number page: scanner text, the key filter and the write.
#include "wizard_window_fixture.h"

#include "common/errors.h"
#include "common/guard.h"
#include "platform/emulator/area_fiscal_status.h"
#include "wizard/fmu_serial.h"
#include "wizard/page_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

// False for empty text and for text made only of '0' ("0", "000000"); true as soon as any other
// character appears, even a lone blank.
TEST(SerialTest, Entered)
{
    EXPECT_FALSE(SerialEntered(QString()));
    EXPECT_FALSE(SerialEntered(QStringLiteral("000000")));
    EXPECT_FALSE(SerialEntered(QStringLiteral("0")));
    EXPECT_TRUE(SerialEntered(QStringLiteral("0000001")));
    EXPECT_TRUE(SerialEntered(QStringLiteral(" ")));
}

// One scanner text and the serial ExtractSerial should cut from it.
struct ExtractCase {
    const char* text;
    const char* serial;
};

class ExtractSerialTest : public ::testing::TestWithParam<ExtractCase> {};

// The cases show the rule: the text is split as SplitScannerText does, three or more items give
// the third, and fewer give the whole text unchanged.
TEST_P(ExtractSerialTest, ThirdItemOrWholeText)
{
    EXPECT_EQ(ExtractSerial(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().serial))
        << GetParam().text;
}

// "A;0012345678" splits into two items, so the whole text comes back with its ';'. "A;B;" splits
// into three with an empty third, so the result is empty rather than the whole text.
INSTANTIATE_TEST_SUITE_P(Cases, ExtractSerialTest,
                         ::testing::Values(ExtractCase{"A;B;0012345678;D", "0012345678"}, // four items by ";"
                                           ExtractCase{"A B 0012345678", "0012345678"},   // three items by blanks
                                           ExtractCase{"A  B   C", "C"},                  // runs of blanks count once
                                           ExtractCase{"A;0012345678", "A;0012345678"},   // two items: the whole text
                                           ExtractCase{"0012345678", "0012345678"},
                                           ExtractCase{"\"A B\" C 777", "777"},           // a quoted item stays one
                                           ExtractCase{"\"A B\";\"C D\";\"7 7\"", "7 7"}, // quotes removed
                                           ExtractCase{"A;;C;D", "C"},                    // ";;" gives an empty item
                                           ExtractCase{";;X", "X"},
                                           ExtractCase{"A;B;", ""},       // a trailing ";" gives an empty third
                                           ExtractCase{"A ; B ; C", "C"}, // blanks around ";" add nothing
                                           ExtractCase{"", ""}));

// ';' separates and keeps empty items, and a run of blanks separates once. Leading and trailing
// blanks add no item, and a doubled quote inside quotes becomes one quote.
TEST(SerialTest, SplitRules)
{
    EXPECT_EQ(SplitScannerText(QStringLiteral("A;;C")), (QStringList{"A", "", "C"}));
    EXPECT_EQ(SplitScannerText(QStringLiteral("  A  B ")), (QStringList{"A", "B"}));
    EXPECT_EQ(SplitScannerText(QStringLiteral("A;")), (QStringList{"A", ""}));
    EXPECT_EQ(SplitScannerText(QStringLiteral("\"a\"\"b\" c")), (QStringList{"a\"b", "c"}));
}

// One typed character and whether the serial edit keeps it.
struct KeyCase {
    char16_t c;
    bool accepted;
};

class SerialKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Checks the edit's key filter through a real key event and SerialKeyAllowed directly, so the two
// must agree. The edit is enabled first because a disabled widget drops key input.
TEST_P(SerialKeyTest, Filter)
{
    QLineEdit* edit = nullptr;
    TfmEnterSerial page;
    edit = page.edtSerial;
    edit->setEnabled(true);
    const QString text(QChar(GetParam().c));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(edit->text(), GetParam().accepted ? text : QString()) << int(GetParam().c);
    EXPECT_EQ(SerialKeyAllowed(QChar(GetParam().c)), GetParam().accepted);
}

// Every character above code 255 is refused, Cyrillic included. Below that, digits, Latin letters,
// '-', ';', '{', 233 and 255 pass, while blank, '.', '/' and '@' are refused.
INSTANTIATE_TEST_SUITE_P(Cases, SerialKeyTest,
                         ::testing::Values(KeyCase{u'7', true}, KeyCase{u'-', true}, KeyCase{u';', true},
                                           KeyCase{u'Z', true}, KeyCase{u'a', true}, KeyCase{u'{', true},
                                           KeyCase{char16_t(233), true}, KeyCase{char16_t(255), true},
                                           KeyCase{u' ', false}, KeyCase{u'Ж', false}, KeyCase{u'ж', false},
                                           KeyCase{u'.', false}, KeyCase{u'/', false}, KeyCase{u'@', false},
                                           KeyCase{char16_t(256), false}));

// Return replaces "t=1;s=2;SN777;x" with its third item "SN777" and puts the cursor at its end, 5.
// Backspace still edits afterwards, so the key filter lets it through.
TEST(SerialKeyEnterTest, EnterExtractsTheSerialAndBackspaceEdits)
{
    TfmEnterSerial page;
    page.edtSerial->setText(QStringLiteral("t=1;s=2;SN777;x"));
    QTest::keyClick(page.edtSerial, Qt::Key_Return);
    EXPECT_EQ(page.edtSerial->text(), QStringLiteral("SN777"));
    EXPECT_EQ(page.edtSerial->cursorPosition(), 5);
    QTest::keyClick(page.edtSerial, Qt::Key_Backspace);
    EXPECT_EQ(page.edtSerial->text(), QStringLiteral("SN77"));
}

// Opens on an emulator whose serial reads "000000", which SerialEntered counts as not entered, so
// the page offers the edit.
class EnterSerialTest : public WizardWindowTest {
protected:
    void SetUp() override
    {
        emu::EmulatorProfile p;
        p.serialNumber = QStringLiteral("000000");
        open(false, p);
        serial = page<TfmEnterSerial>();
    }
    void show()
    {
        runGuarded([this] { serial->FormShow(); });
    }
    TfmEnterSerial* serial = nullptr;
};

// The journal is cleared after show, so the call count covers only Next. Next cuts SN777 from the
// scanner line, writes it once, reports success, disconnects, and the device then reports SN777.
TEST_F(EnterSerialTest, NotEnteredSerialIsWrittenWithTheSuccessMessage)
{
    show();
    EXPECT_TRUE(serial->lblSerialEntered->isHidden());
    EXPECT_TRUE(serial->edtSerial->isEnabled());
    serial->edtSerial->setText(QStringLiteral("t=1;s=2;SN777;x"));
    EmulatorControl::clearJournal();
    ASSERT_NO_THROW(serial->Next());
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmSelectClientType));
    ASSERT_EQ(wizardtest::callCount(Method::SetSerialNumber), 1);
    EXPECT_EQ(wizardtest::writtenBefore(Method::SetSerialNumber, kelvane::Prop::SerialNumber),
              kelvane::DriverVariant(QStringLiteral("SN777")));
    ASSERT_EQ(dialogs.count(Kind::Information), 1);
    EXPECT_EQ(dialogs.shown().last().text,
              QStringLiteral("Заводской номер успешно введен!\r\nПерезагрузите устройство"));
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
    EmulatorControl::withDevice(
        [](emu::EmulatedDevice& d) { EXPECT_EQ(emu::effectiveSerialNumber(d), QStringLiteral("SN777")); });
}

// The first read, in FormShow, gives "000000"; the second, in Next's recheck, gives "0012345".
// Next therefore sees a serial already there, writes nothing, warns with the number found, and
// still moves to the client-type page.
TEST_F(EnterSerialTest, SerialEnteredMeanwhileIsNotOverwritten)
{
    show();
    serial->edtSerial->setText(QStringLiteral("SN777"));
    int reads = 0;
    EmulatorControl::script(Method::ReadSerialNumber, [&reads](emu::CallContext& ctx) {
        ctx.setString(kelvane::Prop::SerialNumber, ++reads == 1 ? QStringLiteral("000000") : QStringLiteral("0012345"));
        return 0;
    });
    ASSERT_NO_THROW(serial->Next());
    EXPECT_EQ(wizardtest::callCount(Method::SetSerialNumber), 0);
    ASSERT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Внимание"));
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Заводской номер уже введен!\r\n0012345"));
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmSelectClientType));
}

// An empty edit means no write and no dialog; Next simply goes on to the client-type page.
TEST_F(EnterSerialTest, EmptyEditWritesNothingAndGoesOn)
{
    show();
    serial->edtSerial->clear();
    ASSERT_NO_THROW(serial->Next());
    EXPECT_EQ(wizardtest::callCount(Method::SetSerialNumber), 0);
    EXPECT_EQ(dialogs.messageCount(), 0);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmSelectClientType));
}

// The third item of "t=1;s=2;;x" is empty, yet Next still sends it. The register's refusal comes
// back as an exception whose text starts with the error prefix, with no success dialog, and the
// connection is closed.
TEST_F(EnterSerialTest, EmptyScannedSerialIsSentAndTheRegisterRefusesIt)
{
    show();
    serial->edtSerial->setText(QStringLiteral("t=1;s=2;;x")); // the third item is empty
    EmulatorControl::clearJournal();
    QString message;
    try {
        serial->Next();
    } catch (const std::exception& e) {
        message = exceptionText(e);
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Ошибка "))) << message.toStdString();
    ASSERT_EQ(wizardtest::callCount(Method::SetSerialNumber), 1);
    EXPECT_EQ(wizardtest::writtenBefore(Method::SetSerialNumber, kelvane::Prop::SerialNumber),
              kelvane::DriverVariant(QString()));
    EXPECT_EQ(dialogs.count(Kind::Information), 0);
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
}

// The edit takes a whole scanner line; the serial cut from it goes to the register unchanged,
// and the register refuses one longer than 20 characters.
struct ScannerLineCase {
    // The whole text put into the edit.
    QString line;
    // The serial expected to be cut from line and written.
    QString serial;
    // Whether the register takes the write; this decides if Next must throw and which serial the
    // device reports afterwards.
    bool accepted;
};

// The 16-character serial is accepted and the 22-character one refused, leaving the device on
// "000000". The third line, "a;b;SN1;" plus 247 fillers, is exactly 255 characters long, and its
// serial SN1 still gets through.
TEST_F(EnterSerialTest, WholeScannerLineGivesTheSerialAsItIs)
{
    const QString longSerial = QStringLiteral("0012345678901234567890"); // 22 characters
    const QString filler(240, QLatin1Char('x'));
    for (const ScannerLineCase& c :
         {ScannerLineCase{QStringLiteral("aaa;bbb;0012345678900000;ddd"), QStringLiteral("0012345678900000"), true},
          ScannerLineCase{QStringLiteral("aaa;bbb;") + longSerial + QStringLiteral(";ddd"), longSerial, false},
          ScannerLineCase{QStringLiteral("a;b;SN1;") + filler.left(247), QStringLiteral("SN1"), true}}) {
        SCOPED_TRACE(c.line.toStdString());
        // The line must fit the edit's limit, or setText would cut it and the case would test a
        // different text.
        ASSERT_LE(c.line.size(), 255);
        EmulatorControl::withDevice(
            [](emu::EmulatedDevice& d) { d.state<emu::FiscalStatusState>().serialNumber.clear(); });
        show();
        serial->edtSerial->setText(c.line);
        EXPECT_EQ(serial->edtSerial->text(), c.line); // held whole
        EmulatorControl::clearJournal();
        if (c.accepted)
            EXPECT_NO_THROW(serial->Next());
        else
            EXPECT_THROW(serial->Next(), std::exception);
        ASSERT_EQ(wizardtest::callCount(Method::SetSerialNumber), 1);
        EXPECT_EQ(wizardtest::writtenBefore(Method::SetSerialNumber, kelvane::Prop::SerialNumber),
                  kelvane::DriverVariant(c.serial));
        EmulatorControl::withDevice([&c](emu::EmulatedDevice& d) {
            EXPECT_EQ(emu::effectiveSerialNumber(d), c.accepted ? c.serial : QStringLiteral("000000"));
        });
    }
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.state<emu::FiscalStatusState>().serialNumber.clear(); });
    show();
    // 300 characters set in one go are held to 255, the edit's length limit.
    serial->edtSerial->setText(QString(300, QLatin1Char('7')));
    EXPECT_EQ(serial->edtSerial->text().size(), 255);
}

// A forced result 115 on the write makes Next throw, and the connection is still closed
// afterwards.
TEST_F(EnterSerialTest, RefusedWriteKeepsTheWizardOnThePage)
{
    show();
    serial->edtSerial->setText(QStringLiteral("SN777"));
    EmulatorControl::forceResult(Method::SetSerialNumber, 115);
    EXPECT_THROW(serial->Next(), std::exception);
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
}

// The default profile has a real serial: the label shows, the edit is disabled and holds that
// serial, and Next writes nothing.
TEST_F(WizardWindowTest, EnteredSerialIsShownReadOnly)
{
    auto* serial = page<TfmEnterSerial>();
    runGuarded([serial] { serial->FormShow(); });
    EXPECT_FALSE(serial->lblSerialEntered->isHidden());
    EXPECT_FALSE(serial->edtSerial->isEnabled());
    EXPECT_EQ(serial->edtSerial->text(), EmulatorControl::profile().serialNumber);
    EXPECT_EQ(EmulatorControl::calledMethods().last(), QStringLiteral("Disconnect"));
    ASSERT_NO_THROW(serial->Next());
    EXPECT_EQ(wizardtest::callCount(Method::SetSerialNumber), 0);
}

} // namespace
