// The register's fonts, goods, non-clearable sums, SD card, firmware update, tax inspector and
// the component's receipt database, and the printing stations: what the pages' tests take for
// granted, checked against the emulated component directly.
#include "driver/kelvane.h"
#include "platform/emulator/area_firmware.h"
#include "platform/emulator/area_fonts.h"
#include "platform/emulator/area_sd_card.h"
#include "platform/emulator/area_wares.h"
#include "platform/emulator/device_status_state.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"
#include "tests/support/register_sessions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::Kelvane;
namespace codes = emu::codes;

namespace {

// Each test gets a fresh fixture. Members are built in declaration order, so the emulator scope
// already exists when the driver instance k is constructed and when any method is called on it.
class EmulatorServiceAreas : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;
    QTemporaryDir dir;

    // Writes the data to the one fixed name f.bin in the temporary directory, so a second call
    // overwrites the first. Returns the path for setFileName. A failed open is only a non-fatal
    // expectation, and the path is returned anyway.
    QString file(const QByteArray& data)
    {
        const QString name = dir.filePath(QStringLiteral("f.bin"));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return name;
    }
    // Runs fn on the emulated device through EmulatorControl::withDevice. Tests use it to preset
    // or inspect device state between driver calls.
    static void device(const std::function<void(emu::EmulatedDevice&)>& fn) { EmulatorControl::withDevice(fn); }
};

TEST_F(EmulatorServiceAreas, UserFontLoadedIntoFontNineAndReset)
{
    // FontHashHex is read only after a successful ReadFontHash, each time. The factory hash is
    // expected as 32 upper-case hex characters.
    ASSERT_EQ(k.ReadFontHash(), 0);
    const QString factory = k.FontHashHex();
    EXPECT_EQ(factory.size(), 32);
    EXPECT_EQ(factory, factory.toUpper());

    // A missing file must give kFileError before any real load is tried.
    k.setFileName(dir.filePath(QStringLiteral("none.spf")));
    EXPECT_EQ(k.LoadFont(), codes::kFileError);
    // This generated font must hash differently from the factory font. ResetFont must then bring
    // back exactly the hash taken at the start.
    k.setFileName(file(emu::fontFileData(8, 14, 256, '\x0F')));
    ASSERT_EQ(k.LoadFont(), 0);
    ASSERT_EQ(k.ReadFontHash(), 0);
    EXPECT_NE(k.FontHashHex(), factory);
    ASSERT_EQ(k.ResetFont(), 0);
    ASSERT_EQ(k.ReadFontHash(), 0);
    EXPECT_EQ(k.FontHashHex(), factory);
}

TEST_F(EmulatorServiceAreas, PrintedLinesKeepControlCharacters)
{
    // The line holds a NUL and a 0x01 character. The paper must show it unchanged, so the emulator
    // must neither strip nor stop at control characters.
    const QString text = QStringLiteral("0x00 ") + QChar(0) + QChar(1) + QStringLiteral("A");
    k.setFontType(9);
    k.setStringForPrinting(text);
    ASSERT_EQ(k.PrintStringWithFont(), 0);
    EXPECT_EQ(EmulatorControl::paperLines(), QStringList{text});
}

TEST_F(EmulatorServiceAreas, ASlipSelectionCountsOnlyOnAPrinterWithASlipStation)
{
    // With the receipt tape also selected, the slip selection is ignored on a printer without a
    // slip station. With the slip alone it fails with kNoStation. Once the station exists, it
    // fails with kNotInThisMode because no document is inserted.
    k.setUseReceiptRibbon(true);
    k.setUseSlipDocument(true);
    k.setStringForPrinting(QStringLiteral("x"));
    EXPECT_EQ(k.PrintString(), 0) << "no slip station: the receipt tape alone";
    k.setUseReceiptRibbon(false);
    EXPECT_EQ(k.PrintString(), codes::kNoStation);
    device([](emu::EmulatedDevice& d) { d.sensors.hasSlipStation = true; });
    EXPECT_EQ(k.PrintString(), codes::kNotInThisMode) << "a station without a document";
}

TEST_F(EmulatorServiceAreas, GoodsKeepTheirRegistersAcrossAnUpdate)
{
    // Ware 1's register 4 is seeded directly, so RegSaleSession is non-zero before the update. It
    // must read the same after UpdateWare changes the department, price and name.
    device([](emu::EmulatedDevice& d) { emu::wares(d).items[1].registers[4] = Currency::fromRaw(1365000); });
    k.setWareCode(1);
    ASSERT_EQ(k.GetWareBaseCashRegs(), 0);
    const Currency sold = k.RegSaleSession();
    EXPECT_GT(sold.raw, 0);
    k.setDepartment(4);
    k.setPrice(Currency::fromUnits(5));
    k.setStringForPrinting(QStringLiteral("НОВОЕ"));
    ASSERT_EQ(k.UpdateWare(), 0);
    ASSERT_EQ(k.GetWareBaseCashRegs(), 0);
    EXPECT_EQ(k.RegSaleSession(), sold);
    // A Tax2 of 5 is refused. After Tax2 is set back to 0, the price alone is what makes the next
    // UpdateWare fail.
    k.setTax2(5);
    EXPECT_EQ(k.UpdateWare(), codes::kInvalidValue);
    k.setTax2(0);
    k.setPrice(Currency::fromRaw(12345)); // not whole kopecks
    EXPECT_EQ(k.UpdateWare(), codes::kInvalidValue);
    // Each of these codes must be refused by both ReadWare and RemoveWare with kInvalidValue.
    for (int code : {0, 10000, 77}) {
        k.setWareCode(code);
        EXPECT_EQ(k.ReadWare(), codes::kInvalidValue) << code;
        EXPECT_EQ(k.RemoveWare(), codes::kInvalidValue) << code;
    }
}

TEST_F(EmulatorServiceAreas, TheRegistersOwnReceiptsAddToTheNonClearableSums)
{
    ASSERT_EQ(k.FNGetNonClearableSumm(), 0);
    const Currency before = k.Summ3();
    // addSession adds one session holding 42 units under entry 3. Summ3 is compared as a
    // difference of raw values, so the sums already present don't matter.
    device([](emu::EmulatedDevice& d) { testsupport::addSession(d, {{3, Currency::fromUnits(42)}}); });
    ASSERT_EQ(k.FNGetNonClearableSumm(), 0);
    EXPECT_EQ(k.Summ3().raw - before.raw, Currency::fromUnits(42).raw);
    // With check type 3, the extended query reports 42 units in Summ1. A check type of 6 is
    // refused.
    k.setCheckType(3);
    ASSERT_EQ(k.FNGetNonClearableSummEx(), 0);
    EXPECT_EQ(k.Summ1(), Currency::fromUnits(42)) << "counter 1 of the buys";
    k.setCheckType(6);
    EXPECT_EQ(k.FNGetNonClearableSummEx(), codes::kInvalidValue);
    // With the fiscal storage marked absent, the plain query fails with kFnFailure.
    device([](emu::EmulatedDevice& d) { d.fsPresent = false; });
    EXPECT_EQ(k.FNGetNonClearableSumm(), codes::kFnFailure);
}

TEST_F(EmulatorServiceAreas, SdCardBlocksFollowOneAnother)
{
    // Loads one block. The data goes through Latin-1, so each byte of the QByteArray becomes one
    // character.
    const auto block = [this](int type, int number, const QByteArray& data) {
        k.setFileType(type);
        k.setBlockNumber(number);
        k.setBlockData(QString::fromLatin1(data));
        return k.LoadBlockOnSDCard();
    };
    // Trace of the accepted calls: block 0 "ab", block 1 "c", then an empty block 2. The card ends
    // with file 0 holding "abc", marked closed, and three blocks recorded. So the empty block is
    // stored and closes the file, and the refused calls leave no block behind.
    EXPECT_EQ(block(0, 1, "a"), codes::kInvalidValue) << "a file starts at block 0";
    ASSERT_EQ(block(0, 0, "ab"), 0);
    EXPECT_EQ(block(1, 1, "c"), codes::kInvalidValue) << "another type in the middle";
    EXPECT_EQ(block(0, 2, "c"), codes::kInvalidValue) << "a block left out";
    ASSERT_EQ(block(0, 1, "c"), 0);
    // The 129-byte block is refused without using up number 2, which the empty block then takes.
    EXPECT_EQ(block(0, 2, QByteArray(129, 'x')), codes::kInvalidValue) << "blocks of 128 bytes at most";
    ASSERT_EQ(block(0, 2, ""), 0);
    device([](emu::EmulatedDevice& d) {
        const emu::SdCardState& card = emu::sdCard(d);
        EXPECT_EQ(card.files.at(0).data, QByteArray("abc"));
        EXPECT_TRUE(card.files.at(0).closed);
        EXPECT_EQ(card.blocks.size(), 3u);
    });
    // Sent as raw bytes, FE 04 followed by four zero bytes formats the card. This empties its file
    // list and raises the format count to 1.
    k.setBinaryConversion(1);
    k.setTransferBytes(QStringLiteral("FE 04 00 00 00 00"));
    ASSERT_EQ(k.ExchangeBytes(), 0);
    device([](emu::EmulatedDevice& d) {
        EXPECT_TRUE(emu::sdCard(d).files.empty());
        EXPECT_EQ(emu::sdCard(d).formats, 1);
        emu::sdCard(d).present = false;
    });
    // After the card is removed, even a valid first block gets kNotInThisMode.
    EXPECT_EQ(block(1, 0, "a"), codes::kNotInThisMode) << "no card";
}

TEST_F(EmulatorServiceAreas, AFirmwareUpdateMovesOnOnlyForTheInstanceThatPollsIt)
{
    // The port number stays 1 for the whole test. Method 0 runs on it, while method 1 is accepted
    // but reports kFailed at its first status poll.
    device([](emu::EmulatedDevice& d) { d.state<emu::DeviceStatusState>().portNumber = 1; });
    k.setUpdateFirmwareMethod(0);
    k.setFileName(file(QByteArray(100, 'f')));
    ASSERT_EQ(k.UpdateFirmware(), 0);
    EXPECT_EQ(k.UpdateFirmware(), codes::kNotInThisMode) << "one update at a time";
    Kelvane other;
    // The update started by k is invisible to a second instance, which reports status 0.
    EXPECT_EQ(other.UpdateFirmwareStatus(), 0) << "another instance runs no update";
    QList<int> statuses;
    // Eight polls by k: the first four report 1 and the rest 0. The update advances only through
    // k's own polls. Afterwards the finished message is shown and there is nothing left to cancel.
    for (int i = 0; i < 8; ++i)
        statuses << k.UpdateFirmwareStatus();
    EXPECT_EQ(statuses, (QList<int>{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(k.UpdateFirmwareStatusMessage(), QStringLiteral("Прошивка обновлена"));
    EXPECT_EQ(k.CancelFirmwareUpdate(), codes::kNotInThisMode) << "nothing left to cancel";

    k.setUpdateFirmwareMethod(1); // XMODEM needs the RS-232 port
    ASSERT_EQ(k.UpdateFirmware(), 0);
    EXPECT_EQ(k.UpdateFirmwareStatus(), emu::FirmwareState::kFailed);
    k.setUpdateFirmwareMethod(2);
    // An update method of 2 is refused with kBadParameter.
    EXPECT_EQ(k.UpdateFirmware(), codes::kBadParameter);
}

TEST_F(EmulatorServiceAreas, TheTaxInspectorsPassword)
{
    struct Case {
        const char* name;
        bool locks;
        int mode; // after a wrong password
    };
    // Both cases give password 30 once and then password 0. They differ only in the mode reported
    // after the wrong password: 5 when model parameter 40 is set, 4 when it isn't.
    const Case cases[] = {{"a model that locks", true, 5}, {"a model that does not", false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset gives each case a fresh register with model parameter 40 preset, and each case
        // builds its own instance t.
        EmulatorControl::reset();
        EmulatorControl::presetModelParam(40, c.locks);
        Kelvane t;
        t.setPassword(30);
        EXPECT_EQ(t.GetRangeDatesAndSessions(), codes::kWrongPassword);
        ASSERT_EQ(t.GetECRStatus(), 0);
        EXPECT_EQ(t.ECRMode(), c.mode);
        t.setPassword(0);
        ASSERT_EQ(t.GetRangeDatesAndSessions(), 0);
        // After password 0 succeeds, EnteredTaxPassword reads 0. Password 30 then finds mode 4 in
        // both cases.
        EXPECT_EQ(t.EnteredTaxPassword(), 0);
        t.setPassword(30);
        ASSERT_EQ(t.GetECRStatus(), 0);
        EXPECT_EQ(t.ECRMode(), 4);
    }
}

TEST_F(EmulatorServiceAreas, FiscalisationsCountDownAndNeedAClosedSession)
{
    k.setPassword(0);
    k.setRNM(QStringLiteral("12"));
    // An INN with a letter is refused. An empty INN is accepted by the later calls.
    k.setINN(QStringLiteral("12a"));
    EXPECT_EQ(k.Fiscalization(), codes::kInvalidValue);
    k.setINN(QString());
    // An open session blocks fiscalisation. With the session closed and one free registration, it
    // succeeds, leaves none, and the next attempt gets kNotInThisMode.
    device([](emu::EmulatedDevice& d) { d.sessionOpen = true; });
    EXPECT_EQ(k.Fiscalization(), codes::kNotInThisMode);
    device([](emu::EmulatedDevice& d) {
        d.sessionOpen = false;
        d.freeRegistrations = 1;
    });
    ASSERT_EQ(k.Fiscalization(), 0);
    EXPECT_EQ(k.FreeRegistration(), 0);
    EXPECT_EQ(k.Fiscalization(), codes::kNotInThisMode) << "none left";
    k.setPassword(30);
    ASSERT_EQ(k.GetECRStatus(), 0);
    // The registration counter then reads 2. Asking for the parameters of registration 3 is
    // refused.
    EXPECT_EQ(k.RegistrationNumber(), 2);
    k.setPassword(0);
    k.setRegistrationNumber(3);
    EXPECT_EQ(k.GetFiscalizationParameters(), codes::kInvalidValue);
}

TEST_F(EmulatorServiceAreas, ReceiptDatabaseCursorsBelongToTheirInstance)
{
    Kelvane other;
    k.setSessionNumber(1);
    // DBGetNextDocument needs a query first. Each instance keeps its own result list and position.
    EXPECT_EQ(k.DBGetNextDocument(), codes::kNotInThisMode) << "no query yet";
    ASSERT_EQ(k.DBQueryDocumentsInSession(), 0);
    other.setSessionNumber(1);
    ASSERT_EQ(other.DBQueryDocumentsInSession(), 0);
    QList<int> numbers;
    // The loop stops at the first non-zero code. Here the documents are 2, 3 and 4, and the stop
    // code kNoMoreDocuments stays in ResultCode until ClearResult sets it back to 0.
    while (k.DBGetNextDocument() == 0)
        numbers << k.DocumentNumber();
    EXPECT_EQ(numbers, (QList<int>{2, 3, 4}));
    EXPECT_EQ(k.ResultCode(), codes::kNoMoreDocuments);
    // other was queried but never advanced, so its first document is still 2, of type 6.
    ASSERT_EQ(other.DBGetNextDocument(), 0);
    EXPECT_EQ(other.DocumentNumber(), 2) << "the other instance's cursor did not move";
    EXPECT_EQ(other.DBDocType(), 6);
    ASSERT_EQ(k.ClearResult(), 0);
    EXPECT_EQ(k.ResultCode(), 0);
}

} // namespace
