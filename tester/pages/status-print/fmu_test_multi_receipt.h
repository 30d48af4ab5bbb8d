#pragma once
// TfmTestMultiReceipt ("Тестовые чеки"): a generator of receipts of the fiscal-data formats, shift
// after shift, with the driver's port held for the whole run. Seven values are each exact, random
// or cycled up to the one selected ("Перебирать до"); the quantity, the price and the numbers of
// items and receipts are exact or random. Shifts are closed on request, for a number of shifts or
// without end; each receipt's document can be looked up in the storage. "Прервать" ends the run
// before the next shift or item. Operations the register refuses as busy are tried again after a
// short pause, for a bounded time.

#include "common/kelvane_types.h"
#include "tester/long_run.h"
#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDriver;

namespace fmuTestMultiReceipt {

// How a value is chosen (the "ApplyType" lists).
enum ApplyType { atExact = 0, atRandom = 1, atCycle = 2 };

// For n = 1, 2, 3, ...: 1, 2, ..., max, 1, 2, ... A bound below 1 gives the bound itself.
int32_t GetCycleValue(int32_t n, int32_t max);
// The older protocol's receipt type of a receipt type: 1 -> 0, 2 -> 2, 3 -> 1, 4 -> 3, other -> 0.
int32_t CheckTypeToOldType(int32_t receiptType);
// The taxation system's bit: 1 shl (n - 1) for n = 1 to 8, 0 otherwise.
uint8_t SetSNO(int32_t n);
// The 31 kinds of the item ("Предм. расч."), with their codes (28 and 29 are none).
const CodeList& ItemSigns();
// The time a run has taken, as "Прошло:" shows it: hours (as many as there are, past 24 too),
// minutes and seconds, "25:00:01"; a negative time (the clock set back) as 0.
QString ElapsedText(qint64 msecs);

// The generator's inputs, read at the start of each run.
struct TTestReceiptParams {
    int32_t ReceiptType = 1;
    int32_t Department = 0;
    int32_t DepartmentApplyType = 0;
    double Quantity = 1;
    bool RandomQuantity = false;
    kelvane::Currency Price;
    bool RandomPrice = false;
    int32_t OperationCount = 1;
    bool RandomOperationCount = false;
    int32_t ReceiptCount = 1;
    bool RandomReceiptCount = false;
    bool CloseDay = false;
    int32_t DayCount = 1;
    bool UnlimitedDayCount = false;
    int32_t PaymentApplyType = 0;
    int32_t PaymentType = 1;
    uint8_t SNO = 1;
    int32_t SNOApplyType = 0;
    QString PositionName;
    bool PositionAddNumber = true;
    int32_t Tax = 1;
    int32_t TaxApplyType = 0;
    int32_t ReceiptTypeApplyType = 0;
    int32_t ItemType = 1;
    int32_t ItemSign = 1;
    int32_t ItemTypeApplyType = 0;
    int32_t ItemSignApplyType = 0;
};

// The progress of a run.
struct TReceiptTestState {
    int32_t DayCount = 0; // shifts done
    int32_t RecCount = 0; // receipts done
    QDateTime StartTime;  // none before the first run
    // The run's start and, once it has ended, its end, on the operations' clock (SteadyNow):
    // "Прошло:" counts on while a run is on and keeps the run's length after it.
    std::chrono::steady_clock::time_point Started;
    std::optional<std::chrono::steady_clock::time_point> Ended;
};

} // namespace fmuTestMultiReceipt

class TfmTestMultiReceipt : public TPage {
    Q_OBJECT
public:
    explicit TfmTestMultiReceipt(QWidget* parent = nullptr);

    // The progress: the time since the start, or the length of the run that has ended (nothing
    // before the first run), the shifts and receipts done.
    void UpdatePage() override;

    void btnStartClick();
    void btnStopClick();
    // Value controls on and off by their apply types and boxes.
    void OnUpdatePage();

    fmuTestMultiReceipt::TTestReceiptParams ReadParams();

    // The seed of each run's random numbers; the clock when none is set.
    std::function<uint32_t()> seedSource;

    fmuTestMultiReceipt::TReceiptTestState FState;
    fmuTestMultiReceipt::TTestReceiptParams FParams;
    int32_t FCurrentDocumentNumber = 0;
    // Whether the register's session is open: the first receipt of a closed session opens it
    // with a fiscal document of its own.
    bool FSessionOpen = false;

    QComboBox* cbReceiptType = nullptr;
    QComboBox* cbReceipTypeApplyType = nullptr;
    QComboBox* cbDepartment = nullptr;
    QComboBox* cbDepartmentApplyType = nullptr;
    QLineEdit* edtQuantity = nullptr;
    QCheckBox* chbRandomQuantity = nullptr;
    QLineEdit* edtPrice = nullptr;
    QCheckBox* chbRandomPrice = nullptr;
    QSpinBox* seOperationCount = nullptr;
    QCheckBox* chbRandomOperationCount = nullptr;
    QSpinBox* seReceiptCount = nullptr;
    QCheckBox* chbRandomReceiptCount = nullptr;
    QCheckBox* chbCloseDay = nullptr;
    QSpinBox* seDayCount = nullptr;
    QCheckBox* chbUnlimitedDayCount = nullptr;
    QComboBox* cbSNO = nullptr;
    QComboBox* cbSNOApplyType = nullptr;
    QComboBox* cbPaymentType = nullptr;
    QComboBox* cbPaymentApplyType = nullptr;
    QLineEdit* edtPositionName = nullptr;
    QCheckBox* chkPositionAddNumber = nullptr;
    QComboBox* cbTax = nullptr;
    QComboBox* cbTaxApplyType = nullptr;
    QComboBox* cbItemType = nullptr;
    QComboBox* cbItemTypeApplyType = nullptr;
    QComboBox* cbItemSign = nullptr;
    QComboBox* cbItemSignApplyType = nullptr;
    QCheckBox* chkGetExchangeStatus = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnStop = nullptr;
    QLineEdit* edtDayCount = nullptr;
    QLineEdit* edtRecCount = nullptr;
    QLineEdit* edtTimeLeft = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PrintDay(TDriver& d);
    void PrintReceipt(TDriver& d, int32_t receipt, int32_t receiptType);
    void PrintReceiptItem(TDriver& d, int32_t item, int32_t receipt, int32_t receiptType);
    void SetPaymentType(TDriver& d, int32_t receipt);
    // A value by its apply type: the exact one, a random one of `count` from `first`, or the
    // receipt's turn of the cycle up to the exact one.
    int32_t chooseValue(int32_t applyType, int32_t exact, int32_t first, int32_t count, int32_t receipt);
    // 0 to n - 1; a real in [0, 1).
    int32_t random(int32_t n);
    double randomReal();
    // An operation called again while the register answers the busy code, the stop honoured.
    int32_t retried(TDriver& d, int32_t (TDriver::*method)(), int32_t busyCode);

    std::mt19937 FRandom;
    LongRun run_{this};
};
