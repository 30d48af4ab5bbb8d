#pragma once
// TfmReports ("Отчеты"): each button makes the register print one report or open or close a
// session. Opening a session on the model with the key update writes the state of the update into
// the memo; the report on the state of settlements writes its fiscal data.
//
// The one-call buttons leave the result to the main window's result panel; the two that write
// answers end silently at a non-zero result, with the memo cleared.

#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QString>

#include <cstdint>

class QPlainTextEdit;
class QPushButton;
class TDriver;

namespace fmuReports {

// The model whose session opening reports the key update.
inline constexpr int32_t kKeyUpdateModel = 254;

// The number of updated keys: the key-update status shifted right by two as an unsigned value.
uint32_t GetKeysCount(int32_t status);
// The key-update result by code (0 "ОБНОВЛЕНО КЛЮЧЕЙ: <count>, ОШИБОК НЕТ", 254, 255, else the
// fiscal-storage error text), followed after CR LF by the failure text when bit 0 or 1 of the
// status is set (bit 1 asks to call technical support).
QString GetUpdateKeysResult(int32_t code, int32_t status);

} // namespace fmuReports

class TfmReports : public TPage {
    Q_OBJECT
public:
    explicit TfmReports(QWidget* parent = nullptr);

    void btnPrintDepartmentReportClick();
    void btnPrintReportWithCleaningClick();
    void btnPrintTaxReportClick();
    void btnPrintOperationRegClick();
    void btnPrintReportWithoutCleaningClick();
    void btnOpenSessionClick();
    void btnPrintZReportInBufferClick();
    void btnPrintZReportFromBufferClick();
    void btnPrintCashierReportClick();
    void btnPrintHourlyReportClick();
    void btnPrintWareReportClick();
    void btnBuildCalculationStateReportClick();

    QPlainTextEdit* memResult = nullptr;
    QPushButton* btnPrintDepartmentReport = nullptr;
    QPushButton* btnPrintReportWithCleaning = nullptr;
    QPushButton* btnPrintTaxReport = nullptr;
    QPushButton* btnPrintOperationReg = nullptr;
    QPushButton* btnPrintReportWithoutCleaning = nullptr;
    QPushButton* btnOpenSession = nullptr;
    QPushButton* btnPrintZReportInBuffer = nullptr;
    QPushButton* btnPrintZReportFromBuffer = nullptr;
    QPushButton* btnPrintCashierReport = nullptr;
    QPushButton* btnPrintHourlyReport = nullptr;
    QPushButton* btnPrintWareReport = nullptr;
    QPushButton* btnBuildCalculationStateReport = nullptr;

private:
    // Clears the memo and makes one call; the result is left to the result panel.
    void RunOneCall(int32_t (TDriver::*method)());

    // The listing helpers with this page's width: AddLine 24.
    MemoListing listing_{24};
};
