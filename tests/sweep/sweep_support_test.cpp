// The sweep's own checks on a small window of faulty buttons: each fault is found and named, a
// sound press gives nothing. (An exception out of a slot is not staged here: unwinding through
// the signal's emission leaks Qt's own guard, which the leak checker reports.)
#include "tests/sweep/sweep_support.h"

#include "common/dialogs.h"
#include "driver/kelvane.h"
#include "platform/emulator/emulator_control.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One staged fault: a slot run by the pressed button, and the text the single expected finding
// must contain.
struct FaultCase {
    const char* name;
    std::function<void(QWidget& page, QPushButton& other)> slot;
    const char* finding; // a part of the one finding expected; empty: none
};

// Each test gets its own emulator scope and scripted dialogs, whose log press() reads.
class SweepPressTest : public ::testing::TestWithParam<FaultCase> {
protected:
    emu::EmulatorScope emulator_;
    testsupport::ScriptedDialogs dialogs_;
};

TEST_P(SweepPressTest, FindsTheFault)
{
    const FaultCase& c = GetParam();
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* button = new QPushButton(QStringLiteral("press"), &page);
    auto* other = new QPushButton(QStringLiteral("other"), &page);
    other->setObjectName(QStringLiteral("btnOther"));
    layout->addWidget(button);
    layout->addWidget(other);
    // The slot receives the page and the second button, so a fault can switch that button off.
    QObject::connect(button, &QPushButton::clicked, &page, [&] { c.slot(page, *other); });
    // A BadText trouble puts nothing on the emulator, but together with expectNoCallsOnUserError
    // it turns on the check for driver calls made before a refusal.
    const sweep::Trouble bad{"letters", sweep::Trouble::Kind::BadText, 0, QStringLiteral("abc")};

    // No keepsPlace and no settings file, so only the buttons, message boxes, driver calls and
    // exceptions are checked.
    const QStringList findings = sweep::press(
        {.page = &page, .button = button, .dialogs = &dialogs_, .trouble = &bad, .expectNoCallsOnUserError = true});

    // An empty finding string means the press must produce no finding at all.
    if (*c.finding == 0) {
        EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
    } else {
        ASSERT_EQ(findings.size(), 1) << findings.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(findings[0].contains(QString::fromUtf8(c.finding))) << findings[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SweepPressTest,
    ::testing::Values(
        FaultCase{"Sound", [](QWidget& p, QPushButton&) { dialogs::error(QStringLiteral("одна ошибка"), &p); }, ""},
        FaultCase{"ButtonLeftOff", [](QWidget&, QPushButton& other) { other.setEnabled(false); },
                  "buttons left off: btnOther"},
        FaultCase{"TwoMessageBoxes",
                  [](QWidget& p, QPushButton&) {
                      // Two error boxes from one press make the "message boxes" finding.
                      dialogs::error(QStringLiteral("первая"), &p);
                      dialogs::error(QStringLiteral("вторая"), &p);
                  },
                  "2 message boxes: первая | вторая"},
        FaultCase{"CallBeforeTheInputIsRefused",
                  [](QWidget& p, QPushButton&) {
                      // The Beep call is journaled before the error box, and no file was chosen,
                      // so the refusal check reports it.
                      kelvane::Kelvane k;
                      k.Beep();
                      dialogs::error(QStringLiteral("неверное число"), &p);
                  },
                  "the driver was called before the input was refused (Beep)"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// The text goes only where a user could type it: read-only fields and validator-rejected text are
// left alone.
TEST(SweepBadText, GoesWhereAUserCouldTypeIt)
{
    QWidget page;
    auto* edit = new QLineEdit(QStringLiteral("12"), &page);
    auto* readOnly = new QLineEdit(QStringLiteral("12"), &page);
    readOnly->setReadOnly(true);
    auto* spin = new QSpinBox(&page);
    spin->setValue(5);
    // The read-only edit is skipped, and the spin box's validator finds letters Invalid, so only
    // the plain edit changes.
    EXPECT_EQ(sweep::giveBadText(&page, QStringLiteral("abc")), 1) << "letters do not go into a spin box";
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(readOnly->text(), QStringLiteral("12"));
    // Empty text is not Invalid for a spin box, so both the plain edit and the spin box's line
    // edit take it.
    EXPECT_EQ(sweep::giveBadText(&page, QString()), 2) << "a spin box can be emptied";
    EXPECT_EQ(spin->text(), QString());
}

} // namespace
