// Area: status queries, device metrics, beep and the serial number, filled from the register's state.
#include "common/code_pages.h"
#include "platform/emulator/area_fiscal_status.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/device_status_state.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/model_param_list.h"

namespace emu {

using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;

namespace {

// The mode, sub-mode and flag properties shared by both status queries.
void fillModeAndFlags(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const int mode = d.ecrMode();
    const int advanced = d.ecrAdvancedMode();
    ctx.setInt(Prop::ECRMode, mode);
    ctx.setString(Prop::ECRModeDescription, EmulatedDevice::modeDescription(mode));
    ctx.setInt(Prop::ECRModeStatus, d.ecrModeStatus());
    ctx.setInt(Prop::ECRMode8Status, mode == 8 ? d.document.type() : 0);
    ctx.setInt(Prop::ECRAdvancedMode, advanced);
    ctx.setString(Prop::ECRAdvancedModeDescription, EmulatedDevice::advancedModeDescription(advanced));

    const uint16_t flags = d.ecrFlags();
    const DeviceSensors& s = d.sensors;
    ctx.setInt(Prop::ECRFlags, flags);
    ctx.setBool(Prop::JournalRibbonIsPresent, s.journalRibbonPresent);
    ctx.setBool(Prop::ReceiptRibbonIsPresent, s.receiptRibbonPresent);
    ctx.setBool(Prop::SlipDocumentIsPresent, s.slipDocumentPresent);
    ctx.setBool(Prop::SlipDocumentIsMoving, s.slipDocumentMoving);
    ctx.setBool(Prop::PointPosition, d.pointPosition);
    ctx.setBool(Prop::EKLZIsPresent, s.eklzPresent);
    ctx.setBool(Prop::JournalRibbonOpticalSensor, s.journalOpticalSensor);
    ctx.setBool(Prop::ReceiptRibbonOpticalSensor, s.receiptOpticalSensor);
    ctx.setBool(Prop::JournalRibbonLever, s.journalLever);
    ctx.setBool(Prop::ReceiptRibbonLever, s.receiptLever);
    ctx.setBool(Prop::LidPositionSensor, s.lidOpen);
    ctx.setBool(Prop::IsDrawerOpen, s.drawerOpen);
    ctx.setBool(Prop::PresenterIn, s.presenterIn);
    ctx.setBool(Prop::PresenterOut, s.presenterOut);
    ctx.setBool(Prop::IsEKLZOverflow, s.eklzAlmostFull);
    ctx.setBool(Prop::QuantityPointPosition, s.quantityPointPosition);
    ctx.setInt(Prop::QuantityOfOperations, d.document.operations());
}

int32_t getECRStatus(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const EmulatorProfile& p = d.profile();
    fillModeAndFlags(ctx);
    d.archive(); // sessions in the storage's archive count in the session number
    const int32_t documentNumber = d.documentCounter.last();
    const int sessionNumber = d.session.lastClosed();

    const QDateTime now = d.now(); // one clock read for date and time
    ctx.setString(Prop::ECRSoftVersion, p.softVersion);
    ctx.setInt(Prop::ECRBuild, p.softBuild);
    ctx.setDate(Prop::ECRSoftDate, OleDateTime::fromDate(p.softDate));
    ctx.setString(Prop::FMSoftVersion, p.softVersion);
    ctx.setInt(Prop::FMBuild, p.softBuild);
    ctx.setDate(Prop::FMSoftDate, OleDateTime::fromDate(p.softDate));
    ctx.setInt(Prop::LogicalNumber, d.logicalNumber);
    ctx.setInt(Prop::OpenDocumentNumber, documentNumber);
    ctx.setInt(Prop::DocumentNumber, documentNumber);
    const DeviceStatusState& ds = d.state<DeviceStatusState>();
    ctx.setInt(Prop::PortNumber, ds.portNumber);
    ctx.setInt(Prop::RegistrationNumber, d.registrationCount);
    ctx.setInt(Prop::FreeRegistration, d.freeRegistrations);
    ctx.setInt(Prop::SessionNumber, sessionNumber);
    ctx.setInt(Prop::FreeRecordInFM, d.freeFmRecords);
    ctx.setDate(Prop::Date, OleDateTime::fromDate(now.date()));
    ctx.setDate(Prop::Time, OleDateTime::fromTime(now.time()));
    const QString serial = effectiveSerialNumber(d);
    ctx.setString(Prop::SerialNumber, serial);
    ctx.setString(Prop::INN, p.inn);
    ctx.setInt(Prop::FMFlags, fmFlagsOf(ds, !d.fsPresent, d.session.isOpen()));
    ctx.setBool(Prop::IsFM24HoursOver, ds.fm24HoursOver);
    ctx.setBool(Prop::IsFMSessionOpen, d.session.isOpen());
    ctx.setBool(Prop::IsLastFMRecordCorrupted, ds.lastFmRecordCorrupted);
    ctx.setBool(Prop::IsBatteryLow, ds.batteryLow);
    ctx.setBool(Prop::FMOverflow, ds.fmOverflow);
    ctx.setBool(Prop::FM1IsPresent, !d.fsPresent);
    ctx.setBool(Prop::FM2IsPresent, ds.fm2Present);
    ctx.setBool(Prop::IsASPDMode, ds.aspdMode);
    ctx.setBool(Prop::IsBlockedByWrongTaxPassword, d.ecrMode() == 5);
    ctx.setBool(Prop::IsCorruptedFMRecords, ds.corruptedFmRecords);
    ctx.setBool(Prop::IsCorruptedFiscalizationInfo, ds.corruptedFiscalizationInfo);
    ctx.setInt(Prop::LastFMRecordType, ds.lastFmRecordType);
    ctx.setInt(Prop::SKNOStatus, ds.sknoStatus);

    const QByteArray version = cp1251::fromUnicode(p.softVersion).leftJustified(2, ' ', true);
    ctx.addAnswer(version);
    ctx.addAnswer(le16(uint16_t(p.softBuild)));
    ctx.addAnswer({uint8_t(p.softDate.day()), uint8_t(p.softDate.month()), uint8_t(p.softDate.year() % 100),
                   uint8_t(d.logicalNumber)});
    ctx.addAnswer(le16(uint16_t(documentNumber)));
    ctx.addAnswer(le16(d.ecrFlags()));
    ctx.addAnswer({uint8_t(d.ecrMode() | (d.ecrModeStatus() << 4)), uint8_t(d.ecrAdvancedMode()), 0});
    ctx.addAnswer({uint8_t(now.date().day()), uint8_t(now.date().month()), uint8_t(now.date().year() % 100),
                   uint8_t(now.time().hour()), uint8_t(now.time().minute()), uint8_t(now.time().second())});
    ctx.addAnswer(le32(serial.right(9).toUInt()));
    ctx.addAnswer(le16(uint16_t(sessionNumber)));
    return codes::kOk;
}

int32_t getShortECRStatus(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    fillModeAndFlags(ctx);
    ctx.setDouble(Prop::BatteryVoltage, d.batteryVoltage);
    ctx.setDouble(Prop::PowerSourceVoltage, d.powerVoltage);
    ctx.setInt(Prop::FMResultCode, 0);
    ctx.setInt(Prop::EKLZResultCode, 0);
    ctx.setInt(Prop::PreviousECRMode, d.previousMode);
    ctx.setInt(Prop::PrinterHeadTemperature, d.headTemperature());
    ctx.setInt(Prop::LastPrintResult, d.lastPrintResult);
    ctx.setInt(Prop::UpdateKeysResultCode, d.state<DeviceStatusState>().updateKeysResultCode);
    ctx.setInt(Prop::UpdateKeysStatus, d.state<DeviceStatusState>().updateKeysStatus);

    ctx.addAnswer(le16(d.ecrFlags()));
    ctx.addAnswer({uint8_t(d.ecrMode() | (d.ecrModeStatus() << 4)), uint8_t(d.ecrAdvancedMode()),
                   uint8_t(d.document.operations()), uint8_t(d.batteryVoltage * 10.0), uint8_t(d.powerVoltage * 10.0),
                   0, 0, 0, 0, 0});
    return codes::kOk;
}

int32_t getDeviceMetrics(CallContext& ctx)
{
    const EmulatorProfile& p = ctx.device().profile();
    ctx.setInt(Prop::UMajorType, 0);
    ctx.setInt(Prop::UMinorType, 4);
    ctx.setInt(Prop::UMajorProtocolVersion, 1);
    ctx.setInt(Prop::UMinorProtocolVersion, 0);
    ctx.setInt(Prop::UModel, p.modelId);
    ctx.setInt(Prop::UCodePage, 0);
    ctx.setString(Prop::UCodePageText, QStringLiteral("Русский язык"));
    ctx.setInt(Prop::ModelParamCount, modelParamCount(ctx.device()));
    ctx.setString(Prop::UDescription, p.modelName);
    ctx.addAnswer({0, 4, 1, 0, uint8_t(p.modelId), 0});
    ctx.addAnswer(cp1251::fromUnicode(p.modelName));
    return codes::kOk;
}

int32_t beep(CallContext&) { return codes::kOk; }

int32_t readSerialNumber(CallContext& ctx)
{
    const QString serial = effectiveSerialNumber(ctx.device());
    ctx.setString(Prop::SerialNumber, serial);
    ctx.addAnswer(cp1251::fromUnicode(serial));
    return codes::kOk;
}

} // namespace

void registerStatusArea(MethodTable& t)
{
    t.add(Method::GetECRStatus, getECRStatus, 0x11);
    t.add(Method::GetShortECRStatus, getShortECRStatus, 0x10);
    t.add(Method::GetDeviceMetrics, getDeviceMetrics, 0xFC, {true, false});
    t.add(Method::Beep, beep, 0x13);
    t.add(Method::ReadSerialNumber, readSerialNumber, 0x0F);
}

} // namespace emu
