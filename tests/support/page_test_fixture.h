#pragma once
// The fixture of every page test: the page is found in the program's group table and built alone
// in a real main window (its group in the list, shown), so that the result panel can be asserted.
// Each test has a fresh emulated register, its own settings file and language folder, scripted
// message boxes and file dialogs, a pinned Russian locale and a comma as the decimal separator.
//
//     class TfmBeepPageTest : public PageTest { ... };
//     TfmBeep* page = open<TfmBeep>();
//     EXPECT_EQ(press(page->btnBeep, page->Memo), QStringList{...});
//     EXPECT_EQ(called(), QStringList{"Beep"});
//     EXPECT_EQ(panel(), panelText(0));
//     checkFailures(page, {{&TfmBeep::btnBeep, Method::Beep}}, {.clearedMemo = &TfmBeep::Memo});

#include "common/format_settings.h"
#include "driver/kelvane_meta.h"
#include "driver/untdriver.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/tables_dialog.h"
#include "tester/app/group_table.h"
#include "tester/main_window.h"
#include "tester/page_helpers.h"
#include "tester/settings_persistence.h"
#include "tester/tabbed_page.h"
#include "tests/support/page_fixture.h"
#include "tests/support/scripted_dialogs.h"

#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// An amount of roubles and kopecks.
inline kelvane::Currency rub(int64_t units, int64_t kopecks = 0)
{
    return kelvane::Currency::fromRaw(units * 10000 + kopecks * 100);
}

// The result panel's text for a code: "(code) description", the register's description of it.
QString panelText(int32_t code);

// How many receivers the button's clicked() has (0: pressing it does nothing).
int clickedReceivers(const QPushButton* button);

// One line of a page's failure table: the button and the driver method whose failure it shows.
template <class Page>
struct FailureLine {
    QPushButton* Page::*button;
    kelvane::Method method;
};

template <class Page>
using FailureTable = std::vector<FailureLine<Page>>;

// What a page adds around every line of its failure table.
template <class Page>
struct FailureChecks {
    int32_t code = 115;
    // A memo the failed operation empties: an old text in it before, nothing left after.
    QPlainTextEdit* Page::*clearedMemo = nullptr;
    // The page's stop button: off after the handler, while every other button is on again.
    QPushButton* Page::*stopButton = nullptr;
    // Before the code is forced (after the register's reset): the inputs, an old memo text.
    std::function<void(Page*, const FailureLine<Page>&)> before = {};
    // After the generic checks: what the page leaves (the memo, its edits, the calls).
    std::function<void(Page*, const FailureLine<Page>&)> after = {};
    // Stop buttons of the page's long runs: off again after the operation, as every other
    // button is on again.
    std::vector<QPushButton* Page::*> stopButtons = {};
};

} // namespace testsupport

class PageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page of the class alone in a main window: found in the group table (its group keeps
    // its list row), the group shown, the journal empty. Another call builds a new window (the
    // previous one goes once the new one stands, saving its settings).
    template <class Page>
    Page* open()
    {
        const TPageClass cls = pageClass<Page>();
        place_ = FindPage(cls.name);
        EXPECT_TRUE(place_.found()) << cls.name.toStdString() << " is in no group";
        if (!place_.found())
            return nullptr;
        window_ =
            std::make_unique<TfmMain>(GroupTable([&cls](const TGroupLine& line) { return line.cls.name == cls.name; }));
        window_->ListBox->setCurrentRow(place_.group);
        TfmTabbedPage* group = window_->GroupPage(place_.group);
        auto* page = group ? qobject_cast<Page*>(group->SubPage(0)) : nullptr;
        EXPECT_NE(page, nullptr) << cls.name.toStdString();
        emu::EmulatorControl::clearJournal();
        return page;
    }
    // The main window of the whole group table, every page built, as the program starts it.
    TfmMain* openAll();
    // openAll, its window shown at the first-run size on the page of the class: its group chosen
    // in the list, its tab shown.
    template <class Page>
    Page* showInWholeProgram()
    {
        return qobject_cast<Page*>(showInWholeProgram(pageClass<Page>()));
    }
    TPage* showInWholeProgram(const TPageClass& cls);
    // The scroll area of the tab that shows the page (nullptr when it is on none).
    static QScrollArea* sheetOf(QWidget* page);
    // The place the last open() found: the page's group and its tab in the whole table.
    const TPagePlace& place() const { return place_; }

    // The result panel's text.
    QString panel() const { return window_->edtResult->text(); }
    static QString panelText(int32_t code) { return testsupport::panelText(code); }
    static QStringList lines(const QPlainTextEdit* memo) { return memoLines(memo); }
    // Presses the button and gives the memo's lines afterwards.
    static QStringList press(QPushButton* button, const QPlainTextEdit* memo);
    // The methods called since the journal was last cleared, in order.
    static QStringList called() { return emu::EmulatorControl::calledMethods(); }
    // The value written to the property before the journal's call `call` (none when not written).
    static std::optional<kelvane::DriverVariant> written(size_t call, kelvane::Prop p);
    // The journal's entry of the last call of the method (a failure when it was not called).
    static emu::JournalEntry lastCall(const char* method);
    // The newest document of the register's fiscal archive.
    static emu::FiscalDocument lastDocument();
    // A value stored in the program's settings before the windows that read it are made.
    static void presetParam(const QString& name, const QString& value);
    // The texts of the error boxes shown so far.
    QStringList errors() const { return dialogs_.texts(testsupport::ScriptedDialogs::Kind::Error); }
    // Every push button of the page is enabled (the bracket gave them back), but `except`.
    [[nodiscard]] static bool allEnabled(QWidget* page, const QPushButton* except);
    // Every push button of the page is enabled (the bracket gave them back), but the stop buttons
    // of its long runs, which are off.
    [[nodiscard]] static bool allEnabled(QWidget* page, const QList<QPushButton*>& stopButtons = {});
    // Another page's operation in the middle of a long run, as a button of another page pressed
    // while the run processes messages: `other` runs once, from the first processing of messages
    // after a call of the method for which `at` holds. Replaces the method's script (the call is
    // answered by `answer`, the modelled handler when it is empty); the flag tells whether the
    // moment came.
    static std::shared_ptr<bool> otherOperationAfter(kelvane::Method m, std::function<bool(emu::CallContext&)> at,
                                                     std::function<void()> other, emu::Script answer = {});
    // Runs fn on the emulated register.
    static void device(const std::function<void(emu::EmulatedDevice&)>& fn) { emu::EmulatorControl::withDevice(fn); }

    // For each line of the table: a fresh register, checks.before, the code forced on the
    // method, the button pressed. Then the method was the last call, the panel shows the code,
    // no message box was shown, every button is enabled again, the cleared memo is empty, and
    // checks.after.
    template <class Page>
    void checkFailures(Page* page, const testsupport::FailureTable<Page>& table,
                       const testsupport::FailureChecks<Page>& checks = {})
    {
        for (const testsupport::FailureLine<Page>& line : table) {
            QPushButton* button = page->*line.button;
            const QString method = QString::fromLatin1(kelvane::info(line.method).name);
            SCOPED_TRACE(button->objectName().toStdString() + " / " + method.toStdString());
            emu::EmulatorControl::reset();
            if (checks.clearedMemo)
                (page->*checks.clearedMemo)->setPlainText(QStringLiteral("прежний текст"));
            if (checks.before)
                checks.before(page, line);
            emu::EmulatorControl::forceResult(line.method, checks.code);
            emu::EmulatorControl::clearJournal();
            const int messages = dialogs_.messageCount();
            button->click();
            const QStringList calls = called();
            EXPECT_EQ(calls.isEmpty() ? std::string() : calls.last().toStdString(), method.toStdString())
                << calls.join(' ').toStdString();
            EXPECT_EQ(panel().toStdString(), panelText(checks.code).toStdString());
            EXPECT_EQ(dialogs_.messageCount(), messages);
            QList<QPushButton*> stops;
            for (QPushButton* Page::*stop : checks.stopButtons)
                stops << page->*stop;
            if (checks.stopButton)
                stops << page->*checks.stopButton;
            EXPECT_TRUE(allEnabled(page, stops)); // the stop buttons off, every other on
            if (checks.clearedMemo) {
                EXPECT_TRUE(lines(page->*checks.clearedMemo).isEmpty());
            }
            if (checks.after)
                checks.after(page, line);
        }
    }

    QTemporaryDir dir_;
    testsupport::ScriptedDialogs dialogs_;
    // The component's table editor is cancelled; tablesEditorShown_ counts its showings.
    int tablesEditorShown_ = 0;
    emu::ScopedTablesDialogRunner tablesEditor_{[this](emu::TablesDialog&) {
        ++tablesEditorShown_;
        return false;
    }};
    ScopedFormatSettings format_{QLatin1Char(',')};
    QLocale previousLocale_;
    std::unique_ptr<emu::EmulatorScope> emu_;
    std::unique_ptr<settings::ScopedParamsFile> params_;
    std::unique_ptr<TfmMain> window_;
    TPagePlace place_;
};
