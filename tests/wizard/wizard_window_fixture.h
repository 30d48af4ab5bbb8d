#pragma once
// The wizard's main window on the emulated register, with scripted message boxes.

#include "wizard_test_support.h"

#include "platform/emulator/emulator_codes.h"
#include "platform/special_folders.h"
#include "tests/support/queued_input.h"
#include "tests/support/scripted_dialogs.h"
#include "wizard/controller.h"
#include "wizard/main_window.h"
#include "wizard/page_list.h"
#include "wizard/pages_connect.h"
#include "wizard/wizard_widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace wizardtest {

// A line of a list chosen as the user chooses it: clicked, through the window system's queue.
inline void chooseRow(QListWidget* list, int row)
{
    ASSERT_NE(list->item(row), nullptr) << "no line " << row;
    testsupport::waitUntilSeen();
    list->scrollToItem(list->item(row));
    testsupport::queueClick(list->viewport(), list->visualItemRect(list->item(row)).center());
    testsupport::deliverQueuedInput();
    ASSERT_EQ(list->currentRow(), row);
}

// A text typed into an edit as the user types it, replacing what it held.
inline void typeInto(QLineEdit* edit, const QString& text)
{
    testsupport::waitUntilSeen();
    testsupport::queueTyping(edit, text);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(edit->text(), text) << edit->objectName().toStdString();
}

class WizardWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The wizard's files (templates, the X5 marker) live in folders of the test's own.
        SpecialFolders::SetCommonAppDataFolder(dataDir.path());
        SpecialFolders::SetProgramFolder(programDir.path());
        open(false);
    }

    // A new main window (and controller state); the first page is shown.
    void open(bool x5, const emu::EmulatorProfile& profile = emu::EmulatorProfile::defaults())
    {
        window.reset();
        // The old emulator goes first: its end frees the driver and restores the factory.
        emulator.reset();
        emulator = std::make_unique<WizardEmulator>(profile);
        wizard::Controller() = wizard::TController();
        wizard::WizardOptions options;
        options.announcePort = 0; // an ephemeral port: tests never collide
        window = std::make_unique<wizard::TfmMain>(options, &x5);
        window->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        window.reset();
        emulator.reset();
        SpecialFolders::SetCommonAppDataFolder(QString());
        SpecialFolders::SetProgramFolder(QString());
    }

    template <class Page>
    Page* page()
    {
        return qobject_cast<Page*>(
            window->Pages().PageByClass(QByteArray(Page::staticMetaObject.className()).split(':').last()));
    }
    QByteArray shownClass() const
    {
        return window->ShownPage() ? wizard::pageClassName(window->ShownPage()->metaObject()) : QByteArray();
    }
    // "Далее" pressed: clicked, or with `doubleClickNext` double-clicked as the window system
    // delivers a double click whose second press comes after the step of the first has ended
    // (one press, whatever page the second press meets).
    void next()
    {
        if (!doubleClickNext) {
            window->btnNext->click();
            return;
        }
        testsupport::waitUntilSeen();
        testsupport::queueClick(window->btnNext);
        testsupport::deliverQueuedInput();
        testsupport::queueClickAfter(window->btnNext, std::chrono::milliseconds(80));
        testsupport::deliverQueuedInput();
    }
    void back() { window->btnPrev->click(); }
    bool nextEnabled() const { return window->btnNext->isEnabled(); }

    // The methods that answered "not supported", by name.
    static QStringList unsupportedCalls()
    {
        QStringList out;
        for (const auto& e : emu::EmulatorControl::journal())
            if (e.result == emu::codes::kNotSupported)
                out << QString::fromLatin1(e.name());
        return out;
    }

    // Connect page → port type (TCP) → TCP page with the profile's address → work type.
    void reachWorkType()
    {
        using namespace wizard;
        ASSERT_EQ(shownClass(), QByteArray(pc::TfmConnectDevice));
        ASSERT_TRUE(nextEnabled()) << "the driver check refused";
        next();
        ASSERT_EQ(shownClass(), QByteArray(pc::TfmSelectPortType));
        chooseRow(page<TfmSelectPortType>()->listBox, 1);
        next();
        ASSERT_EQ(shownClass(), QByteArray(pc::TfmTCPParams));
        auto* tcp = page<TfmTCPParams>();
        const emu::EmulatorProfile& profile = emu::EmulatorControl::profile();
        typeInto(tcp->edtIP, profile.ipAddress);
        typeInto(tcp->edtTCPPort, QString::number(profile.tcpPort));
        testsupport::waitUntilSeen();
        testsupport::queueClick(tcp->btnCheckConnection);
        testsupport::deliverQueuedInput();
        ASSERT_TRUE(nextEnabled()) << tcp->lblInfo->text().toStdString();
        EXPECT_EQ(Controller().KKTSN, profile.serialNumber);
        EXPECT_FALSE(Controller().KKTName.isEmpty());
        next();
        ASSERT_EQ(shownClass(), QByteArray(pc::TfmSelectWorkType));
    }

    bool doubleClickNext = false;
    QTemporaryDir dataDir;
    QTemporaryDir programDir;
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<WizardEmulator> emulator;
    std::unique_ptr<wizard::TfmMain> window;
};

} // namespace wizardtest
