/*
 * Builds the date-and-time page and sends a chosen date or time, or the computer's date and time,
 * to the register through the driver. Each single-action button writes an editor's value into the
 * driver's Date or Time property, then calls the matching method inside an OperationScope. The
 * combined button wraps each of its calls in Check, so the first refusal stops the sequence. A
 * one-second QTimer refreshes the clock label; showEvent ticks it once and starts it, and
 * hideEvent and the destructor stop it. The combined button reads its clock from clock_, which
 * setClock replaces.
 */
#include "tester/pages/service/fmu_date_time.h"

#include "common/format_settings.h"
#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QDateEdit>
#include <QLabel>
#include <QTimeEdit>
#include <QTimer>

#include <utility>

namespace fmuDateTime {

QString ClockText(const QDateTime& now) { return DateToStr(now.date()) + QStringLiteral("  ") + TimeToStr(now.time()); }

} // namespace fmuDateTime

TfmDateTime::TfmDateTime(QWidget* parent) : TPage(parent)
{
    using T = TfmDateTime;
    PageForm f(this, "fmDateTime", "Дата и время", Texts::Resource);
    // One reading of the computer's clock seeds both editors and the label, so all three agree
    // when the page is built.
    const QDateTime now = QDateTime::currentDateTime();
    // Each group: its editor on the left, its buttons in a column on the right.
    f.group("Дата", [&] {
        f.row([&] {
            dtpDate = f.date("dtpDate", {}, now.date());
            f.stretch();
            f.buttonColumn([&] {
                btnCurrentDate = f.button("btnCurrentDate", "Текущая дата", {}, &T::btnCurrentDateClick);
                btnSetDate = f.button("btnSetDate", "Установить дату", {}, &T::btnSetDateClick);
                btnConfirmDate = f.button("btnConfirmDate", "Подтвердить дату", {}, &T::btnConfirmDateClick);
            });
        });
    });
    f.group("Время", [&] {
        f.row([&] {
            dtpTime = f.time("dtpTime", {}, now.time());
            f.stretch();
            f.buttonColumn([&] {
                btnCurrentTime = f.button("btnCurrentTime", "Текущее время", {}, &T::btnCurrentTimeClick);
                btnSetTime = f.button("btnSetTime", "Установить время", {}, &T::btnSetTimeClick);
            });
        });
    });
    f.group("Текущие дата и время", [&] {
        f.row([&] {
            lblDateTime = f.label("lblDateTime", fmuDateTime::ClockText(now));
            f.stretch();
            btnSetCurrentDateTime = f.button("btnSetCurrentDateTime", "Установить текущие дату и время", {},
                                             &T::btnSetCurrentDateTimeClick);
        });
    });
    f.stretch();

    // The platform's default interval of one second; started when the page is shown.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, guarded(this, &TfmDateTime::TimerTimer));
}

TfmDateTime::~TfmDateTime() { Timer->stop(); }

void TfmDateTime::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    // The label is refreshed at once instead of a second later, so the page never shows the time
    // from when it was built or last hidden.
    TimerTimer();
    Timer->start();
}

void TfmDateTime::hideEvent(QHideEvent* event)
{
    // While the page is hidden the label is not updated.
    Timer->stop();
    TPage::hideEvent(event);
}

void TfmDateTime::TimerTimer() { lblDateTime->setText(fmuDateTime::ClockText(QDateTime::currentDateTime())); }

void TfmDateTime::btnCurrentDateClick() { dtpDate->setDate(QDate::currentDate()); }

void TfmDateTime::btnSetDateClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // SetDate takes no argument and sends the Date property, so the editor's date must be written
    // first; its answer is not checked here.
    d.setDate(kelvane::OleDateTime::fromDate(dtpDate->date()));
    d.SetDate();
}

void TfmDateTime::btnConfirmDateClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setDate(kelvane::OleDateTime::fromDate(dtpDate->date()));
    // Date is written again so the editor's date, and not one left from an earlier call, is the
    // one confirmed.
    d.ConfirmDate();
}

void TfmDateTime::btnCurrentTimeClick() { dtpTime->setTime(QTime::currentTime()); }

void TfmDateTime::btnSetTimeClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setTime(kelvane::OleDateTime::fromTime(dtpTime->time()));
    d.SetTime();
}

void TfmDateTime::btnSetCurrentDateTimeClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // The date, confirmed with the same date.
    const auto sendDate = [&d](const QDate& date) {
        const kelvane::OleDateTime day = kelvane::OleDateTime::fromDate(date);
        d.setDate(day);
        Check(d.SetDate());
        // Date is written again so ConfirmDate confirms exactly the day just set, whatever SetDate
        // left in the property.
        d.setDate(day);
        Check(d.ConfirmDate());
    };
    // The time is read again after the date's two calls, so that it does not lag by them. Should
    // the day have changed meanwhile, the new date goes first: never a date with the next day's
    // time.
    const QDate sent = clock_().date();
    sendDate(sent);
    QDateTime now = clock_();
    // Example: the clock reads 23:59:59.9 on day D, and the two date calls end at 00:00:00.1 on
    // day D+1. Then D+1 is sent and confirmed and the time is read again, instead of sending day D
    // with 00:00.
    if (now.date() != sent) {
        sendDate(now.date());
        now = clock_();
    }
    // Because every call goes through Check, a refused date stops the sequence before any time is
    // set.
    d.setTime(kelvane::OleDateTime::fromTime(now.time()));
    Check(d.SetTime());
}

// Only the combined button reads this clock; the label and the two "current" buttons still read
// the computer's clock directly.
void TfmDateTime::setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
