#pragma once
// The user's close of a program's main window. A close that comes in the middle of an operation
// (a handler under way lets the window system's messages through between its calls and during its
// waits) does not take the window away there: the operation hears of it as of any close (a run
// stops, a wait that ends on a close ends), and the window stays up with what the operation shows
// until the operation, its questions and boxes included, has ended; then it closes as the user
// asked. A main window closed ends the program: the quit is asked in a form that no event loop
// opened meanwhile drops (Qt's own quit on the last window closed is a posted event, which every
// event loop that starts, a wait's or a message box's, throws away).
//
//     MainWindowClose close_{this};                        // a member of the main window
//     void TfmMain::closeEvent(QCloseEvent* e)
//     {
//         if (close_.postpone(e))
//             return;
//         QWidget::closeEvent(e);
//     }

#include <QObject>
#include <QPointer>

class QCloseEvent;
class QTimer;
class QWidget;

class MainWindowClose : public QObject {
public:
    explicit MainWindowClose(QWidget* window);

    // The first thing of the window's closeEvent. True when the close waits for the operation
    // under way (the event is ignored and the window stays; the close is carried out when the
    // operation has ended). False when the window closes now: the program then ends.
    bool postpone(QCloseEvent* event);
    // A close waits for the operation under way.
    bool pending() const;

    // True while an operation is under way on the main thread: a handler runs (common/guard.h) or
    // the window's messages are processed in an operation's middle (common/input_gate.h).
    static bool operationUnderWay();

private:
    void retry();

    QPointer<QWidget> window_;
    QTimer* retry_;
};
