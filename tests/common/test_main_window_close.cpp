// A program's main window closed by the user ends the program, also when a box opens as the window
// goes: the box's own event loop throws away the quit Qt posts for the last window closed.
#include "common/main_window_close.h"
#include "tests/support/program_loop.h"
#include "tests/support/queued_input.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class MainWindow : public QWidget {
public:
    MainWindow() : close_(new MainWindowClose(this)) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (close_->postpone(event))
            return;
        QWidget::closeEvent(event);
    }

private:
    MainWindowClose* close_;
};

// The window closed by the user and, before the program took the quit, a box opened by what ran
// then (a timer's handler, a worker's end reported): the box's loop throws away the quit of the last
// window closed; the program ends all the same, the box with it.
TEST(MainWindowCloseTest, TheProgramEndsWhenABoxOpensAsTheWindowGoes)
{
    MainWindow window;
    window.show();
    QCoreApplication::processEvents();
    bool closed = false;
    bool boxEnded = false;
    QTimer::singleShot(1, &window, [&] {
        testsupport::queueClose(&window);
        testsupport::deliverWindowSystemQueue();
        closed = !window.isVisible();
        QEventLoop box; // a box's loop: until it is answered, or the program ends
        box.exec();
        boxEnded = true;
    });
    EXPECT_TRUE(testsupport::runProgramLoop()) << "the program stayed running with its window closed";
    EXPECT_TRUE(closed);
    EXPECT_TRUE(boxEnded);
}

} // namespace
