#pragma once
// A main window over a fresh emulated register with the status page in group 1 and the
// fiscal-storage page in group 2, its own settings file and language folder, scripted message
// boxes, a pinned Russian locale and a comma as the decimal separator.

#include "common/format_settings.h"
#include "common/lang_utils.h"
#include "driver/untdriver.h"
#include "platform/emulator/emulator_control.h"
#include "tests/support/page_fixture.h"
#include "tests/support/scripted_dialogs.h"
#include "tester/main_window.h"
#include "tester/page_helpers.h"
#include "tester/settings_persistence.h"
#include "tester/tabbed_page.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class StatusFnPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        previousLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        FreeDriver();
        emu_ = std::make_unique<emu::EmulatorScope>();
        params_ = std::make_unique<settings::ScopedParamsFile>(dir_.filePath(QStringLiteral("params.ini")));
        resetGlobalLanguageStore(dir_.path());
    }

    void TearDown() override
    {
        window_.reset();
        FreeDriver();
        params_.reset();
        emu_.reset();
        resetGlobalLanguageStore();
        QLocale::setDefault(previousLocale_);
    }

    // The window with the page of group `group` (0-based), tab 0; the journal starts empty.
    template <class Page>
    Page* open(int group, const TPageGroupTable& table)
    {
        window_ = std::make_unique<TfmMain>(table);
        auto* page = qobject_cast<Page*>(window_->GroupPage(group)->SubPage(0));
        emu::EmulatorControl::clearJournal();
        return page;
    }

    QString panel() const { return window_->edtResult->text(); }
    static QStringList lines(const QPlainTextEdit* memo) { return memoLines(memo); }

    // Every push button of the page is enabled (the bracket gave them back).
    static bool allEnabled(QWidget* page)
    {
        const auto buttons = testsupport::pushButtons(page);
        return testsupport::enabledCount(buttons) == buttons.size();
    }

    static void device(const std::function<void(emu::EmulatedDevice&)>& fn)
    {
        emu::EmulatorControl::withDevice(fn);
    }

    QTemporaryDir dir_;
    testsupport::ScriptedDialogs dialogs_;
    ScopedFormatSettings format_{QLatin1Char(',')};
    QLocale previousLocale_;
    std::unique_ptr<emu::EmulatorScope> emu_;
    std::unique_ptr<settings::ScopedParamsFile> params_;
    std::unique_ptr<TfmMain> window_;
};

// Twelve groups, the first with the status page, the second with the fiscal-storage page.
template <class StatusPage, class FnPage>
TPageGroupTable statusFnTable()
{
    TPageGroupTable table;
    for (const char* name : {"Состояние", "ФН сервис", "ФН чеки (ФФД 1.05-1.2)", "Чеки (ФФД 1.0)", "Отчеты",
                             "Печать текста", "Печать графики", "Параметры устройства", "Сервис",
                             "БД чеков", "Прочее", "Tallimar"})
        table.push_back(TPageGroup{QString::fromUtf8(name), {}});
    table[0].pages.push_back(TPageEntry{QStringLiteral("Запросы"), pageClass<StatusPage>()});
    table[1].pages.push_back(TPageEntry{QStringLiteral("Состояние ФН"), pageClass<FnPage>()});
    return table;
}
