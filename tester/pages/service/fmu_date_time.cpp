#include "tester/pages/service/fmu_date_time.h"

#include "common/format_settings.h"
#include "common/lang_utils.h"
#include "driver/untdriver.h"
#include "tester/guard.h"
#include "tester/page_helpers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace fmuDateTime {

QString ClockText(const QDateTime& now)
{
    return DateToStr(now.date()) + QStringLiteral("  ") + TimeToStr(now.time());
}

} // namespace fmuDateTime

namespace {

QString R(const char* text) { return GetRes(text); }

// A group with one editor on the left and a column of buttons on the right.
QGroupBox* makeGroup(QWidget* parent, const QString& title, QWidget* editor,
                     std::initializer_list<QPushButton*> buttons)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(group);
    auto* left = new QVBoxLayout;
    // Pickers keep their natural width instead of running under the buttons.
    left->addWidget(editor, 0, Qt::AlignLeft);
    left->addStretch(1);
    layout->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    for (QPushButton* b : buttons)
        right->addWidget(b);
    right->addStretch(1);
    layout->addLayout(right);
    return group;
}

} // namespace

TfmDateTime::TfmDateTime(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmDateTime"));
    setWindowTitle(QStringLiteral("Дата и время"));

    const QDateTime now = QDateTime::currentDateTime();
    dtpDate = new QDateEdit(now.date(), this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    dtpTime = new QTimeEdit(now.time(), this);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    for (QWidget* w : {static_cast<QWidget*>(dtpDate), static_cast<QWidget*>(dtpTime)})
        w->setMinimumWidth(w->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 48);
    lblDateTime = new QLabel(fmuDateTime::ClockText(now), this);
    lblDateTime->setObjectName(QStringLiteral("lblDateTime"));

    btnCurrentDate = makeButton(this, QStringLiteral("btnCurrentDate"), R("Текущая дата"));
    btnSetDate = makeButton(this, QStringLiteral("btnSetDate"), R("Установить дату"));
    btnConfirmDate = makeButton(this, QStringLiteral("btnConfirmDate"), R("Подтвердить дату"));
    btnCurrentTime = makeButton(this, QStringLiteral("btnCurrentTime"), R("Текущее время"));
    btnSetTime = makeButton(this, QStringLiteral("btnSetTime"), R("Установить время"));
    btnSetCurrentDateTime = makeButton(this, QStringLiteral("btnSetCurrentDateTime"),
                                       R("Установить текущие дату и время"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeGroup(this, R("Дата"), dtpDate, {btnCurrentDate, btnSetDate, btnConfirmDate}));
    layout->addWidget(makeGroup(this, R("Время"), dtpTime, {btnCurrentTime, btnSetTime}));
    layout->addWidget(makeGroup(this, R("Текущие дата и время"), lblDateTime, {btnSetCurrentDateTime}));
    layout->addStretch(1);

    // The platform's default interval of one second; started when the page is shown.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, guarded(this, &TfmDateTime::TimerTimer));

    connectClick(btnCurrentDate, this, &TfmDateTime::btnCurrentDateClick);
    connectClick(btnSetDate, this, &TfmDateTime::btnSetDateClick);
    connectClick(btnConfirmDate, this, &TfmDateTime::btnConfirmDateClick);
    connectClick(btnCurrentTime, this, &TfmDateTime::btnCurrentTimeClick);
    connectClick(btnSetTime, this, &TfmDateTime::btnSetTimeClick);
    connectClick(btnSetCurrentDateTime, this, &TfmDateTime::btnSetCurrentDateTimeClick);
}

TfmDateTime::~TfmDateTime()
{
    Timer->stop();
}

void TfmDateTime::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    TimerTimer();
    Timer->start();
}

void TfmDateTime::hideEvent(QHideEvent* event)
{
    Timer->stop();
    TPage::hideEvent(event);
}

void TfmDateTime::TimerTimer()
{
    lblDateTime->setText(fmuDateTime::ClockText(QDateTime::currentDateTime()));
}

void TfmDateTime::btnCurrentDateClick()
{
    dtpDate->setDate(QDate::currentDate());
}

void TfmDateTime::btnSetDateClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setDate(kelvane::OleDateTime::fromDate(dtpDate->date()));
    d.SetDate();
}

void TfmDateTime::btnConfirmDateClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setDate(kelvane::OleDateTime::fromDate(dtpDate->date()));
    d.ConfirmDate();
}

void TfmDateTime::btnCurrentTimeClick()
{
    dtpTime->setTime(QTime::currentTime());
}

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
    // Today is taken once: the confirmation repeats the date that was set.
    const kelvane::OleDateTime today = kelvane::OleDateTime::fromDate(QDate::currentDate());
    d.setDate(today);
    Check(d.SetDate());
    d.setDate(today);
    Check(d.ConfirmDate());
    d.setTime(kelvane::OleDateTime::fromTime(QTime::currentTime()));
    Check(d.SetTime());
}
