// Keys and clicks on the wizard at the times a user makes them, handed over by the window system
// as they come (on timers, not queued before what they meet exists): a page or a dialog takes none
// in its first moment on screen, a held key presses once, a second Enter right after the first is
// no second step, and the second press of a double click on a button that opens a file dialog
// does nothing in it. What comes once the page has been seen is taken, typing whole.
#include "registration_test_support.h"

#include "common/dialogs.h"
#include "tests/support/modal_answer.h"
#include "wizard/fmu_fiscalization_info.h"
#include "wizard/fmu_select_work_type.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

using namespace wizard;
using namespace wizardtest;
using namespace std::chrono_literals;
using emu::EmulatorControl;
using kelvane::Method;
using ms = std::chrono::milliseconds;

namespace {

// The events processed for `time`: the keys and clicks on timers arrive meanwhile, when they come;
// then what the window system still holds is handed over.
void runFor(ms time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
    testsupport::deliverQueuedInput();
}

// A key pressed `at` from now as the keyboard delivers it: to the window that has the focus then.
void keyAt(ms at, int key, const QString& text = {})
{
    QTimer::singleShot(at, [key, text] { testsupport::queueKeyToFocus(key, text); });
}

// Enter pressed at each of these times from now; returns once the last one has been handed over.
void enterAt(std::initializer_list<ms> times)
{
    for (const ms at : times)
        keyAt(at, Qt::Key_Return);
    runFor(std::max(times));
}

// Text typed at a user's pace, a key every 30 ms, from now; returns once the last key is in.
void typeAtPace(const QString& text)
{
    ms at{0};
    for (const QChar ch : text) {
        // The key of a printable character is its upper-case code (Qt::Key_A, Qt::Key_0...).
        keyAt(at, ch.toUpper().unicode(), QString(ch));
        at += 30ms;
    }
    runFor(at);
}

// The register's storage: its last document, and whether one is begun and not yet built.
struct Storage {
    int32_t lastDocument = 0;
    bool begun = false;
};

Storage storage()
{
    Storage s;
    EmulatorControl::withDevice([&s](emu::EmulatedDevice& d) {
        s.lastDocument = d.documentNumber;
        s.begun = d.storageDocument.isOpen();
    });
    return s;
}

// The calls that begin or build a document of the storage or write a table of the register.
QStringList documentsAndWrites()
{
    QStringList out;
    for (const QString& name : calls())
        if (name.startsWith(QLatin1String("FNBegin")) || name.startsWith(QLatin1String("FNBuild")) ||
            name.startsWith(QLatin1String("WriteTable")))
            out << name;
    return out;
}

// The road to the page the keys are pressed on, as a user goes it.
enum class Road {
    ReRegistration,    // the shipped register to its work-mode page (re-registration)
    FirstRegistration, // the first-registration profile to its work-mode page
    SettlementReport,  // the work types with "Отчет о текущем состоянии расчетов" chosen
};

enum class Keys {
    TwiceQuick,                 // Enter twice, 80 ms apart
    Held,                       // Enter held for a second: the keyboard's repeat
    TwiceQuickThenASecondLater, // Enter twice, 80 ms apart, and again a second later
};

class UnseenInputTest : public RoadWalkTest {
protected:
    // A new window on the register of the profile, at the work-type page.
    void start(const emu::EmulatorProfile& profile = emu::EmulatorProfile::defaults())
    {
        open(false, profile);
        reachWorkType();
    }

    // The first-registration profile from the work types to the user page.
    emu::EmulatorProfile firstRegistrationToUserPage()
    {
        const emu::EmulatorProfile p = sampleProfile("first-registration.ini");
        start(p);
        chooseWork(0, pc::TFmCheckStatusBeforeRegistration);
        expectShown(pc::TfmEnterSerial);
        next();
        expectShown(pc::TfmSelectClientType);
        next();
        expectShown(pc::TfmFFD);
        next();
        expectShown(pc::TfmOFDParams);
        typeInto(page<TfmOFDParams>()->edtSenderEmail, QStringLiteral("shop@example.ru"));
        next();
        expectShown(pc::TfmUserParams);
        return p;
    }

    void reach(Road road)
    {
        switch (road) {
        case Road::ReRegistration:
            start();
            chooseWork(1, pc::TFmCheckStatusBeforeReRegistration);
            enterDataUpToWorkMode(std::nullopt, [](TfmINN*) {});
            page<TfmWorkMode>()->cbReasonCode->setCurrentIndex(1);
            return;
        case Road::FirstRegistration: {
            const emu::EmulatorProfile p = firstRegistrationToUserPage();
            next();
            expectShown(pc::TfmINN);
            typeInto(page<TfmINN>()->edtINN, p.inn);
            typeInto(page<TfmINN>()->edtRNM, p.rnm);
            next();
            expectShown(pc::TfmWorkMode);
            TfmWorkMode* modes = page<TfmWorkMode>();
            if (!modes->chkTax[0]->isChecked())
                modes->chkTax[0]->click();
            return;
        }
        case Road::SettlementReport:
            start();
            chooseRow(page<TfmSelectWorkType>()->listBox, 3);
            return;
        }
    }

    // `button` double-clicked as the window system delivers it, once its page has been seen, with
    // the program's real file dialogs: the first click opens a file dialog; the second press comes
    // 80 ms after the first, at the same place on the screen, to the dialog, which the window
    // manager has put with `under(dialog)` (a point on the screen, none while the dialog has not
    // yet read what lies there) beneath the pointer. Once the dialog has been seen,
    // `check(dialog, nameAsOpened)` looks at it, and it is cancelled.
    void doubleClickOpeningAFileDialog(QAbstractButton* button,
                                       const std::function<std::optional<QPoint>(QFileDialog*)>& under,
                                       const std::function<void(QFileDialog*, const QString&)>& check)
    {
        dialogs::QtDialogs real;
        const dialogs::ScopedDialogs use(real);
        const QPoint pointer = button->mapToGlobal(button->rect().center());
        bool answered = false;
        QString nameAsOpened;
        int tries = 0;
        QTimer secondPress;
        secondPress.setSingleShot(true);
        QObject::connect(&secondPress, &QTimer::timeout, button, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no file dialog 80 ms after the click";
                return;
            }
            const std::optional<QPoint> place = under(dialog);
            if (!place && ++tries < 200) {
                // The press stamped as it was made, handed over once the dialog has read its folder.
                secondPress.start(10ms);
                return;
            }
            if (!place) {
                ADD_FAILURE() << "the dialog never read its folder";
                dialog->reject();
                return;
            }
            dialog->move(dialog->pos() + pointer - *place);
            nameAsOpened = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            testsupport::queueClickOnScreenAfter(pointer, 80ms, dialog->windowHandle());
            testsupport::deliverWindowSystemQueue();
            // Answered once it has been seen.
            testsupport::whenModalShows<QFileDialog>(button, [&](QFileDialog* shown) {
                answered = true;
                check(shown, nameAsOpened);
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                shown->reject();
            });
        });
        testsupport::waitUntilSeen();
        testsupport::queueClick(button);
        secondPress.start(80ms);
        testsupport::deliverQueuedInput();
        EXPECT_TRUE(answered) << "the click opened no file dialog";
    }
};

// --- Enter on a step that builds a document -------------------------------------------------

struct KeysCase {
    const char* name;
    Road road;
    Keys keys;
    // The page the wizard stops on.
    const char* stopsOn;
    // The document the keys build, once; none when empty.
    std::optional<Method> built;
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class EnterOnAStepTest : public UnseenInputTest, public ::testing::WithParamInterface<KeysCase> {};

// With the page seen, Enter pressed twice at once or held goes one page on, to the page that shows
// what the next Enter would do ("Регистрация ККТ", the report's own page), and builds nothing: the
// second Enter and the keyboard's repeat meet a page not yet seen. An Enter a second later is
// taken: the registration, once.
TEST_P(EnterOnAStepTest, StopsOnThePageThatShowsWhatItWouldDo)
{
    const KeysCase& c = GetParam();
    reach(c.road);
    ASSERT_FALSE(HasFatalFailure());
    testsupport::waitUntilSeen();
    EmulatorControl::clearJournal();
    dialogs.clear();
    const Storage before = storage();
    switch (c.keys) {
    case Keys::TwiceQuick: enterAt({0ms, 80ms}); break;
    case Keys::Held:
        testsupport::holdKeyToFocus(Qt::Key_Return, 1000ms);
        runFor(1000ms);
        break;
    case Keys::TwiceQuickThenASecondLater: enterAt({0ms, 80ms, 1080ms}); break;
    }
    EXPECT_EQ(shownClass().toStdString(), c.stopsOn) << errors();
    const Storage after = storage();
    EXPECT_FALSE(after.begun) << "a document begun in the storage";
    if (c.built) {
        EXPECT_EQ(callCount(*c.built), 1);
        EXPECT_EQ(after.lastDocument, before.lastDocument + 1);
    } else {
        EXPECT_EQ(documentsAndWrites(), QStringList());
        EXPECT_EQ(after.lastDocument, before.lastDocument) << "a new fiscal document";
    }
    EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
    EXPECT_EQ(dialogs.count(Kind::Information), 0) << dialogs.texts(Kind::Information).join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EnterOnAStepTest,
    ::testing::Values(
        KeysCase{"ReRegistrationTwiceQuick", Road::ReRegistration, Keys::TwiceQuick, pc::TfmFiscalizationBefore, {}},
        KeysCase{"ReRegistrationHeld", Road::ReRegistration, Keys::Held, pc::TfmFiscalizationBefore, {}},
        KeysCase{
            "FirstRegistrationTwiceQuick", Road::FirstRegistration, Keys::TwiceQuick, pc::TfmFiscalizationBefore, {}},
        KeysCase{"FirstRegistrationHeld", Road::FirstRegistration, Keys::Held, pc::TfmFiscalizationBefore, {}},
        KeysCase{
            "SettlementReportTwiceQuick", Road::SettlementReport, Keys::TwiceQuick, pc::TfmCalculationStateReport, {}},
        KeysCase{"SettlementReportHeld", Road::SettlementReport, Keys::Held, pc::TfmCalculationStateReport, {}},
        KeysCase{"ReRegistrationAgainASecondLater", Road::ReRegistration, Keys::TwiceQuickThenASecondLater,
                 pc::TfmFiscalizationInfo, Method::FNBuildReregistrationReport}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

// --- Typing once a page has been seen -------------------------------------------------------

// Enter twice at once on the user page stops on the taxpayer page (its empty number is not
// refused); the numbers typed at a user's pace as soon as the page has been seen are kept whole,
// and Enter goes on, one page.
TEST_F(UnseenInputTest, TypingOnceThePageIsSeenIsKeptWhole)
{
    const emu::EmulatorProfile p = firstRegistrationToUserPage();
    ASSERT_FALSE(HasFatalFailure());
    testsupport::waitUntilSeen();
    enterAt({0ms, 80ms});
    expectShown(pc::TfmINN);
    EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
    TfmINN* numbers = page<TfmINN>();
    ASSERT_TRUE(numbers->edtINN->hasFocus());
    testsupport::waitUntilSeen();
    typeAtPace(p.inn);
    EXPECT_EQ(numbers->edtINN->text(), p.inn);
    keyAt(0ms, Qt::Key_Tab);
    runFor(0ms);
    ASSERT_TRUE(numbers->edtRNM->hasFocus());
    typeAtPace(p.rnm);
    EXPECT_EQ(numbers->edtRNM->text(), p.rnm);
    enterAt({0ms});
    expectShown(pc::TfmWorkMode);
    EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
}

// --- A double click on a button that opens a file dialog ------------------------------------

// The second press of the double click lands in the dialog the first one opened, where its list
// or its folder list lies under the pointer: it does nothing there. "Открыть шаблон..." leaves the
// folder list closed; "Сохранить..." selects no file (the name field stays as it opened), and
// nothing is written once the dialog is cancelled.
TEST_F(UnseenInputTest, ASecondPressOnAFileDialogDoesNothingInIt)
{
    // The dialogs open in a folder with a report saved before.
    QTemporaryDir folder;
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    struct Back {
        QString path;
        ~Back() { QDir::setCurrent(path); }
    } back{cwd};
    {
        QFile old(folder.filePath(QStringLiteral("отчет.txt")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);

    start();
    chooseWork(1, pc::TFmCheckStatusBeforeReRegistration);
    expectShown(pc::TfmSelectClientType);
    next();
    expectShown(pc::TfmFFD);
    next();
    expectShown(pc::TfmOFDParams);
    {
        SCOPED_TRACE("Открыть шаблон...");
        doubleClickOpeningAFileDialog(
            page<TfmOFDParams>()->btnOpenFile,
            [](QFileDialog* dialog) -> std::optional<QPoint> {
                auto* combo = dialog->findChild<QWidget*>(QStringLiteral("lookInCombo"));
                return combo->mapToGlobal(combo->rect().center());
            },
            [](QFileDialog* dialog, const QString& nameAsOpened) {
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the folder list dropped down";
                EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), nameAsOpened);
            });
        expectShown(pc::TfmOFDParams);
    }
    typeInto(page<TfmOFDParams>()->edtSenderEmail, QStringLiteral("shop@example.ru"));
    next();
    expectShown(pc::TfmUserParams);
    next();
    expectShown(pc::TfmINN);
    next();
    expectShown(pc::TfmWorkMode);
    page<TfmWorkMode>()->cbReasonCode->setCurrentIndex(1);
    next();
    expectShown(pc::TfmFiscalizationBefore);
    TfmFiscalizationInfo* info =
        registerTo(QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    ASSERT_FALSE(HasFatalFailure());
    {
        SCOPED_TRACE("Сохранить...");
        doubleClickOpeningAFileDialog(
            info->btnSave,
            [](QFileDialog* dialog) -> std::optional<QPoint> {
                // The report saved before, in the list that shows.
                QAbstractItemView* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
                if (!view || !view->isVisible())
                    view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
                const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
                if (!first.isValid())
                    return std::nullopt;
                return view->viewport()->mapToGlobal(view->visualRect(first).center());
            },
            [](QFileDialog* dialog, const QString& nameAsOpened) {
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), nameAsOpened)
                    << "the second press selected a file";
            });
        expectShown(pc::TfmFiscalizationInfo);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), files) << "a file written";
    expectNothingRefused();
}

} // namespace
