#pragma once
// State of the fiscal-storage status area: the exchange with the operator, the document the
// storage has open, the registration the last report stored, and the serial number written
// into a register that had none. One per register: device.state<FiscalStatusState>().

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
    // The document open in the storage (FNCurrentDocument): 0 none, 1 registration report.
    int currentDocument = 0;
    // The report kind chosen at the begin (ReportTypeInt): 0 registration, 1 replacement, 2 change.
    int reportType = 0;
    // Tags sent into the storage's open document, in order, with their types and values.
    std::vector<FiscalTag> sentTags;
    // Number and fiscal sign of the last fiscal document.
    int lastDocumentNumber = 0;
    uint32_t lastFiscalSign = 0;
    // What the last registration report stored.
    QString registeredInn;
    QString registeredRnm;
    int registeredTaxType = 0;
    int registeredWorkMode = 0;
    int registeredReasonCode = 0;
    // Taken by the report from the fiscal-storage table (fields 21, 22 and 12) where written.
    int registeredWorkModeEx = 0;
    uint32_t registeredReasonCodeEx = 0;
    QString registeredInnOfd;
    bool lastReportWasReregistration = false;
    int registrations = 0;
    // Serial number written by SetSerialNumber (empty: the profile's holds).
    QString serialNumber;
};

// The register's serial number as SetSerialNumber leaves it.
class EmulatedDevice;
QString effectiveSerialNumber(EmulatedDevice& device);

} // namespace emu
