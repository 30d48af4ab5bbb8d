#pragma once
// The register's own software as the component sees it: the version of its loader, and a
// firmware update that the component runs after UpdateFirmware. The component reports the
// update's progress in UpdateFirmwareStatus (1 while in progress) and
// UpdateFirmwareStatusMessage; it moves on by one step each time the caller reads the status,
// as a poll of the real component finds it further on each time. One per register:
// firmware(device).

#include <QString>

#include <cstdint>
#include <deque>

namespace emu {

class EmulatedDevice;
class PropertyStore;

struct FirmwareState {
    // UpdateFirmwareStatus.
    static constexpr int kDone = 0;
    static constexpr int kInProgress = 1;
    static constexpr int kCancelled = 2;
    static constexpr int kFailed = 3;

    struct Step {
        int status;
        QString message;
    };

    QString loaderVersion = QStringLiteral("L.2.3 15.06.2021");
    // The update under way: the instance that runs it and the states its next polls find.
    bool updating = false;
    uint64_t instance = 0;
    std::deque<Step> steps;
};

FirmwareState& firmware(EmulatedDevice& device);

// A read of UpdateFirmwareStatus by the instance: the update it runs moves on by one step, into
// the instance's UpdateFirmwareStatus and UpdateFirmwareStatusMessage.
void advanceFirmwareUpdate(EmulatedDevice& device, uint64_t instance, PropertyStore& props);

} // namespace emu
