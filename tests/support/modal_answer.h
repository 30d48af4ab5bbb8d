#pragma once
// Answers one of the program's modal forms as the user does: once it has shown and its first
// moment on screen has passed. The forms drop the input that waited when they open and the input
// of their first moment, so an answer queued sooner would be lost and the test would hang on the
// form.
//
//     testsupport::whenModalShows<TfmReasonCodes>(page, [](TfmReasonCodes* form) {
//         form->btnOk->click();
//     });
//     page->btn1->click();

#include "common/input_gate.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace testsupport {

// `answer(form)` runs on the event loop, once, when the active modal window is a shown `Form`
// whose first moment has passed.
// The wait ends with `context`.
template <class Form, class Answer>
void whenModalShows(QObject* context, Answer answer)
{
    auto* timer = new QTimer(context);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer)]() mutable {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible() || inputgate::Settling())
            return;
        timer->stop();
        timer->deleteLater();
        answer(form);
    });
    timer->start();
}

} // namespace testsupport
