#pragma once
// Helpers for page tests: showing a window with the focus, reading the states of the push
// buttons, and recording what the page notifier signals.

#include "tester/pages.h"

#include <QApplication>
#include <QList>
#include <QPushButton>
#include <QWidget>

#include <vector>

namespace testsupport {

// Shows the widget's window and makes it the active one (the offscreen platform obliges at once).
inline void showActive(QWidget* w)
{
    QWidget* window = w->window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
}

// Every QPushButton below the widget, in walk order.
inline QList<QPushButton*> pushButtons(QWidget* root) { return root->findChildren<QPushButton*>(); }

inline int enabledCount(const QList<QPushButton*>& buttons)
{
    int n = 0;
    for (QPushButton* b : buttons)
        n += b->isEnabled() ? 1 : 0;
    return n;
}

// Subscribes to the page notifier for its lifetime (replacing any subscriber, which comes back
// afterwards) and records the changes; `probe` runs at every change.
class NotifierRecorder {
public:
    explicit NotifierRecorder(std::function<void(TChangeType)> probe = {})
        : previous_(PageNotifier().OnChange()), probe_(std::move(probe))
    {
        PageNotifier().setOnChange([this](TPageNotifier*, TChangeType t) {
            changes.push_back(t);
            if (probe_)
                probe_(t);
        });
    }
    ~NotifierRecorder() { PageNotifier().setOnChange(previous_); }
    NotifierRecorder(const NotifierRecorder&) = delete;
    NotifierRecorder& operator=(const NotifierRecorder&) = delete;

    std::vector<TChangeType> changes;

private:
    TPageNotifyEvent previous_;
    std::function<void(TChangeType)> probe_;
};

} // namespace testsupport
