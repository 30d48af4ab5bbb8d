#pragma once
// TfmFNKTN2 ("КТ 2"): the marking-code work of the format 1.2. A marking code is sent for
// recognition or checked by the fiscal storage and the marking server with the planned item
// status and, for measured or partial items, the quantity tags as TLV; the checked code is
// accepted or declined, the kept check results cleared; the work status and the notification
// exchange are listed; marking notifications are read block by block or whole, with the check
// sum their confirmation needs.

#include "tester/pages.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TBarcodeMemo;
class TDriver;

namespace fmuFNKTN2 {

QString CheckItemLocalErrorToStr(int32_t value);
QString MarkingTypeToStr2(int32_t value);
QString KMServerErrorCodeToStr(int32_t value);
QString ReasonErrorToStr(int32_t value);
QString MarkingTypeexToStr(int32_t value);
// The recognised type of a code ("Код GS1 Data Matrix: " and the extended type's text for 17485).
QString MarkingTypeToStr(int32_t type, int32_t typeEx);
QString MCCheckStatusToStr(int32_t value);
QString MCNotificationStatusToStr(int32_t value);
QString MCStorageSizeToStr(int32_t value);
// The lines of the bits, each two blanks and the words in double quotes.
QStringList CheckItemLocalResultToStr(int32_t value);
QStringList KMServerCheckingStatusToStr(int32_t value);

// The code text of the field: line breaks removed; in ASCII every "<0x1D>" (any letter case)
// becomes GS, in HEX the text stays as it is.
QString CodeText(const QString& memoText, bool hex);

} // namespace fmuFNKTN2

class TfmFNKTN2 : public TPage {
    Q_OBJECT
public:
    explicit TfmFNKTN2(QWidget* parent = nullptr);

    void btnFNSendItemBarcodeClick();
    void btnFNCheckItemBarcodeClick();
    void btnFNAcceptMakringCodeClick();
    void btnFNDeclineMarkingCodeClick();
    void btnFNMarkingClearBufferClick();
    void btnFNGetMarkingCodeWorkStatusClick();
    void btnFNGetKMServerExchangeStatusClick();
    void btnFNBeginReadNotificationsClick();
    void btnFNReadNotificationBlockClick();
    void btnFNConfirmNotificationReadClick();
    void btnReadNotificationClick();
    void UpdateForm();
    void chkOSUSignClick();

    TBarcodeMemo* memBarcode = nullptr;
    QRadioButton* rbASCII = nullptr;
    QRadioButton* rbHEX = nullptr;
    QComboBox* cbItemStatus = nullptr;
    QComboBox* cbMeasureUnit = nullptr;
    QLineEdit* edtQuantity = nullptr;
    QCheckBox* chkDivisionalQuantity = nullptr;
    QLineEdit* edtNumerator = nullptr;
    QLineEdit* edtDenominator = nullptr;
    QCheckBox* chkOSUSign = nullptr;
    QCheckBox* chkSeparateKT = nullptr;
    QLineEdit* edtNotificationNumber = nullptr;
    QLineEdit* edtCheckSum = nullptr;
    QPushButton* btnFNSendItemBarcode = nullptr;
    QPushButton* btnFNCheckItemBarcode = nullptr;
    QPushButton* btnFNAcceptMakringCode = nullptr;
    QPushButton* btnFNDeclineMarkingCode = nullptr;
    QPushButton* btnFNMarkingClearBuffer = nullptr;
    QPushButton* btnFNGetMarkingCodeWorkStatus = nullptr;
    QPushButton* btnFNGetKMServerExchangeStatus = nullptr;
    QPushButton* btnFNBeginReadNotifications = nullptr;
    QPushButton* btnFNReadNotificationBlock = nullptr;
    QPushButton* btnFNConfirmNotificationRead = nullptr;
    QPushButton* btnReadNotification = nullptr;
    QPlainTextEdit* memResult = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The code into BarcodeHex or BarCode; through the ANSI code page when asked.
    void SendCodeText(TDriver& d, bool throughAnsi);
    // The TLV of the quantity tags for statuses 2 and 4 (hexadecimal text); `quantity` is the typed
    // one, read before (1 is sent for a fractional quantity).
    QString QuantityTLV(TDriver& d, double quantity);
    void AddCheckLines(TDriver& d, bool recognition);
    void AddDecision(TDriver& d);
    void Add(const QString& line);
};
