/*
 * Builds the "НИ 2" page and runs its three inspector reads through the driver. Each click first
 * asks the shared fmuTaxOfficer::ConfirmNI question. Then, under an OperationScope, it writes the
 * page's range or activation number into the driver's properties and calls the read. On result 0
 * it copies the driver's answers into the read-only edits; any other result goes to ClearPage, so
 * answers from an earlier read never sit beside a failed one. Both short reports show their
 * answers through ShowShortReport, which also rewrites the range controls through
 * fmuTaxOfficer::ShowRange.
 */
#include "tester/pages/service/fmu_tax_officer_2.h"

#include "common/format_settings.h"
#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/pages/service/fmu_tax_officer.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TfmTaxOfficer2::TfmTaxOfficer2(QWidget* parent) : TPage(parent)
{
    using T = TfmTaxOfficer2;
    PageForm f(this, "fmTaxOfficer2", "НИ 2", Texts::Resource);
    // Both date controls start on the day the page is built; the spin boxes start at 1.
    const QDate today = QDate::currentDate();
    f.row([&] {
        f.form(
            [&] {
                seFirstSessionNumber = f.spin("seFirstSessionNumber", "Начальная смена:", 1);
                seLastSessionNumber = f.spin("seLastSessionNumber", "Конечная смена:", 1);
                dtpFirstSessionDate = f.date("dtpFirstSessionDate", "Начальная дата:", today);
                dtpLastSessionDate = f.date("dtpLastSessionDate", "Конечная дата:", today);
                seRegistrationNumber = f.spin("seRegistrationNumber", "№ активизации:", 1);
                // These answer fields are read-only: only a successful read fills them, and
                // ClearPage empties them.
                edtSumm1 = f.edit("edtSumm1", "Продажа:", {}, {.readOnly = true});
                edtSumm2 = f.edit("edtSumm2", "Возврат продаж:", {}, {.readOnly = true});
                edtSumm3 = f.edit("edtSumm3", "Покупка:", {}, {.readOnly = true});
                edtSumm4 = f.edit("edtSumm4", "Возврат покупок:", {}, {.readOnly = true});
                edtSessionNumber = f.edit("edtSessionNumber", "Номер смены:", {}, {.readOnly = true});
                edtECRDate = f.edit("edtECRDate", "Дата:", {}, {.readOnly = true});
                edtEKLZNumber = f.edit("edtEKLZNumber", "Регистр. номер:", {}, {.readOnly = true});
            },
            1);
        f.buttonColumn([&] {
            btnGetShortReportInSessionRange =
                f.button("btnGetShortReportInSessionRange", "Запрос короткого отчета по диапазону смен", {},
                         &T::btnGetShortReportInSessionRangeClick);
            btnGetShortReportInDatesRange =
                f.button("btnGetShortReportInDatesRange", "Запрос короткого отчета по диапазону дат", {},
                         &T::btnGetShortReportInDatesRangeClick);
            btnReadEKLZActivizationParams =
                f.button("btnReadEKLZActivizationParams", "Чтение параметров активизации ЭКЛЗ", {},
                         &T::btnReadEKLZActivizationParamsClick);
        });
    });
    f.stretch();
}

void TfmTaxOfficer2::ClearPage()
{
    for (QLineEdit* e : {edtECRDate, edtSessionNumber, edtSumm1, edtSumm2, edtSumm3, edtSumm4, edtEKLZNumber})
        e->clear();
}

void TfmTaxOfficer2::ShowShortReport()
{
    // The four range controls are rewritten from the driver's answer, so after a report they show
    // the range as the driver reported it, not only what was typed.
    fmuTaxOfficer::ShowRange(seFirstSessionNumber, seLastSessionNumber, dtpFirstSessionDate, dtpLastSessionDate);
    TDriver& d = Driver();
    edtSumm1->setText(d.AmountToStr(d.Summ1()));
    edtSumm2->setText(d.AmountToStr(d.Summ2()));
    edtSumm3->setText(d.AmountToStr(d.Summ3()));
    edtSumm4->setText(d.AmountToStr(d.Summ4()));
}

void TfmTaxOfficer2::btnGetShortReportInSessionRangeClick()
{
    // With onlyWhenLocking false, the warning comes up whenever the register does not report the
    // driver's password as the inspector's, whether or not the register locks on a wrong one.
    if (!fmuTaxOfficer::ConfirmNI(this, false))
        return;
    OperationScope scope(this);
    TDriver& d = Driver();
    // Only the session numbers are written for this read; the dates shown afterwards come back
    // from the driver through ShowShortReport.
    d.setFirstSessionNumber(seFirstSessionNumber->value());
    d.setLastSessionNumber(seLastSessionNumber->value());
    // Result 0 is success; any other code empties all seven answer fields instead of leaving stale
    // sums.
    if (d.GetShortReportInSessionRange() == 0)
        ShowShortReport();
    else
        ClearPage();
}

void TfmTaxOfficer2::btnGetShortReportInDatesRangeClick()
{
    if (!fmuTaxOfficer::ConfirmNI(this, false))
        return;
    OperationScope scope(this);
    TDriver& d = Driver();
    // Only the calendar date of each control is passed, converted with OleDateTime::fromDate.
    d.setFirstSessionDate(kelvane::OleDateTime::fromDate(dtpFirstSessionDate->date()));
    d.setLastSessionDate(kelvane::OleDateTime::fromDate(dtpLastSessionDate->date()));
    if (d.GetShortReportInDatesRange() == 0)
        ShowShortReport();
    else
        ClearPage();
}

void TfmTaxOfficer2::btnReadEKLZActivizationParamsClick()
{
    if (!fmuTaxOfficer::ConfirmNI(this, false))
        return;
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setRegistrationNumber(seRegistrationNumber->value());
    // On failure the page is cleared and nothing is read from the driver's answer properties.
    if (d.ReadEKLZActivizationParams() != 0) {
        ClearPage();
        return;
    }
    // Only the date part of the driver's Date is shown, formatted by DateToStr.
    edtECRDate->setText(DateToStr(d.Date().date()));
    edtSessionNumber->setText(QString::number(d.SessionNumber()));
    edtEKLZNumber->setText(d.EKLZNumber());
}
