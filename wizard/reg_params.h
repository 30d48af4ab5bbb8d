#pragma once
// The registration record the pages fill one after another, and the texts of its codes.

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace wizard {

struct TRegParams {
    bool FirstTime = false;
    bool OFDEnabled = false;
    bool NewFN = false;
    QString INN;
    QString RNM;
    QString User;
    QString Cashier;
    QString Address;
    uint8_t TaxSystem = 255;
    uint8_t Agent = 255;
    uint8_t WorkMode = 255;
    uint8_t WorkModeEx = 255;
    QString AutomatNumber;
    int32_t ReasonCode = 255;
    int32_t FFD = 255;
    QString TaxOfficeURL;
    QString SenderEmail;
    QString PayPlace;
    QString OFDName;
    QString OFDUrl;
    QString OFDINN;
    QString OFDServer;
    int32_t OFDPort = 0;
    QString CashierINN;
    QString X5FactoryCode;
    int32_t DocType = 0;
    bool PrinterInAutomat = false;
    QString FNSerial;
    QString KKTSerial;
    QDateTime DateTime;
    int32_t DocNumber = 0;
    QString FiscalSign;
    QString VersionKKT;
    bool LotterySign = false;
    bool GameSign = false;
    bool ExciseSign = false;
    bool DeliveryTradeSign = false;
    bool PayTerminalSign = false;
    uint32_t ReasonCodesEx = 0;
    QString ServerKM;
    int32_t PortKM = 0;

    // Bit accessors of the sets (bits 0-5 of TaxSystem and WorkMode, 0-3 of Agent to set).
    bool TaxSystemBit(int bit) const;
    bool WorkModeBit(int bit) const;
    void SetTaxSystemBit(int bit, bool value);
    void SetWorkModeBit(int bit, bool value);
    void SetAgentBit(int bit, bool value);
};

// Empties the texts the pages enter and marks the bit sets, the reason and the FFD version as
// not chosen (255); every other field keeps its value.
void ClearRegParams(TRegParams& p);

// Texts printed for a set bit, each beginning with a blank; empty for a bit without a text.
QString TaxSystemBitName(int bit);
QString WorkModeBitName(int bit);
QString WorkModeExBitName(int bit);
QString AgentBitName(int bit);

// Short name of a re-registration reason 1..4, empty otherwise.
QString ReasonCodeName(int code);
// Name of an FFD version code 0..4, empty otherwise.
QString FFDName(int code);

// Extended re-registration reasons: bits 0-21 and 31.
inline constexpr int kReasonCodesExBits[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                             12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 31};
QString ReasonCodeExText(int bit);

} // namespace wizard
