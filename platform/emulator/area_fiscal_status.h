#pragma once
// State of the fiscal-storage status area: the exchange with the operator, the document begun in
// the storage, the registration the last report stored, and the serial number written into a
// register that had none. One per register: device.state<FiscalStatusState>(). Tests preset it;
// the areas change the begun document through StorageDocument and read the exchange through
// FiscalArchive::exchange() (fiscal_model.h).

#include "platform/emulator/area_tags.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace emu {

struct FiscalStatusState {
    // Documents not yet sent to the operator, and the first of them.
    int unsentCount = 0;
    int firstUnsentNumber = 0;
    QDateTime firstUnsentAt;
    // FNWarningFlags: bit 0 replace urgently, 1 resource exhausted, 2 memory full, 3 operator timeout.
    int warningFlags = 0;
    // The document begun in the storage (FNCurrentDocument, fncurrent::k...; 0 none) and, for a
    // registration report, its kind (ReportTypeInt: 0 registration, 1 replacement, 2 change).
    int currentDocument = 0;
    int reportType = 0;
    // Tags sent into the begun document, in order, with their types and values.
    std::vector<FiscalTag> sentTags;
    // What the last registration report stored (its document in the archive holds the same).
    QString registeredInn;
    QString registeredRnm;
    int registeredTaxType = 0;
    int registeredWorkMode = 0;
    int registeredReasonCode = 0;
    // Serial number written by SetSerialNumber (empty: the profile's holds).
    QString serialNumber;
};

// The register's serial number as SetSerialNumber leaves it.
class EmulatedDevice;
QString effectiveSerialNumber(EmulatedDevice& device);

} // namespace emu
