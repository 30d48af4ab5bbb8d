/*
 * Sets up a main window over the emulator for each test, with its own settings file, language
 * folder and scripted message boxes, plus two small pages that each run one driver operation.
 * SetUp builds everything in a fixed order: a temporary folder, then the emulator scope, then a
 * params file in that folder, then a language store in it. TearDown undoes the same steps in
 * reverse. Tests build the window with makeWindow, usually over fakeGroupTable. They reach its
 * pages through fakePage and watch the counters those pages keep.
 */
#pragma once
// A main window over the emulator with its own settings file, language folder and scripted
// message boxes, and two small pages that run one driver operation each.

#include "common/guard.h"
#include "common/lang_utils.h"
#include "driver/untdriver.h"
#include "platform/emulator/component_settings.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/properties_dialog.h"
#include "tester/app/group_table.h"
#include "tester/main_window.h"
#include "tester/settings_persistence.h"
#include "tester/tabbed_page.h"
#include "tests/support/scripted_dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

// A page with one operation: Beep, its code checked.
class TfmFakePage : public TPage {
    Q_OBJECT
public:
    explicit TfmFakePage(QWidget* parent = nullptr) : TPage(parent)
    {
        setObjectName(QStringLiteral("fmFake"));
        setWindowTitle(QStringLiteral("Запросы"));
        auto* layout = new QVBoxLayout(this);
        edtFake = new QLineEdit(this);
        edtFake->setObjectName(QStringLiteral("edtFake"));
        cbFake = new QComboBox(this);
        cbFake->setObjectName(QStringLiteral("cbFake"));
        cbFake->addItems({QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")});
        // The third item starts selected, so a test can tell whether a key moved the selection
        // either up or down.
        cbFake->setCurrentIndex(2);
        btnRun = new QPushButton(QStringLiteral("Гудок"), this);
        btnRun->setObjectName(QStringLiteral("btnRun"));
        layout->addWidget(edtFake);
        layout->addWidget(cbFake);
        layout->addWidget(btnRun);
        connectClick(btnRun, this, &TfmFakePage::btnRunClick);
    }

    // Counts runs and the nesting depth; a click handled inside another click raises maxDepth to
    // 2.
    void btnRunClick()
    {
        ++runs;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // The destructor lowers depth even when before or operation throws, so depth goes back to
        // zero after every call.
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth};
        // Runs before the OperationScope opens, outside the bracket; operation runs inside it, in
        // place of the Beep.
        if (before)
            before();
        OperationScope scope(this);
        if (operation)
            operation();
        else
            Check(Driver().Beep());
    }

    // Only counts calls, so tests can see when the window refreshes the page.
    void UpdatePage() override { ++updates; }

    QLineEdit* edtFake;
    QComboBox* cbFake;
    QPushButton* btnRun;
    // What the handler does before its bracket, and what the operation does in place of its Beep,
    // when given.
    std::function<void()> before;
    std::function<void()> operation;
    int runs = 0;
    int depth = 0;
    int maxDepth = 0;
    int updates = 0;
};

// Differs from TfmFakePage only in object name and title, so the two tabs of the first group can
// be told apart.
class TfmFakePage2 : public TfmFakePage {
    Q_OBJECT
public:
    explicit TfmFakePage2(QWidget* parent = nullptr) : TfmFakePage(parent)
    {
        setObjectName(QStringLiteral("fmFake2"));
        setWindowTitle(QStringLiteral("Полное состояние"));
    }
};

// Twelve groups; fake pages in groups 1 (two tabs) and 3 (one tab).
inline TPageGroupTable fakeGroupTable()
{
    TPageGroupTable table;
    for (const QString& n : GroupNames())
        table.push_back(TPageGroup{n, {}});
    // The table is indexed from zero, so these are the first and third groups.
    table[0].pages.push_back(TPageEntry{QStringLiteral("Запросы"), pageClass<TfmFakePage>()});
    table[0].pages.push_back(TPageEntry{QStringLiteral("Полное состояние"), pageClass<TfmFakePage2>()});
    table[2].pages.push_back(TPageEntry{QStringLiteral("Операции ФН"), pageClass<TfmFakePage>()});
    return table;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        FreeDriver();
        emu_ = std::make_unique<emu::EmulatorScope>();
        params_ = std::make_unique<settings::ScopedParamsFile>(iniPath());
        resetGlobalLanguageStore(dir_.path());
        // The component's settings dialog answers "cancelled" unless a test says otherwise.
        emu::setPropertiesRunner([](emu::ConnectionSettings&) { return false; });
    }

    void TearDown() override
    {
        // The window goes first, because destroying it saves its settings while the params file
        // and emulator still exist.
        window_.reset();
        emu::setPropertiesRunner({});
        emu::keepComponentSettings(false);
        FreeDriver();
        params_.reset();
        emu_.reset();
        resetGlobalLanguageStore();
    }

    TfmMain& makeWindow(const TPageGroupTable& table = fakeGroupTable())
    {
        // The new window is built before any earlier one is destroyed, so a test that needs the
        // earlier window's saved settings calls closeWindow first.
        window_ = std::make_unique<TfmMain>(table);
        return *window_;
    }
    // Destroys the window, which saves its settings.
    void closeWindow() { window_.reset(); }

    TfmFakePage* fakePage(int group, int tab) const
    {
        // Returns null when that tab's page is not a TfmFakePage.
        return qobject_cast<TfmFakePage*>(window_->GroupPage(group)->SubPage(tab));
    }

    QString iniPath() const { return dir_.filePath(QStringLiteral("params.ini")); }

    QTemporaryDir dir_;
    testsupport::ScriptedDialogs dialogs_;
    std::unique_ptr<emu::EmulatorScope> emu_;
    std::unique_ptr<settings::ScopedParamsFile> params_;
    std::unique_ptr<TfmMain> window_;
};
