#pragma once
// TfmDBSession ("Контрольная лента"): every document of a session in the driver's receipt
// database printed again as a control tape, or the totals of the session's receipts listed. Both
// runs go document by document on the main thread and stop on "Прервать" or when the window
// closes.

#include "driver/untdriver.h"
#include "tester/long_run.h"
#include "tester/pages.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace fmuDBSession {

// The word of a DBDocType: 1 "ПРИХОД", 2 "РАСХОД", 3 "ВОЗВРАТ ПРИХОДА", 4 "ВОЗВРАТ РАСХОДА";
// empty for any other.
QString DBDocTypeToStr(int docType);

} // namespace fmuDBSession

class TfmDBSession : public TPage {
    Q_OBJECT
public:
    explicit TfmDBSession(QWidget* parent = nullptr);

    void btnDBPrintKLClick();
    void btn1Click();
    void btnStopPrintKLClick();

    QLineEdit* edtSessionNumber = nullptr;
    QLineEdit* edtSerialNumber = nullptr;
    QLineEdit* edtDBFilePath = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnDBPrintKL = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btnStopPrintKL = nullptr;

private:
    // Walks the session's documents with `next` (one driver method per document) until the last
    // (-41, then ClearResult), another code, or a stop; `each` runs after every document found.
    // Returns how many were found; a failed query ends it at once with -1.
    int WalkSession(int32_t (TDriver::*next)(), const std::function<void()>& each);

    LongRun run_{this};
};
