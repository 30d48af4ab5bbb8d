#pragma once
// TfmFN ("Состояние ФН"): queries the fiscal storage and lists the answers in a read-only memo
// (status and life phase, serial, expiry, version, the current session, documents found by
// number, free memory, implementation, OSU support, document sizes) and runs its service steps
// (reset of the storage's state, cancelling the open document, the session steps, closing the
// fiscal mode after a confirmation, the settlement-state report, the counter sync and the update
// of the OKP keys by a raw command). The memo can be saved as a text file.

#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace fmuFN {

// The settings value of the service password sent with the OKP key update: four bytes as
// hexadecimal text ("0A 0B 0C 0D" when the value is missing or is not four bytes).
inline constexpr const char* kServicePasswordKey = "fmFN.ServicePassword";
QByteArray ServicePassword();

// The key-update result after opening a session: the code's text and, when bit 0 or 1 of the
// status is set, a second line.
QString GetUpdateKeysResult(int32_t code, int32_t status);
// The OKP key update's answer line for the first answer byte.
QString OKPKeyUpdateText(uint8_t firstByte);
// "<code>, <text>" of the OSU support status.
QString OSUStatusText(int32_t status);
// The texts of bits 0-21 and 31 of the extended reason code (empty for bits without a text).
QString ReasonCodeExBitText(int bit);
// The reason-mask line and one "[да]" line per set bit that has a text (both fiscal-storage pages).
void AddReasonCodeEx(const MemoListing& listing, int32_t reasonCodeEx);

// The registration's codes of both fiscal-storage pages: the code's line, then one yes/no line per
// bit, from bit 0. The tax systems have six bits; the work modes and the extended work modes
// eight, of which the status page lists the first `bits`.
void AddTaxSystem(const MemoListing& listing, int32_t taxType);
void AddWorkMode(const MemoListing& listing, int32_t workMode, int bits = 8);
void AddWorkModeEx(const MemoListing& listing, int32_t workModeEx, int bits = 8);

} // namespace fmuFN

class TfmFN : public TPage {
    Q_OBJECT
public:
    explicit TfmFN(QWidget* parent = nullptr);

    void btnFNGetStatusClick();
    void btnFNGetSerialClick();
    void btnFNGetExpirationTimeClick();
    void btnFNGetVersionClick();
    void btnFNReadFiscalBarcodeClick();
    void btnFNResetStateClick();
    void btnFNCancelDocumentClick();
    void btnFNFindDocumentClick();
    void btnOpenSessionClick();
    void btnFNBeginOpenSessionClick();
    void btnFNBeginCloseSessionClick();
    void btnCloseSessionClick();
    void btnFNGetCurrentSessionParamsClick();
    void btnFNBeginCloseFiscalModeClick();
    void btnFNCloseFiscalModeClick();
    void btnFNBeginCalculationStateReportClick();
    void btnFNBuildCalculationStateReportClick();
    void btnFNCountersSyncClick();
    void btnFNGetFreeMemoryResourceClick();
    void btnUpdateOKPKeysClick();
    void btnFNGetImplementationClick();
    void btnFNGetDocumentSizeClick();
    void btnFNGetOSUSupportStatusClick();
    void btnSaveClick();

    QPlainTextEdit* Memo = nullptr;
    QLineEdit* edtRequestType = nullptr;
    QLineEdit* edtDocumentNumber = nullptr;
    QPushButton* btnFNGetStatus = nullptr;
    QPushButton* btnFNGetSerial = nullptr;
    QPushButton* btnFNGetExpirationTime = nullptr;
    QPushButton* btnFNGetVersion = nullptr;
    QPushButton* btnFNReadFiscalBarcode = nullptr;
    QPushButton* btnFNResetState = nullptr;
    QPushButton* btnFNCancelDocument = nullptr;
    QPushButton* btnFNFindDocument = nullptr;
    QPushButton* btnOpenSession = nullptr;
    QPushButton* btnFNBeginOpenSession = nullptr;
    QPushButton* btnFNBeginCloseSession = nullptr;
    QPushButton* btnCloseSession = nullptr;
    QPushButton* btnFNGetCurrentSessionParams = nullptr;
    QPushButton* btnFNBeginCloseFiscalMode = nullptr;
    QPushButton* btnFNCloseFiscalMode = nullptr;
    QPushButton* btnFNBeginCalculationStateReport = nullptr;
    QPushButton* btnFNBuildCalculationStateReport = nullptr;
    QPushButton* btnFNCountersSync = nullptr;
    QPushButton* btnFNGetFreeMemoryResource = nullptr;
    QPushButton* btnUpdateOKPKeys = nullptr;
    QPushButton* btnFNGetImplementation = nullptr;
    QPushButton* btnFNGetDocumentSize = nullptr;
    QPushButton* btnFNGetOSUSupportStatus = nullptr;
    QPushButton* btnSave = nullptr;

private:
    // One line per bit from bit 0: the text and the bit as "0" or "1".
    void AddBitLines(int32_t value, std::initializer_list<const char*> texts);

    // The listing helpers with this page's widths: AddLine 24, AddBool 40, separator 40.
    MemoListing listing_{24, 40, 40};
};
