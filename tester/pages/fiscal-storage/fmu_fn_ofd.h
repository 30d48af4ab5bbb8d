#pragma once
// The page "ОФД": the fiscal storage's exchange with the fiscal data operator (status, queue,
// tickets, marking notifications), the register's exchange log and parameters from its tables
// with the state of the local exchange service, printed or saved.

#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class TDriver;
class QPlainTextEdit;
class QPushButton;

namespace fmuFNOFD {
// The operator's error text of table 20: "0, Нет ошибок" for flag 0, else the code and its text.
QString OFDErrorText(int32_t flag, int32_t code);
// The marking notifications' exchange state: "нет активного обмена", ...
QString NotificationStateText(int32_t state);
// The lines of the marking notifications' exchange (FNGetKMServerExchangeStatus's answers).
QStringList NotificationExchangeLines(TDriver& d);
// The exchange service's state line text: "Служба не установлена", "Служба запущена", ...
QString ServiceStateText(const QString& service);
} // namespace fmuFNOFD

class TfmFNOFD : public TPage {
    Q_OBJECT
public:
    explicit TfmFNOFD(QWidget* parent = nullptr);

    void btnGetInfoExchangeStatusClick();
    void btnGetInfoExchangeStatusExClick();
    void btnGetUnconfirmedDocCountClick();
    void btnGetOFDTicketClick();
    void btnGetKMServerExchangeStatusClick();
    void btnPrintOperatorConfirmClick();
    void btnPrintClick();
    void btnSaveClick();

    QLineEdit* edtDocumentNumber;
    QPushButton* btnGetInfoExchangeStatus;
    QPushButton* btnGetInfoExchangeStatusEx;
    QPushButton* btnGetUnconfirmedDocCount;
    QPushButton* btnGetOFDTicket;
    QPushButton* btnGetKMServerExchangeStatus;
    QPushButton* btnPrintOperatorConfirm;
    QPushButton* btnPrint;
    QPushButton* btnSave;
    QPlainTextEdit* Memo;

private:
    void AddInfoExchangeStatus();
    void AddExchangeTables();

    MemoListing listing_{24, 40, 40};
};
