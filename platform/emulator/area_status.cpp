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

// The register's mode, sub-mode and flags as one status query reads them.
struct ModeAndFlags {
    // mode and modeStatus share one answer byte in both status queries: mode in the low four bits,
    // modeStatus shifted into the high four. For example, mode 4 with sub-mode 2 gives 0x24.
    int mode = 0;
    int modeStatus = 0;
    int advanced = 0;
    // Sent as two little-endian answer bytes by both queries, and also set as the ECRFlags
    // property.
    uint16_t flags = 0;
};

// The mode, sub-mode and flag properties shared by both status queries.
ModeAndFlags fillModeAndFlags(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    ModeAndFlags m;
    // Each value is read once and returned, so the answer bytes the callers build afterwards agree
    // with the properties set here.
    m.mode = d.ecrMode();
    // The sub-mode is asked for the mode just read, not read on its own.
    m.modeStatus = d.ecrModeStatus(m.mode);
    m.advanced = d.ecrAdvancedMode();
    m.flags = d.ecrFlags();
    const int mode = m.mode;
    const int advanced = m.advanced;
    ctx.setInt(Prop::ECRMode, mode);
    ctx.setString(Prop::ECRModeDescription, EmulatedDevice::modeDescription(mode));
    ctx.setInt(Prop::ECRModeStatus, m.modeStatus);
    // Only in mode 8 (an open document) does this carry the document's type; in every other mode
    // it is 0.
    ctx.setInt(Prop::ECRMode8Status, mode == 8 ? d.document.type() : 0);
    ctx.setInt(Prop::ECRAdvancedMode, advanced);
    ctx.setString(Prop::ECRAdvancedModeDescription, EmulatedDevice::advancedModeDescription(advanced));

    const uint16_t flags = m.flags;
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
    // The short status also sends this count, but cut to one byte.
    ctx.setInt(Prop::QuantityOfOperations, d.document.operations());
    return m;
}

// The version's first two bytes in the code page, blank-padded to two (a character outside the
// code page, a surrogate pair too, is "?").
void addVersionBytes(CallContext& ctx, const QString& version)
{
    // A version shorter than two characters keeps the blank in the bytes it does not reach.
    uint8_t bytes[2] = {' ', ' '};
    qsizetype i = 0;
    // n counts output bytes and i counts UTF-16 units, so a surrogate pair uses two units for one
    // '?'. For example, "1.0" gives '1' '.', and a letter followed by a pair gives the letter's
    // byte and '?'.
    for (int n = 0; n < 2 && i < version.size(); ++n, ++i) {
        const char16_t ch = version[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < version.size() && QChar::isLowSurrogate(version[i + 1].unicode())) {
            ++i;
            bytes[n] = '?';
            continue;
        }
        // A high surrogate with no low one after it comes here too; any negative result becomes
        // '?'.
        const int b = cp1251::fromChar(ch);
        bytes[n] = b < 0 ? uint8_t('?') : uint8_t(b);
    }
    ctx.addAnswer({bytes[0], bytes[1]});
}

int32_t getECRStatus(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const EmulatorProfile& p = d.profile();
    const ModeAndFlags m = fillModeAndFlags(ctx);
    d.archive(); // sessions in the storage's archive count in the session number
    const int32_t documentNumber = d.documentCounter.last();
    const int sessionNumber = d.session.lastClosed();

    const QDateTime now = d.now(); // one clock read for date and time
    const QDate today = now.date();
    const QTime time = now.time();
    int year = 0, month = 0, day = 0;
    today.getDate(&year, &month, &day);
    // Converted once and reused, so the ECR and FM software dates always match, as do the versions
    // and builds below.
    const OleDateTime softDate = OleDateTime::fromDate(p.softDate);
    ctx.setString(Prop::ECRSoftVersion, p.softVersion);
    ctx.setInt(Prop::ECRBuild, p.softBuild);
    ctx.setDate(Prop::ECRSoftDate, softDate);
    ctx.setString(Prop::FMSoftVersion, p.softVersion);
    ctx.setInt(Prop::FMBuild, p.softBuild);
    ctx.setDate(Prop::FMSoftDate, softDate);
    ctx.setInt(Prop::LogicalNumber, d.logicalNumber);
    // Both properties take the counter's last document number.
    ctx.setInt(Prop::OpenDocumentNumber, documentNumber);
    ctx.setInt(Prop::DocumentNumber, documentNumber);
    const DeviceStatusState& ds = d.state<DeviceStatusState>();
    ctx.setInt(Prop::PortNumber, ds.portNumber);
    ctx.setInt(Prop::RegistrationNumber, d.registrationCount);
    ctx.setInt(Prop::FreeRegistration, d.freeRegistrations);
    ctx.setInt(Prop::SessionNumber, sessionNumber);
    ctx.setInt(Prop::FreeRecordInFM, d.freeFmRecords);
    ctx.setDate(Prop::Date, OleDateTime::fromDate(today));
    ctx.setDate(Prop::Time, OleDateTime::fromTime(time));
    const QString serial = effectiveSerialNumber(d);
    ctx.setString(Prop::SerialNumber, serial);
    ctx.setString(Prop::INN, p.inn);
    // FM1IsPresent below is true exactly when no fiscal storage is present, and the same negation
    // goes into the FM flags.
    ctx.setInt(Prop::FMFlags, fmFlagsOf(ds, !d.fsPresent, d.session.isOpen()));
    ctx.setBool(Prop::IsFM24HoursOver, ds.fm24HoursOver);
    ctx.setBool(Prop::IsFMSessionOpen, d.session.isOpen());
    ctx.setBool(Prop::IsLastFMRecordCorrupted, ds.lastFmRecordCorrupted);
    ctx.setBool(Prop::IsBatteryLow, ds.batteryLow);
    ctx.setBool(Prop::FMOverflow, ds.fmOverflow);
    ctx.setBool(Prop::FM1IsPresent, !d.fsPresent);
    ctx.setBool(Prop::FM2IsPresent, ds.fm2Present);
    ctx.setBool(Prop::IsASPDMode, ds.aspdMode);
    // Set only while the mode is 5.
    ctx.setBool(Prop::IsBlockedByWrongTaxPassword, m.mode == 5);
    ctx.setBool(Prop::IsCorruptedFMRecords, ds.corruptedFmRecords);
    ctx.setBool(Prop::IsCorruptedFiscalizationInfo, ds.corruptedFiscalizationInfo);
    ctx.setInt(Prop::LastFMRecordType, ds.lastFmRecordType);
    ctx.setInt(Prop::SKNOStatus, ds.sknoStatus);

    addVersionBytes(ctx, p.softVersion);
    ctx.addAnswerLe16(uint16_t(p.softBuild));
    int softYear = 0, softMonth = 0, softDay = 0;
    p.softDate.getDate(&softYear, &softMonth, &softDay);
    // The year goes out modulo 100, so only its last two digits remain; the logical number is cut
    // to one byte.
    ctx.addAnswer({uint8_t(softDay), uint8_t(softMonth), uint8_t(softYear % 100), uint8_t(d.logicalNumber)});
    ctx.addAnswerLe16(uint16_t(documentNumber));
    ctx.addAnswerLe16(m.flags);
    // The third byte of this group is always 0.
    ctx.addAnswer({uint8_t(m.mode | (m.modeStatus << 4)), uint8_t(m.advanced), 0});
    ctx.addAnswer({uint8_t(day), uint8_t(month), uint8_t(year % 100), uint8_t(time.hour()), uint8_t(time.minute()),
                   uint8_t(time.second())});
    // Only the serial's last nine characters are read as an unsigned number, and nine digits
    // always fit in 32 bits. A shorter serial is taken whole; text that is not a number gives 0,
    // as QString conversions do.
    ctx.addAnswerLe32(QStringView(serial).right(9).toUInt());
    // The session number goes out cut to 16 bits.
    ctx.addAnswerLe16(uint16_t(sessionNumber));
    return codes::kOk;
}

int32_t getShortECRStatus(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const ModeAndFlags m = fillModeAndFlags(ctx);
    ctx.setDouble(Prop::BatteryVoltage, d.batteryVoltage);
    ctx.setDouble(Prop::PowerSourceVoltage, d.powerVoltage);
    // Both result codes are always reported as 0.
    ctx.setInt(Prop::FMResultCode, 0);
    ctx.setInt(Prop::EKLZResultCode, 0);
    ctx.setInt(Prop::PreviousECRMode, d.previousMode);
    ctx.setInt(Prop::PrinterHeadTemperature, d.headTemperature());
    ctx.setInt(Prop::LastPrintResult, d.lastPrintResult);
    ctx.setInt(Prop::UpdateKeysResultCode, d.state<DeviceStatusState>().updateKeysResultCode);
    ctx.setInt(Prop::UpdateKeysStatus, d.state<DeviceStatusState>().updateKeysStatus);

    ctx.addAnswerLe16(m.flags);
    // The voltages go out in tenths of a volt, with fractional tenths dropped (5.0 V gives 50),
    // followed by five zero bytes.
    ctx.addAnswer({uint8_t(m.mode | (m.modeStatus << 4)), uint8_t(m.advanced),
                   uint8_t(d.document.operations()), uint8_t(d.batteryVoltage * 10.0), uint8_t(d.powerVoltage * 10.0),
                   0, 0, 0, 0, 0});
    return codes::kOk;
}

int32_t getDeviceMetrics(CallContext& ctx)
{
    const EmulatorProfile& p = ctx.device().profile();
    // The first six answer bytes repeat these properties in order: type 0, subtype 4, protocol
    // 1.0, the model id and code page 0. The model name in CP1251 follows them.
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

// Changes no state and sets no property; only the command goes out.
int32_t beep(CallContext&) { return codes::kOk; }

int32_t readSerialNumber(CallContext& ctx)
{
    // This is the same serial that getECRStatus reports, but here the whole text goes out in
    // CP1251 rather than its last nine digits as a number.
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
