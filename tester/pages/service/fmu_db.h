#pragma once
// TfmDB ("БД чеков"): one fiscal document found by its number in the driver's own database of
// the register's documents and shown, or found and printed again by the register. The database
// is selected by its folder and the fiscal storage's serial number; either may be left empty for
// the driver's setting and the connected register's storage.

#include "driver/untdriver.h"
#include "tester/pages.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace fmuDB {

// The receipt-database selection of both database pages: the number (DocumentNumber or
// SessionNumber, by `number`), then DBFilePath and SerialNumber.
void SetSelection(void (TDriver::*number)(int32_t), int32_t value, const QString& path, const QString& serial);
// The note on the two fields marked with an asterisk.
QString SelectionNote();

} // namespace fmuDB

class TfmDB : public TPage {
    Q_OBJECT
public:
    explicit TfmDB(QWidget* parent = nullptr);

    void btnDBFindDocumentClick();
    void btnDBFindDocumentDBPrintDocumentClick();

    QLineEdit* edtSerialNumber = nullptr;
    QLineEdit* edtDBFilePath = nullptr;
    QLineEdit* edtDocumentNumber = nullptr;
    QLineEdit* edtFiscalSign = nullptr;
    QLineEdit* edtDateTime = nullptr;
    QLineEdit* edtSessionNumber = nullptr;
    QLineEdit* edtSumm = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnDBFindDocument = nullptr;
    QPushButton* btnDBFindDocumentDBPrintDocument = nullptr;

private:
    // Empties the answers, then sets the selection (a bad number raises the conversion error).
    void Select();
    // FiscalSignAsString and the date and time of the document found.
    void ShowSignAndDate();
};
