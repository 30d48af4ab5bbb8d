#pragma once
// TfmLogicDevice ("ЛУ"): the driver's logical devices, its stored connection profiles: add,
// delete, count, enumerate, set and get a device's parameters, set and get the active one. After
// each method but the parameter write the page shows the driver's LD properties, whatever the
// method answered.

#include "tester/pages.h"

#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kelvane {
class Kelvane;
}

class TfmLogicDevice : public TPage {
    Q_OBJECT
public:
    explicit TfmLogicDevice(QWidget* parent = nullptr);

    // Fills the COM list.
    void Initialize() override;

    void btnAddLDClick();
    void btnDeleteLDClick();
    void btnSetParamLDClick();
    void btnGetParamLDClick();
    void btnSetActiveLDClick();
    void btnGetActiveLDClick();
    void btnGetCountLDClick();
    void btnEnumLDClick();
    void btnBrowseClick();

    // The page's inputs into LDName, LDBaudrate, LDComNumber, LDComputerName and LDTimeout.
    void SetLDParams();
    // The driver's LD properties into the page's controls.
    void GetLDParams();

    QLineEdit* edtLDName = nullptr;
    QSpinBox* seLDNumber = nullptr;
    QComboBox* cbComNumber = nullptr;
    QComboBox* cbBaudRate = nullptr;
    QLineEdit* edtComputerName = nullptr;
    QPushButton* btnBrowse = nullptr;
    QSpinBox* seTimeout = nullptr;
    QLineEdit* edtLDCount = nullptr;
    QSpinBox* seLDIndex = nullptr;
    QPushButton* btnAddLD = nullptr;
    QPushButton* btnDeleteLD = nullptr;
    QPushButton* btnSetParamLD = nullptr;
    QPushButton* btnGetParamLD = nullptr;
    QPushButton* btnSetActiveLD = nullptr;
    QPushButton* btnGetActiveLD = nullptr;
    QPushButton* btnGetCountLD = nullptr;
    QPushButton* btnEnumLD = nullptr;

private:
    // The inputs that are numbers, read (and refused with the field's message) before anything
    // is written to the driver.
    int LDNumberInput() const;
    int TimeoutInput() const;
    // SetLDParams with the time-out already read.
    void WriteLDParams(int timeout);
    // The method with LDNumber := the number (when byNumber), then GetLDParams.
    void Run(int32_t (kelvane::Kelvane::*method)(), bool byNumber);
};
