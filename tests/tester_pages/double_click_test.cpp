// The user's clicks as the window system delivers them: the second press of a double click is no
// second press, whether the first press's operation is still under way or has just ended; a click
// a second later, or elsewhere, is a press of its own. A key typed with the click that opens one
// of the program's forms is no answer to it.
#include "tests/support/page_test_fixture.h"
#include "tests/support/modal_answer.h"
#include "tests/support/queued_input.h"

#include "tester/pages/fiscal-storage/fmu_fn_fiscalization.h"
#include "tester/reason_codes_dialog.h"
#include "tester/pages/status-print/fmu_reports.h"

#include <QApplication>
#include <QLineEdit>

#include <chrono>

namespace {

using emu::EmulatorControl;
using namespace std::chrono_literals;

// The register's methods a press called, without the reads of what it is (model parameters).
QString sent()
{
    QStringList out;
    for (const QString& m : EmulatorControl::calledMethods())
        if (m != QLatin1String("ReadModelParamValue"))
            out << m;
    return out.join(u',');
}

class DoubleClickTest : public PageTest {
protected:
    // "Отчеты" on a fresh register (its shift closed), the window shown as the user sees it.
    TfmReports* reports()
    {
        EmulatorControl::reset();
        auto* page = open<TfmReports>();
        window_->show();
        QApplication::processEvents();
        EmulatorControl::clearJournal();
        return page;
    }
};

TEST_F(DoubleClickTest, TheSecondPressOfADoubleClickOpensNoSecondShift)
{
    for (const bool endedFirst : {false, true}) {
        SCOPED_TRACE(endedFirst ? "the second press after the shift was opened" : "both presses queued at once");
        TfmReports* page = reports();
        QPushButton* open = page->btnOpenSession;
        if (endedFirst) {
            testsupport::queueClick(open);
            testsupport::deliverQueuedInput();
            ASSERT_EQ(sent(), QStringLiteral("OpenSession"));
            testsupport::queueClickAfter(open, 80ms);
        } else {
            testsupport::queueDoubleClick(open);
        }
        testsupport::deliverQueuedInput();
        EXPECT_EQ(sent(), QStringLiteral("OpenSession"));
        EXPECT_EQ(panel(), testsupport::panelText(0)) << "the success stays on the panel";

        // A click a second later is a press of its own: the register refuses a second shift.
        testsupport::queueClickAfter(open, 1000ms);
        testsupport::deliverQueuedInput();
        EXPECT_EQ(sent(), QStringLiteral("OpenSession,OpenSession"));
        EXPECT_EQ(panel(), testsupport::panelText(115));
    }
}

TEST_F(DoubleClickTest, AClickElsewhereRightAfterAnOperationIsAPress)
{
    TfmReports* page = reports();
    testsupport::queueClick(page->btnOpenSession);
    testsupport::deliverQueuedInput();
    // Within the double-click interval, but on another button.
    testsupport::queueClickAfter(page->btnPrintReportWithoutCleaning, 80ms);
    testsupport::deliverQueuedInput();
    EXPECT_EQ(sent(), QStringLiteral("OpenSession,PrintReportWithoutCleaning"));
    EXPECT_EQ(panel(), testsupport::panelText(0));
}

// "..." beside the extended reason code ("Фискализация ФН") clicked with Enter typed at once: the
// reason-code form shows and stays up until the user answers it; Escape then leaves the code as
// it was.
TEST_F(DoubleClickTest, AKeyTypedWithTheClickDoesNotAnswerTheFormItOpens)
{
    auto* page = open<TfmFNFiscalization>();
    window_->show();
    QApplication::processEvents();
    testsupport::queueTyping(page->edtReasonCodeEx, QStringLiteral("0005"));
    testsupport::deliverQueuedInput();
    ASSERT_EQ(page->edtReasonCodeEx->text(), QStringLiteral("0005"));
    bool shown = false;
    testsupport::whenModalShows<TfmReasonCodes>(page, [&shown](TfmReasonCodes*) {
        shown = true;
        testsupport::queueKeyToFocus(Qt::Key_Escape);
    });
    const testsupport::WindowSystemAtOnce focusesTheForm;
    testsupport::queueClick(page->btn1);
    testsupport::queueKeyToFocus(Qt::Key_Return);
    testsupport::deliverQueuedInput();
    EXPECT_TRUE(shown) << "the form was answered before it showed";
    EXPECT_EQ(page->edtReasonCodeEx->text(), QStringLiteral("0005"));
}

} // namespace
