// Every wizard page, reached on the emulated register's roads (or, where only the user's data
// leads there, shown from the first page): the wheel over its inputs, then its push buttons, the
// driver settings, Next, Back and Home, under every trouble of the sweep; the frame stays
// consistent (one page shown with its caption, Back off only on the first page, a Next that
// refuses keeps its page). One test case per page of the wizard's page list, so that a page
// added there is swept as it lands.
#include "tests/sweep/sweep_support.h"

#include "common/guard.h"
#include "driver/busy_retry.h"
#include "platform/emulator/emulated_serial_ports.h"
#include "platform/emulator/emulator_control.h"
#include "platform/serial_ports.h"
#include "platform/special_folders.h"
#include "tests/support/page_fixture.h"
#include "wizard/controller.h"
#include "wizard/main_window.h"
#include "wizard/page_list.h"
#include "wizard/param_page.h"
#include "wizard/wizard_driver.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using emu::EmulatorControl;
using sweep::Trouble;
using wizard::TParamPage;

// Pages the sweep cannot sensibly show: {page class, reason}.
struct SkippedPage {
    const char* page;
    const char* reason;
};
const std::vector<SkippedPage>& skippedPages()
{
    static const std::vector<SkippedPage> list = {};
    return list;
}

// One step of a road: a row chosen in the page's choice list (-1: as it stands), a push button
// of the page pressed (empty: none), then Next.
struct Step {
    int row = -1;
    QString button;
};

// A road from the first page: the wizard's mode and its steps.
struct Road {
    bool x5 = false;
    std::vector<Step> steps;
    // No road of the register leads there without the user's data (an OFD, an INN): the page
    // is shown from the first one through the frame's Back, with the page as the way back.
    QByteArray direct;
};

class WizardSweep : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        SpecialFolders::SetCommonAppDataFolder(dataDir_.path());
        SpecialFolders::SetProgramFolder(programDir_.path());
        busyretry::SetPause([](int) {});
    }

    void TearDown() override
    {
        sweep::liftTrouble();
        close();
        busyretry::SetPause(nullptr);
        SpecialFolders::SetCommonAppDataFolder(QString());
        SpecialFolders::SetProgramFolder(QString());
    }

    void close()
    {
        window_.reset();
        wizard::FreeDriver();
        scope_.reset();
    }

    // A new window on a fresh register; the first page shown.
    void open(bool x5)
    {
        close();
        scope_ = std::make_unique<emu::EmulatorScope>();
        wizard::CreateDriver();
        wizard::Controller() = wizard::TController();
        wizard::WizardOptions options;
        options.announcePort = 0; // an ephemeral port: test programs never collide
        window_ = std::make_unique<wizard::TfmMain>(options, &x5);
        window_->show();
        settle();
    }

    TParamPage* shown() const { return window_->ShownPage(); }
    QByteArray shownClass() const { return shown() ? wizard::pageClassName(shown()->metaObject()) : QByteArray(); }

    static QListWidget* choiceList(TParamPage* page) { return page->findChild<QListWidget*>(); }

    // Takes one step; false when a button named in it is not there or not enabled.
    bool take(const Step& s)
    {
        TParamPage* page = shown();
        if (!page)
            return false;
        if (s.row >= 0) {
            QListWidget* list = choiceList(page);
            // A search may still be filling the list.
            if (!list || !sweep::processEventsUntil([&] { return s.row < list->count(); }, 400))
                return false;
            list->setCurrentRow(s.row);
        }
        if (!s.button.isEmpty()) {
            auto* b = page->findChild<QPushButton*>(s.button);
            if (!b || !b->isEnabled())
                return false;
            b->click();
            sweep::processEventsUntil([b] { return b->isEnabled(); }, 200);
        }
        window_->Next();
        settle();
        return true;
    }

    // Lets the page shown finish what its show started (a search on every port) as far as it
    // turns Next on.
    void settle()
    {
        sweep::processEventsUntil([this] { return window_->btnNext->isEnabled(); }, 10);
    }

    // Follows the road on a fresh register; false when it does not lead where it led before.
    bool follow(const Road& road)
    {
        dialogs_.defaultQuestionAnswer = true;
        dialogs_.defaultFileName.clear();
        open(road.x5);
        for (const Step& s : road.steps)
            if (!take(s))
                return false;
        if (!road.direct.isEmpty()) {
            TParamPage* page = window_->Pages().PageByClass(road.direct);
            if (!page || !shown())
                return false;
            shown()->PrevPage = page;
            window_->btnPrevClick();
            settle();
        }
        return true;
    }

    // The roads of the emulated register, breadth first, until the page is found: from every
    // page reached, Next with every row of its choice list, and with each of its push buttons
    // pressed first where Next alone stays.
    std::optional<Road> roadTo(const QByteArray& target)
    {
        using Node = std::pair<bool, QByteArray>; // the mode and the page
        std::map<Node, Road> found;
        std::vector<Node> queue;
        for (bool x5 : {false, true}) {
            open(x5);
            const Node first{x5, shownClass()};
            found[first] = Road{x5, {}, {}};
            queue.push_back(first);
        }
        auto reached = [&]() -> std::optional<Road> {
            for (const auto& [node, road] : found)
                if (node.second == target)
                    return road;
            return std::nullopt;
        };
        for (size_t i = 0; i < queue.size() && !reached(); ++i) {
            const Road base = found[queue[i]];
            if (!follow(base))
                continue;
            QListWidget* list = choiceList(shown());
            if (list) // a search may still be filling it
                sweep::processEventsUntil([list] { return list->count() > 0; }, 100);
            const int rows = list ? list->count() : 0;
            QStringList buttons;
            for (QPushButton* b : shown()->findChildren<QPushButton*>())
                if (b->isEnabled() && !b->objectName().isEmpty())
                    buttons << b->objectName();
            bool atBase = true; // on the page as the road left it: no new road to follow
            for (int row = -1; row < rows; ++row) {
                for (const QString& button : QStringList{QString()} + buttons) {
                    if (!atBase && !follow(base))
                        break;
                    atBase = false;
                    const Step step{row, button};
                    if (!take(step) || !shown())
                        continue;
                    const Node node{base.x5, shownClass()};
                    if (node == queue[i])
                        continue; // stayed: try a button first
                    if (!found.count(node)) {
                        Road road = base;
                        road.steps.push_back(step);
                        found[node] = road;
                        queue.push_back(node);
                    }
                    // Back to the page, as the user goes back to choose again.
                    window_->btnPrevClick();
                    settle();
                    atBase = shownClass() == queue[i].second;
                    break; // moved on: the other buttons lead the same way
                }
            }
        }
        return reached();
    }

    // What the frame must show: one page, its caption, the controller's page; Back off only on
    // the first page.
    QStringList frameFindings()
    {
        QStringList out;
        TParamPage* page = shown();
        if (!page)
            return {QStringLiteral("no page shown")};
        auto* site = window_->findChild<QStackedWidget*>(QStringLiteral("pnlSite"));
        if (site && site->currentWidget() != page)
            out << QStringLiteral("the site shows another page than the frame's");
        if (window_->CaptionText() != page->caption())
            out << QStringLiteral("caption \"%1\" over page \"%2\"").arg(window_->CaptionText(), page->caption());
        if (wizard::Controller().CurrentPage != page)
            out << QStringLiteral("the controller's page is not the page shown");
        if (window_->PageIndex() == 0 && window_->btnPrev->isEnabled())
            out << QStringLiteral("Back on on the first page");
        if (window_->PageIndex() != 0 && !window_->btnPrev->isEnabled())
            out << QStringLiteral("Back off on a page past the first");
        return out;
    }

    // Presses a frame button under the trouble: no exception out, at most one message box,
    // the frame consistent; a Next that does not move keeps its page.
    QStringList pressFrame(QAbstractButton* button, const Trouble& trouble)
    {
        QStringList out;
        const QByteArray before = shownClass();
        const qsizetype shownBefore = dialogs_.shown().size();
        sweep::applyTrouble(trouble);
        try {
            if (button->isEnabled())
                button->click();
            // A check the page runs keeps the way back closed until it ends.
            sweep::processEventsUntil([this] { return window_->PageIndex() == 0 || window_->btnPrev->isEnabled(); },
                                      200);
        } catch (const std::exception& e) {
            out << QStringLiteral("exception out of the slot: %1").arg(QString::fromUtf8(e.what()));
        } catch (...) {
            out << QStringLiteral("exception out of the slot");
        }
        sweep::liftTrouble();
        int messages = 0;
        for (qsizetype i = shownBefore; i < dialogs_.shown().size(); ++i) {
            const auto k = dialogs_.shown()[i].kind;
            using K = testsupport::ScriptedDialogs::Kind;
            messages += k == K::Information || k == K::Warning || k == K::Error ? 1 : 0;
        }
        if (messages > 1)
            out << QStringLiteral("%1 message boxes").arg(messages);
        out << frameFindings();
        if (button == window_->btnNext && shownClass() != before && !wizard::Controller().NextPageClass.isEmpty() &&
            shownClass() != wizard::Controller().NextPageClass &&
            window_->Pages().PageByClass(wizard::Controller().NextPageClass))
            out << QStringLiteral("Next named %1 and showed %2")
                       .arg(QString::fromLatin1(wizard::Controller().NextPageClass), QString::fromLatin1(shownClass()));
        return out;
    }

    QTemporaryDir dataDir_;
    QTemporaryDir programDir_;
    testsupport::ScriptedDialogs dialogs_;
    SerialPorts::ScopedPortEnumerator ports_{std::make_shared<emu::EmulatedPortEnumerator>()};
    std::unique_ptr<emu::EmulatorScope> scope_;
    std::unique_ptr<wizard::TfmMain> window_;
};

std::vector<std::string> wizardPages()
{
    std::vector<std::string> out;
    for (const wizard::PageEntry& e : wizard::PageList())
        if (e.create)
            out.push_back(e.className);
    return out;
}

TEST_P(WizardSweep, ButtonsNextBackAndHomeUnderEveryTrouble)
{
    const QByteArray target = QByteArray::fromStdString(GetParam());
    for (const SkippedPage& skip : skippedPages())
        if (target == skip.page)
            GTEST_SKIP() << skip.reason;
    sweep::ModalCloser closer;
    std::optional<Road> road = roadTo(target);
    // A road found by going back and choosing again may not lead there from the start.
    if (road && (!follow(*road) || shownClass() != target))
        road.reset();
    if (!road) {
        sweep::setCurrentPress(GetParam() + ": on no road, shown from the first page");
        road = Road{false, {}, target};
    }
    // The wheel over an input the user has not clicked into, in the window active at its
    // first size, changes nothing.
    ASSERT_TRUE(follow(*road));
    testsupport::showActive(window_.get());
    for (const QString& f : sweep::wheelFindings(shown()))
        ADD_FAILURE() << GetParam() << ", the wheel: " << f.toStdString();
    const QString file = dataDir_.filePath(QStringLiteral("sweep-input.txt"));
    int presses = 0;
    for (const Trouble& trouble : sweep::troubles()) {
        ASSERT_TRUE(follow(*road));
        ASSERT_EQ(shownClass(), target) << "the road leads elsewhere now";
        TParamPage* page = shown();
        const std::string where = GetParam() + ", " + trouble.name;
        QList<QPointer<QPushButton>> buttons;
        for (QPushButton* b : page->findChildren<QPushButton*>())
            buttons << b;
        for (const QPointer<QPushButton>& b : buttons) {
            if (!b || !b->isEnabled() || shown() != page)
                continue;
            if (trouble.kind == Trouble::Kind::BadText)
                runGuarded([&] { sweep::giveBadText(page, trouble.text); });
            const auto answer = sweep::Answer(presses++ % 3);
            sweep::setAnswers(dialogs_, answer, file);
            const std::string what =
                where + ", " + b->objectName().toStdString() + ", dialogs " + sweep::answerName(answer);
            sweep::setCurrentPress(what);
            for (const QString& f :
                 sweep::press({.page = page, .button = b, .dialogs = &dialogs_, .trouble = &trouble}))
                ADD_FAILURE() << what << ": " << f.toStdString();
            for (const QString& f : frameFindings())
                ADD_FAILURE() << what << ": " << f.toStdString();
        }
        if (trouble.kind == Trouble::Kind::BadText && shown())
            runGuarded([&] { sweep::giveBadText(shown(), trouble.text); });
        const std::vector<std::pair<const char*, QAbstractButton*>> frame = {{"Driver settings", window_->btnMenu},
                                                                             {"Next", window_->btnNext},
                                                                             {"Back", window_->btnPrev},
                                                                             {"Home", window_->btnHome}};
        for (const auto& [name, button] : frame) {
            const std::string what = where + ", " + name;
            sweep::setCurrentPress(what);
            sweep::setAnswers(dialogs_, sweep::Answer(presses++ % 3), file);
            for (const QString& f : pressFrame(button, trouble))
                ADD_FAILURE() << what << ": " << f.toStdString();
        }
    }
    sweep::setCurrentPress("closing the wizard at " + GetParam());
}

INSTANTIATE_TEST_SUITE_P(PageList, WizardSweep, ::testing::ValuesIn(wizardPages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
