#pragma once
// The wizard's main window on the emulated register, with scripted message boxes.

#include "wizard_test_support.h"

#include "tests/support/scripted_dialogs.h"
#include "wizard/controller.h"
#include "wizard/main_window.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace wizardtest {

class WizardWindowTest : public ::testing::Test {
protected:
    void SetUp() override { open(false); }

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
    }

    template <class Page>
    Page* page()
    {
        return qobject_cast<Page*>(window->Pages().PageByClass(QByteArray(Page::staticMetaObject.className()).split(':').last()));
    }
    QByteArray shownClass() const
    {
        return window->ShownPage() ? wizard::pageClassName(window->ShownPage()->metaObject()) : QByteArray();
    }
    void next() { window->btnNext->click(); }
    void back() { window->btnPrev->click(); }

    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<WizardEmulator> emulator;
    std::unique_ptr<wizard::TfmMain> window;
};

} // namespace wizardtest
