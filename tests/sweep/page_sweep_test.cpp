// Every page of the test program's group table, every enabled push button, under every trouble:
// the register answering normally, every method failing with a device code, every call and
// property access failing in the component, the driver object freed and made anew on the
// print-server page before every press (the buttons gone round twice, so that what a press
// keeps of the driver object meets the next press), and bad text in every input. Every press, in
// the window at its first-run size, leaves the page where it was; the wheel over an input the
// user has not clicked into changes no value. One test case per page, named
// after its class, so that a page added to the group table is swept as it lands.
#include "tests/sweep/sweep_support.h"

#include "common/guard.h"
#include "driver/busy_retry.h"
#include "tests/support/driver_refresh.h"
#include "tests/support/page_test_fixture.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using emu::EmulatorControl;
using sweep::Trouble;
using Kind = testsupport::ScriptedDialogs::Kind;

// Buttons the sweep cannot sensibly press: {page object name, button object name, reason}.
struct Skip {
    const char* page;
    const char* button;
    const char* reason;
};
const std::vector<Skip>& skips()
{
    static const std::vector<Skip> list = {};
    return list;
}

bool skipped(const QString& page, const QString& button)
{
    for (const Skip& s : skips())
        if (page == QLatin1String(s.page) && button == QLatin1String(s.button))
            return true;
    return false;
}

std::vector<std::string> pageClasses()
{
    std::vector<std::string> out;
    for (const TGroupLine& line : GroupLines())
        out.push_back(line.cls.name.toStdString());
    return out;
}

class PageSweep : public PageTest, public ::testing::WithParamInterface<std::string> {
protected:
    // A file name typed into a page (bad text included) lands in the test's own folder.
    void SetUp() override
    {
        PageTest::SetUp();
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override
    {
        PageTest::TearDown();
        QDir::setCurrent(previousDir_);
    }

    // The page of the class alone in a new main window, shown as the program shows it.
    TPage* openPage(const QString& className)
    {
        window_.reset(); // saves its settings first, as the program does when it ends
        FreeDriver();
        emu::EmulatorControl::reset();
        place_ = FindPage(className);
        if (!place_.found())
            return nullptr;
        window_ = std::make_unique<TfmMain>(
            GroupTable([&className](const TGroupLine& line) { return line.cls.name == className; }));
        window_->ListBox->setCurrentRow(place_.group);
        // At the size of a first run, the window active, as a user finds it.
        testsupport::showActive(window_.get());
        TfmTabbedPage* group = window_->GroupPage(place_.group);
        return group ? group->SubPage(0) : nullptr;
    }

    // A file for the open dialogs to give: text a page cannot take for a picture, a font or a
    // table file.
    QString inputFile()
    {
        const QString name = dir_.filePath(QStringLiteral("sweep-input.txt"));
        QFile f(name);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("not what the page expects\r\n\x01\x02\xff\xfe", 31));
        return name;
    }

    QString previousDir_;
    // Under a forced 80 or 75 a run that waits the printer out meets its bound: without a wait.
    busyretry::ScopedPause pause_{[](int) {}};
};

TEST_P(PageSweep, EveryButtonUnderEveryTrouble)
{
    const QString className = QString::fromStdString(GetParam());
    const QString settingsFile = dir_.filePath(QStringLiteral("params.ini"));
    const QString file = inputFile();
    sweep::ModalCloser closer;
    testsupport::DriverRefresh driverRefresh;
    int presses = 0;
    for (const Trouble& trouble : sweep::pageTroubles()) {
        TPage* page = openPage(className);
        ASSERT_NE(page, nullptr) << GetParam();
        const QString pageName = page->objectName();
        QList<QPointer<QPushButton>> buttons;
        for (QPushButton* b : testsupport::pushButtons(page))
            buttons << b;
        const bool recreated = trouble.kind == Trouble::Kind::DriverRecreated;
        if (recreated)
            buttons += QList<QPointer<QPushButton>>(buttons); // every button pressed twice
        for (const QPointer<QPushButton>& button : buttons) {
            if (!button || !button->isEnabled() || skipped(pageName, button->objectName()))
                continue;
            if (trouble.kind == Trouble::Kind::BadText)
                runGuarded([&] { sweep::giveBadText(page, trouble.text); });
            const auto answer = sweep::Answer(presses % 3);
            sweep::setAnswers(dialogs_, answer, file);
            const std::string what = pageName.toStdString() + ", " + button->objectName().toStdString() + ", " +
                                     trouble.name + ", dialogs " + sweep::answerName(answer);
            sweep::setCurrentPress(what);
            if (QString why; recreated && !driverRefresh.refresh(&why))
                ADD_FAILURE() << what << ": " << why.toStdString();
            const qsizetype shownBefore = dialogs_.shown().size();
            const int messagesBefore = dialogs_.messageCount();
            QStringList findings = sweep::press({.page = page,
                                                 .button = button,
                                                 .dialogs = &dialogs_,
                                                 .trouble = &trouble,
                                                 .settingsFile = settingsFile,
                                                 .expectNoCallsOnUserError = trouble.kind == Trouble::Kind::BadText,
                                                 .keepsPlace = true});
            // A device failure is a result code shown in the panel (every call answered it); a
            // worker's failures are counted on its page instead...
            const bool workerCalled = std::ranges::any_of(EmulatorControl::journal(),
                                                          [](const emu::JournalEntry& e) { return !e.mainThread; });
            if (trouble.kind == Trouble::Kind::DeviceCode && dialogs_.messageCount() == messagesBefore &&
                !called().isEmpty() && !workerCalled && panel() != panelText(trouble.code))
                findings << QStringLiteral("the panel shows \"%1\" after %2").arg(panel(), called().join(' '));
            // and never a message box.
            if (trouble.kind == Trouble::Kind::DeviceCode && !called().isEmpty())
                for (qsizetype i = shownBefore; i < dialogs_.shown().size(); ++i)
                    if (const auto& box = dialogs_.shown()[i];
                        box.kind == Kind::Information || box.kind == Kind::Warning || box.kind == Kind::Error)
                        findings << QStringLiteral("a message box after %1: %2").arg(called().join(' '), box.text);
            // An input refused before any driver call: the panel shows the refusal, no earlier
            // call's answer.
            if (trouble.kind == Trouble::Kind::BadText && called().isEmpty()) {
                const QStringList errors = dialogs_.texts(Kind::Error);
                if (dialogs_.messageCount() == messagesBefore + 1 && errors.size() > 0 &&
                    dialogs_.shown().back().kind == Kind::Error &&
                    (panel() != errors.last() || !window_->edtInput->text().isEmpty()))
                    findings << QStringLiteral("the panel shows \"%1\" (\"%2\") after the refusal \"%3\"")
                                    .arg(panel(), window_->edtInput->text(), errors.last());
            }
            for (const QString& f : findings)
                ADD_FAILURE() << what << ": " << f.toStdString();
            ++presses;
        }
    }
    EXPECT_GT(presses, 0) << "no enabled push button found on the page";
    sweep::setCurrentPress("closing " + GetParam());
    window_.reset();
    QString why;
    EXPECT_TRUE(sweep::settingsReadable(settingsFile, &why)) << why.toStdString();
    // The window's settings, bad texts and all, are read back by a new window.
    ASSERT_NE(openPage(className), nullptr);
}

// At the first-run size, the wheel over an input the user has not clicked into changes nothing.
TEST_P(PageSweep, TheWheelStepsNoInputWithoutTheFocus)
{
    sweep::ModalCloser closer;
    TPage* page = openPage(QString::fromStdString(GetParam()));
    ASSERT_NE(page, nullptr) << GetParam();
    for (const QString& f : sweep::wheelFindings(page))
        ADD_FAILURE() << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(GroupTable, PageSweep, ::testing::ValuesIn(pageClasses()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
