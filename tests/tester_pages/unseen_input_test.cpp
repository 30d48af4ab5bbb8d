// Input reaches only what the user has seen, as the window system delivers it and with real timing:
// a question takes no key and no click in its first moment on screen, and a key a second after it
// shows answers it; a second Enter, a held key's repeat and the second press of a double click on
// a button press nothing, also where they would meet a question, a box or a button that the first
// press put under them.
#include "tests/support/page_fixture.h"
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "common/dialogs.h"
#include "common/notify_thread.h"
#include "tester/pages/fiscal-storage/fmu_fn.h"
#include "tester/pages/fiscal-storage/fmu_fn_data.h"
#include "tester/pages/fiscal-storage/fmu_select_fn_document_range.h"
#include "tester/pages/service/fmu_db_session.h"
#include "tester/pages/service/fmu_table.h"
#include "tester/pages/service/fmu_tax_officer_2.h"
#include "tester/pages/status-print/fmu_reports.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <chrono>
#include <functional>
#include <semaphore>
#include <vector>

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using namespace std::chrono_literals;

// The message box on screen now, if any.
QMessageBox* shownBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

// Watches the message boxes as they show: counts them, and runs the steps given for the first one
// at their times after it showed (real time, as the user acts). A box that shows while the steps'
// box is answered (or any later one) is closed, so that a test never hangs on it.
class BoxWatch : public QObject {
public:
    struct Step {
        std::chrono::milliseconds at;
        std::function<void(QMessageBox*)> act;
    };

    explicit BoxWatch(std::vector<Step> steps) : steps_(std::move(steps))
    {
        poll_.setInterval(0);
        connect(&poll_, &QTimer::timeout, this, [this] { look(); });
        poll_.start();
    }

    // The boxes that showed, in order.
    const QStringList& texts() const { return texts_; }

private:
    void look()
    {
        QMessageBox* box = shownBox();
        if (!box || box == last_)
            return;
        last_ = box;
        texts_ << box->text();
        if (texts_.size() > 1) {
            // A box the steps did not expect: closed once the test has seen it.
            box->reject();
            return;
        }
        for (const Step& step : steps_)
            QTimer::singleShot(step.at, this, [box = QPointer<QMessageBox>(box), act = step.act] { act(box); });
    }

    std::vector<Step> steps_;
    QTimer poll_;
    QPointer<QMessageBox> last_;
    QStringList texts_;
};

// The events processed for `time` (the user's time passing).
void spend(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

class UnseenInputTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        real_ = std::make_unique<dialogs::ScopedDialogs>(boxes_);
    }
    void TearDown() override
    {
        real_.reset();
        PageTest::TearDown();
    }

    // The window shown and active as the user has it, the page seen: the user's next key or click
    // is no second press of one made before.
    void showPage()
    {
        testsupport::showActive(window_.get());
        testsupport::waitAMoment();
    }

    // The methods sent since the journal was cleared, without the reads of what the register is.
    static QStringList sent()
    {
        QStringList out;
        for (const QString& m : called())
            if (m != QLatin1String("ReadModelParamValue"))
                out << m;
        return out;
    }

    dialogs::QtDialogs boxes_;
    std::unique_ptr<dialogs::ScopedDialogs> real_;
};

// The questions before an irreversible step, met by a key or click that the user made before
// reading them: an Enter delivered 60 ms after the question shows, an Enter pressed twice on the
// button 150 ms apart, an Enter held for a second on it, and a double click whose second press
// lands on the question's default button, under the pointer. Each leaves the question up and sends
// nothing; the register stays as it was. Enter a second after the question shows answers it.
TEST_F(UnseenInputTest, AQuestionTakesNoKeyOrClickInItsFirstMoment)
{
    struct Question {
        const char* name;
        std::function<QPushButton*()> open;
        const char* method;
    };
    const Question questions[] = {
        {"Таблицы: Инициализировать таблицы", [this] { return open<TfmTable>()->btnInitTable; }, "InitTable"},
        {"НИ 2: Чтение параметров активизации ЭКЛЗ",
         [this] { return open<TfmTaxOfficer2>()->btnReadEKLZActivizationParams; }, "ReadEKLZActivizationParams"},
        {"ФН: Закрыть фиск. режим",
         [this] {
             TfmFN* fn = open<TfmFN>();
             fn->btnFNBeginCloseFiscalMode->click();
             return fn->btnFNCloseFiscalMode;
         },
         "FNCloseFiscalMode"},
    };
    enum class Way { EnterAfterShowing, EnterTwice, EnterHeld, DoubleClickOnItsButton };
    const std::pair<Way, const char*> ways[] = {{Way::EnterAfterShowing, "a click, then Enter 60 ms after it shows"},
                                                {Way::EnterTwice, "Enter twice on the button, 150 ms apart"},
                                                {Way::EnterHeld, "Enter held a second on the button"},
                                                {Way::DoubleClickOnItsButton, "a double click, its second press on Да"}};
    // What one try of a case saw. Its early input must come within the question's first moment: on
    // a machine too busy to deliver it in time the try proves nothing and is made again.
    struct Seen {
        bool onTime = true;
        bool upThen = false;
        QStringList sentThen{QStringLiteral("not looked at")};
        QStringList boxes;
        QStringList after;
    };
    for (const Question& q : questions) {
        for (const auto& [way, wayName] : ways) {
            SCOPED_TRACE(std::string(q.name) + ", " + wayName);
            const bool answer = way == Way::EnterAfterShowing;
            const auto attempt = [&, way = way]() {
                Seen seen;
                EmulatorControl::reset();
                QPushButton* button = q.open();
                showPage();
                EmulatorControl::clearJournal();
                const testsupport::WindowSystemAtOnce focusesTheQuestion;

                QElapsedTimer shown;
                std::vector<BoxWatch::Step> steps{{0ms, [&shown](QMessageBox*) { shown.start(); }}};
                const QPoint pointer = button->mapToGlobal(button->rect().center());
                switch (way) {
                case Way::EnterAfterShowing:
                    steps.push_back({60ms, [&seen, &shown](QMessageBox*) {
                                         seen.onTime = shown.elapsed() < 250;
                                         testsupport::queueKeyToFocus(Qt::Key_Return);
                                     }});
                    break;
                case Way::DoubleClickOnItsButton:
                    // The question's default button lies under the pointer.
                    steps.push_back({0ms, [pointer](QMessageBox* box) {
                                         QAbstractButton* yes = box->defaultButton();
                                         ASSERT_NE(yes, nullptr);
                                         box->move(box->pos() + pointer - yes->mapToGlobal(yes->rect().center()));
                                     }});
                    break;
                default: break;
                }
                steps.push_back({700ms, [&seen](QMessageBox* box) {
                                     seen.upThen = box && box->isVisible();
                                     seen.sentThen = sent();
                                 }});
                // Seen: Enter answers it (its default button) in the first way, Escape declines
                // in the others.
                steps.push_back({1000ms, [answer](QMessageBox*) {
                                     testsupport::queueKeyToFocus(answer ? Qt::Key_Return : Qt::Key_Escape);
                                 }});
                const BoxWatch watch(steps);

                QElapsedTimer pressed;
                pressed.start();
                switch (way) {
                case Way::EnterAfterShowing: testsupport::queueClick(button); break;
                case Way::EnterTwice:
                    button->setFocus(Qt::TabFocusReason);
                    testsupport::queueKeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
                    QTimer::singleShot(150ms, [&seen, &pressed] {
                        seen.onTime = pressed.elapsed() < 300;
                        testsupport::queueKeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
                    });
                    break;
                case Way::EnterHeld:
                    button->setFocus(Qt::TabFocusReason);
                    testsupport::holdKeyToFocus(Qt::Key_Return, 1000ms, 33ms, QStringLiteral("\r"));
                    break;
                case Way::DoubleClickOnItsButton:
                    testsupport::queueClick(button);
                    QTimer::singleShot(80ms, [pointer] { testsupport::queueClickOnScreenAfter(pointer, 80ms); });
                    break;
                }
                testsupport::deliverQueuedInput();
                // The question answered, the rest of the user's input delivered.
                spend(300ms);
                seen.boxes = watch.texts();
                seen.after = sent();
                return seen;
            };
            Seen seen = attempt();
            for (int again = 0; again < 2 && !seen.onTime; ++again)
                seen = attempt();
            ASSERT_TRUE(seen.onTime) << "the machine never delivered the early input in time";
            EXPECT_EQ(seen.boxes.size(), 1) << seen.boxes.join(u'|').toStdString();
            EXPECT_TRUE(seen.upThen) << "the question was answered before it was read";
            EXPECT_TRUE(seen.sentThen.isEmpty()) << seen.sentThen.join(u',').toStdString();
            EXPECT_EQ(seen.after.count(QLatin1String(q.method)), answer ? 1 : 0) << seen.after.join(u',').toStdString();
        }
    }
}

// Enter twice 80 ms apart, or held for a second, on "Открыть смену": one shift opened, its success
// on the panel.
TEST_F(UnseenInputTest, ASecondEnterOrAHeldEnterOpensNoSecondShift)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "Enter held a second" : "Enter twice, 80 ms apart");
        EmulatorControl::reset();
        TfmReports* page = open<TfmReports>();
        showPage();
        EmulatorControl::clearJournal();
        page->btnOpenSession->setFocus(Qt::TabFocusReason);
        if (held) {
            testsupport::holdKeyToFocus(Qt::Key_Return, 1000ms, 33ms, QStringLiteral("\r"));
        } else {
            testsupport::queueKeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
            QTimer::singleShot(80ms, [] { testsupport::queueKeyToFocus(Qt::Key_Return, QStringLiteral("\r")); });
        }
        spend(held ? 1200ms : 300ms);
        EXPECT_EQ(sent(), QStringList{"OpenSession"});
        EXPECT_EQ(panel(), panelText(0));

        // A moment later Enter is a press of its own: the register refuses a second shift.
        testsupport::waitAMoment();
        testsupport::queueKeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
        spend(100ms);
        EXPECT_EQ(sent(), (QStringList{"OpenSession", "OpenSession"}));
        EXPECT_EQ(panel(), panelText(115));
    }
}

// "Нет найденных документов" read, then Enter pressed twice 80 ms apart: the first closes the box,
// the second presses nothing behind it (not the focused button that asked).
TEST_F(UnseenInputTest, EnterTwiceOnABoxClosesItAndPressesNothingBehindIt)
{
    auto* p = open<TfmDBSession>();
    p->edtSessionNumber->setText(QStringLiteral("99"));
    showPage();
    p->btn1->setFocus(Qt::TabFocusReason);
    EmulatorControl::clearJournal();
    const testsupport::WindowSystemAtOnce focusesTheBox;
    bool closed = false;
    const BoxWatch watch({{700ms,
                           [](QMessageBox*) {
                               testsupport::queueKeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
                               QTimer::singleShot(80ms, [] {
                                   testsupport::queueKeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
                               });
                           }},
                          // The window manager gives the window behind the box the keyboard back.
                          {740ms,
                           [this](QMessageBox*) {
                               if (!shownBox())
                                   testsupport::showActive(window_.get());
                           }},
                          {790ms, [&closed](QMessageBox* box) { closed = !box || !box->isVisible(); }}});
    testsupport::queueKeyToFocus(Qt::Key_Return, QStringLiteral("\r"));
    testsupport::deliverQueuedInput();
    spend(500ms);
    EXPECT_TRUE(closed);
    EXPECT_EQ(watch.texts(), QStringList{"Нет найденных документов"});
    EXPECT_EQ(sent().count(QStringLiteral("DBQueryDocumentsInSession")), 1) << sent().join(u',').toStdString();
}

// "Прервать" on "Данные" double-clicked while the list is read: the first press stops the
// reading, and "Обновить список", which the button says once it has stopped, takes no second press:
// the range of documents is not asked again.
TEST_F(UnseenInputTest, ADoubleClickOnTheStopButtonStartsNoNewReading)
{
    int asked = 0;
    const RangeDialogRunner previous = setRangeDialogRunner([&asked](TfmSelectFNDocumentRange&) {
        ++asked;
        return true;
    });
    const auto back = qScopeGuard([&previous] { setRangeDialogRunner(previous); });
    // The worker waits inside the search of document 3 until the stop has been clicked.
    std::binary_semaphore reached{0};
    std::binary_semaphore go{0};
    EmulatorControl::script(Method::FNFindDocument, [&](emu::CallContext& ctx) {
        if (ctx.getInt(kelvane::Prop::DocumentNumber) == 3) {
            reached.release();
            go.acquire();
        }
        return ctx.runDefault();
    });
    auto* p = open<TfmFNData>();
    showPage();
    testsupport::queueClick(p->btnUpdateDocuments);
    testsupport::deliverQueuedInput();
    ASSERT_EQ(asked, 1);
    reached.acquire();
    ASSERT_EQ(p->btnUpdateDocuments->text(), QStringLiteral("Прервать"));

    // The pointer stays where the stop was clicked; the button's new caption changes its width.
    const QPoint pointer = p->btnUpdateDocuments->mapToGlobal(p->btnUpdateDocuments->rect().center());
    testsupport::queueClick(p->btnUpdateDocuments);
    testsupport::deliverQueuedInput();
    go.release();
    p->ReadingThread()->wait();
    while (p->InReadingState())
        QCoreApplication::processEvents();
    ASSERT_EQ(p->btnUpdateDocuments->text(), QStringLiteral("Обновить список"));
    testsupport::queueClickOnScreenAfter(pointer, 80ms);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(asked, 1) << "the second press started a new reading";
    EXPECT_FALSE(p->InReadingState());

    // A click a second later is a press of its own.
    go.release();
    testsupport::queueClickOnScreenAfter(pointer, 1000ms);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(asked, 2);
    if (p->ReadingThread())
        p->ReadingThread()->wait();
    while (p->InReadingState())
        QCoreApplication::processEvents();
}

} // namespace
