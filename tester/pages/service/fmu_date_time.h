#pragma once
// TfmDateTime ("Дата и время"): sets and confirms the register's date, sets its time, and sets
// both to the computer's date and time in one go (date, confirmation, time; the first refusal
// stops the sequence). A live clock shows the computer's date and time while the page is shown.

#include "tester/pages.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QDateEdit;
class QHideEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class QTimeEdit;
class QTimer;

namespace fmuDateTime {

// The clock's text: the date, two blanks and the time, both in the user's regional format.
QString ClockText(const QDateTime& now);

} // namespace fmuDateTime

class TfmDateTime : public TPage {
    Q_OBJECT
public:
    explicit TfmDateTime(QWidget* parent = nullptr);
    ~TfmDateTime() override;

    void btnCurrentDateClick();
    void btnSetDateClick();
    void btnConfirmDateClick();
    void btnCurrentTimeClick();
    void btnSetTimeClick();
    void btnSetCurrentDateTimeClick();
    // One tick of the clock: lblDateTime shows the computer's date and time.
    void TimerTimer();
    // The computer's clock as "Установить текущие дату и время" reads it (tests set their own).
    void setClock(std::function<QDateTime()> clock);

    QDateEdit* dtpDate = nullptr;
    QTimeEdit* dtpTime = nullptr;
    QLabel* lblDateTime = nullptr;
    QPushButton* btnCurrentDate = nullptr;
    QPushButton* btnSetDate = nullptr;
    QPushButton* btnConfirmDate = nullptr;
    QPushButton* btnCurrentTime = nullptr;
    QPushButton* btnSetTime = nullptr;
    QPushButton* btnSetCurrentDateTime = nullptr;
    // Runs only while the page is shown.
    QTimer* Timer = nullptr;

protected:
    std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTime(); };
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
