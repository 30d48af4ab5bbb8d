#pragma once
// TfmDBSession ("Контрольная лента"): every document of a session in the driver's receipt
// database printed again as a control tape, or the totals of the session's receipts listed. Both
// runs go document by document on the main thread and stop on "Прервать" or when the window
// closes. The control tape waits a printer still busy with an earlier print out before each of
// its copies, gaps and its end, so that it prints whole; it ends on the printer's refusal only at
// that wait's bound, and then sends nothing more.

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
    // Walks the session's documents with `next` (one driver method per document, sent again
    // while the printer is still busy) until the last (-41, then ClearResult), another code, a
    // stop, or an `each` that answers false; `each` runs after every document found. `last` is
    // the last answer. Returns how many were found; a failed query ends it at once with -1.
    int WalkSession(int32_t (TDriver::*next)(), const std::function<bool()>& each, int32_t& last);

    LongRun run_{this};
};
