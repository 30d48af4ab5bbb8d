// Area: the firmware update the component runs (by DFU over USB or by XMODEM over RS-232) with
// the progress it reports, its cancellation, and the loader's version (area_firmware.h).
#include "platform/emulator/area_firmware.h"

#include "platform/emulator/areas.h"
#include "platform/emulator/device_status_state.h"
#include "platform/emulator/emulated_kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <QFileInfo>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

// Values of UpdateFirmwareMethod; any other fails with kBadParameter before anything starts.
constexpr int kDfu = 0;
constexpr int kXmodem = 1;
// PortNumber of the register's interfaces (DeviceStatusState).
constexpr int kPortRs232 = 0;
constexpr int kPortUsb = 1;

// Writes the status straight into this call's properties; queued steps reach them only through
// advanceFirmwareUpdate.
void showStep(CallContext& ctx, const FirmwareState::Step& step)
{
    ctx.setInt(Prop::UpdateFirmwareStatus, step.status);
    ctx.setString(Prop::UpdateFirmwareStatusMessage, step.message);
}

// The checks run in order: an update already under way, the method, then the file. A failed file
// check shows kFailed but starts no update. Past it the update is started, and a wrong port or an
// empty file only queues a kFailed step while the call still returns kOk, so the caller learns of
// that failure at its next poll.
int32_t updateFirmware(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    FirmwareState& fw = firmware(d);
    if (fw.updating)
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Обновление прошивки уже выполняется"));
    const int method = ctx.getInt(Prop::UpdateFirmwareMethod);
    if (method != kDfu && method != kXmodem)
        return ctx.fail(codes::kBadParameter, QStringLiteral("Неверный метод обновления прошивки"));
    const QFileInfo file(ctx.getString(Prop::FileName));
    if (!file.isFile() || !file.isReadable()) {
        showStep(ctx, {FirmwareState::kFailed, QStringLiteral("Файл прошивки не найден")});
        return ctx.fail(codes::kFileError, QStringLiteral("Файл прошивки не найден"));
    }
    fw.updating = true;
    // Only polls by this instance move the update on.
    fw.instance = ctx.instance().id();
    fw.steps.clear();
    showStep(ctx, {FirmwareState::kInProgress, QStringLiteral("Подготовка к обновлению")});
    const int port = d.state<DeviceStatusState>().portNumber;
    // DFU needs the USB port and XMODEM the RS-232 port.
    if (method == kDfu && port != kPortUsb) {
        fw.steps.push_back({FirmwareState::kFailed, QStringLiteral("Устройство DFU не найдено")});
        return codes::kOk;
    }
    if (method == kXmodem && port != kPortRs232) {
        fw.steps.push_back({FirmwareState::kFailed, QStringLiteral("Загрузчик не отвечает по XMODEM")});
        return codes::kOk;
    }
    if (file.size() == 0) {
        fw.steps.push_back({FirmwareState::kFailed, QStringLiteral("Неверный файл прошивки")});
        return codes::kOk;
    }
    // Four progress steps (25, 50, 75, 100) then kDone: a good update takes five polls to finish.
    for (int percent = 25; percent <= 100; percent += 25)
        fw.steps.push_back({FirmwareState::kInProgress, QStringLiteral("Загрузка: %1%").arg(percent)});
    fw.steps.push_back({FirmwareState::kDone, QStringLiteral("Прошивка обновлена")});
    return codes::kOk;
}

int32_t cancelFirmwareUpdate(CallContext& ctx)
{
    FirmwareState& fw = firmware(ctx.device());
    if (!fw.updating)
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Обновление прошивки не выполняется"));
    // The queue becomes one kCancelled step while updating stays true, so a new UpdateFirmware is
    // refused until a poll delivers the cancellation.
    fw.steps.assign(1, {FirmwareState::kCancelled, QStringLiteral("Обновление прервано")});
    return codes::kOk;
}

int32_t readLoaderVersion(CallContext& ctx)
{
    const QString version = firmware(ctx.device()).loaderVersion;
    ctx.setString(Prop::LoaderVersion, version);
    // The answer carries the version as Latin-1 bytes.
    ctx.addAnswer(version.toLatin1());
    return codes::kOk;
}

} // namespace

FirmwareState& firmware(EmulatedDevice& device) { return device.state<FirmwareState>(); }

void advanceFirmwareUpdate(EmulatedDevice& device, uint64_t instance, PropertyStore& props)
{
    FirmwareState& fw = firmware(device);
    // Polls while no update runs, from another instance, or with nothing queued leave the
    // properties as they are.
    if (!fw.updating || fw.instance != instance || fw.steps.empty())
        return;
    const FirmwareState::Step step = fw.steps.front();
    fw.steps.pop_front();
    props.setInteger(Prop::UpdateFirmwareStatus, step.status);
    props.setString(Prop::UpdateFirmwareStatusMessage, step.message);
    // Any status other than kInProgress ends the update and drops what is left, so the next
    // UpdateFirmware is accepted.
    if (step.status != FirmwareState::kInProgress) {
        fw.updating = false;
        fw.steps.clear();
    }
}

void registerFirmwareArea(MethodTable& t)
{
    // The update runs in the component, which talks to the register's loader itself.
    t.add(Method::UpdateFirmware, updateFirmware, 0, {true, false});
    t.add(Method::CancelFirmwareUpdate, cancelFirmwareUpdate, 0, {true, false});
    t.add(Method::ReadLoaderVersion, readLoaderVersion, 0xFE70);
}

} // namespace emu
