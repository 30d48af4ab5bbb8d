#pragma once
// TfmDeviceStatus ("Запросы"): asks the register for its state and writes the answers as a
// fixed-layout listing into a read-only memo: long and short status, printer parameters, model
// parameters, the driver's version, the texts of the result codes and the serial number. Two
// buttons only run an operation: the reset of the register's state and the driver's table editor.
//
// The page tests the result codes itself (it never calls Check); the result panel of the main
// window shows the code of the last driver call of every operation.

#include "common/bin_utils.h"
#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QString>

#include <cstdint>

class QPlainTextEdit;
class QPushButton;

namespace fmuDeviceStatus {

// 0 "RS-232", 1 "USB vCOM", 2 "TCP сокет (RNDIS, Ethernet, WI-FI, ppp)", 3 "I2C (Основная плата)",
// any other "неизвестный тип".
QString PortNumToStr(int portNumber);
// 0 "Фиск./активиз. ЭКЛЗ", any other "Сменный итог".
QString FMRecordTypeToStr(int recordType);
// The number of updated keys: the key-update status shifted right by two as an unsigned value.
uint32_t GetKeysCount(int32_t status);
// 0 "ОБНОВЛЕНО КЛЮЧЕЙ: <count>, ОШИБОК НЕТ", 254 and 255 their texts, any other the
// fiscal-storage error text of the code.
QString UpdateKeysErrorCodeToStr(int32_t code, int32_t status);
// Bit 1 "Требуется срочное обновление", else bit 0 "Требуется обновление", else "".
QString UpdateKeysStatusToStr(int32_t status);
// Bit n of the value (n 0-31).
using BinUtils::TestBit;

} // namespace fmuDeviceStatus

class TfmDeviceStatus : public TPage {
    Q_OBJECT
public:
    explicit TfmDeviceStatus(QWidget* parent = nullptr);

    void btnEcrStatusClick();
    void btnShortEcrStatusClick();
    void btnDeviceMetricsClick();
    void btnResetPrinterClick();
    void btnGetModelParamsClick();
    void btnDriverVersionClick();
    void btnTablesClick();
    void btnErrorListClick();
    void btnSerialClick();

    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnEcrStatus = nullptr;
    QPushButton* btnShortEcrStatus = nullptr;
    QPushButton* btnDeviceMetrics = nullptr;
    QPushButton* btnResetPrinter = nullptr;
    QPushButton* btnGetModelParams = nullptr;
    QPushButton* btnDriverVersion = nullptr;
    QPushButton* btnTables = nullptr;
    QPushButton* btnErrorList = nullptr;
    QPushButton* btnSerial = nullptr;

private:
    void AddOpening(const QString& title);
    void AddSKNOStatus(int32_t status);

    // The listing helpers with this page's widths: AddLine 26, AddBool 33, separator 40.
    MemoListing listing_{26, 33, 40};
};
