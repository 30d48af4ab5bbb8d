#pragma once
// TfmFullStatus ("Полное состояние"): writes into a read-only memo a complete dump of the
// register: the long and the short status, the printer parameters, every device table with every
// field of every row, the 256 money registers and the 256 operation registers. The run stays on
// the main thread: it lets window messages through at the long-run pace, can be stopped with
// "Прервать" (or by closing the window) and ends with a marker line when it is stopped or fails.
// The memo can be saved as a text file in the ANSI code page.

#include "common/kelvane_types.h"
#include "tester/long_run.h"
#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QString>

#include <cstdint>

class QPlainTextEdit;
class QPushButton;

namespace fmuFullStatus {

// The texts of driver values as the listing shows them: a floating-point value with up to 15
// significant digits and the program's decimal separator; a date-time value as the date and the
// time, the time left out at midnight and the date left out when its date part is zero.
QString FloatText(double value);
QString DateTimeText(kelvane::OleDateTime value);

} // namespace fmuFullStatus

class TfmFullStatus : public TPage {
    Q_OBJECT
public:
    explicit TfmFullStatus(QWidget* parent = nullptr);

    void btnFullEcrStatusClick();
    void btnInterruptClick();
    void btnSaveToFileClick();

    // True while a listing runs.
    bool running() const { return run_.running(); }

    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnFullEcrStatus = nullptr;
    QPushButton* btnInterrupt = nullptr;
    QPushButton* btnSaveToFile = nullptr;

private:
    // Processes pending window messages, ends the listing when the stop flag is set, then
    // checks the code (a non-zero code ends it with "Operation aborted").
    void Check2(int32_t code);

    void AddFullStatus();
    // The full status's lines from the driver's answer; cashCore: model parameter 28.
    void ListFullStatus(const MemoListing& L, bool cashCore);
    void AddShortStatus();
    void AddDeviceMetrics();
    void AddTables();
    int32_t AddTable(int32_t number);
    void AddCashTotalizers();
    void AddOperationRegisters();

    LongRun run_;
    CapFNOnce capFN_; // asked once per listing

    // The listing helpers with this page's widths: AddLine 24, AddBool 33, separator 52.
    MemoListing listing_{24, 33, 52};
};
