#pragma once
// TfmTallimar ("Tallimar"): the driver's fast payments. Creates a payment (on its own or tied to
// the register's static link), queries its status, cancels and refunds it, creates the register's
// static link, draws the payment link as a QR code and prints that code on the register with the
// amount under it. The driver holds the current payment; the page shows what it answers.

#include "common/kelvane_types.h"
#include "tester/pages.h"

#include <QString>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QrView;
class TTallimarClient;

namespace fmuTallimar {
// "новый" for 1 ... "в процессе возврата" for 9, "Неизвестный" for any other code.
QString StatusCodeToStr(int code);
// "Pay status:<code> [<text>]".
QString StatusLine(int code);
// The text with (width - length) div 2 blanks in front when it fits the width; as it is otherwise.
QString GetCenterAlignedString(const QString& text, int width);
} // namespace fmuTallimar

class TfmTallimar : public TPage {
    Q_OBJECT
public:
    explicit TfmTallimar(QWidget* parent = nullptr);
    ~TfmTallimar() override;

    void UpdatePage() override;
    void UpdateObject() override;

    void btnCreatePayDataClick();
    void btnCreatePayDataByLinkClick();
    void btnCheckStatusClick();
    void btnCancelClick();
    void btnRefundClick();
    void btnCreateCashRegisterCodeClick();
    void btnShowLinkClick();
    void btnPrintQRClick();

    // The text last drawn as a QR code ("" until the first drawing).
    const QString& QRCode() const { return FQRCode; }

    QLineEdit* edtSum = nullptr;
    QLineEdit* edtServerPaymentID = nullptr;
    QLineEdit* edtClientPaymentID = nullptr;
    QLineEdit* edtCashRegisterCode = nullptr;
    QPlainTextEdit* memResult = nullptr;
    QrView* pbQr = nullptr;
    QPushButton* btnCreatePayData = nullptr;
    QPushButton* btnCreatePayDataByLink = nullptr;
    QPushButton* btnCheckStatus = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnRefund = nullptr;
    QPushButton* btnCreateCashRegisterCode = nullptr;
    QPushButton* btnShowLink = nullptr;
    QPushButton* btnPrintQR = nullptr;

private:
    // Draws the text as a QR code; an empty text changes nothing. FQRCode names the text only
    // once its code is drawn (an encoder failure raises UserError and keeps the picture).
    void DrawQr(const QString& text);
    void Log(const QString& line);
    // Characters per line of font 1; 40 when the metrics are not to be had.
    int GetPrintWidth();
    // The amount of edtSum, refused (UserError naming "Summ1") before anything is changed.
    kelvane::Currency amount() const;
    void clearPaymentIDs();
    void readPaymentIDs();
    void logStatus();
    void logResponse();

    QString FQRCode;
    std::unique_ptr<TTallimarClient> FClient;
};
