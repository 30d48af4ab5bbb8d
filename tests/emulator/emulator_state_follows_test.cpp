// Answers that follow the register's state rather than a constant: the notifications' exchange,
// marked items in receipts, the extended and goods registers, the short status's previous mode
// and last print, the font file's format, a new link, the network check, the service password,
// DHCP, the registration table, the storage's phase and field lengths, the pace, and the bytes
// a driver-side failure leaves.
#include "common/code_pages.h"
#include "driver/kelvane.h"
#include "platform/emulator/area_fonts.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/area_tables.h"
#include "platform/emulator/area_wares.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/emulator_profile.h"
#include "tests/support/receipt_inputs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::Kelvane;
namespace codes = emu::codes;

namespace {

// Prices and cash are given in whole roubles; Currency's raw value is 10000 per unit, so rub(45)
// is raw 450000.
Currency rub(int64_t units) { return Currency::fromRaw(units * 10000); }

// A code the storage checks itself: a GS1 element string with a check code of 88 characters.
QByteArray km88()
{
    // Each '\x1D' is the GS1 group separator that ends a variable-length element before the next
    // one starts, so the 88-character check code stays its own element.
    return QByteArray("0104600000000017") + "21Qv7sKp2M" + '\x1D' + "91EE07" + '\x1D' + "92" + QByteArray(88, 'A');
}

// Each test gets a new fixture. By member order, scope is constructed before k and destroyed after
// it.
class EmulatorStateFollows : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // Runs fn on the emulated device itself, so tests can set or read state that no driver call
    // reaches, such as sensors, counters or stored notifications.
    static void device(const std::function<void(emu::EmulatedDevice&)>& fn) { EmulatorControl::withDevice(fn); }

    int32_t openSession() { return k.OpenSession(); }
    int32_t openReceipt()
    {
        // Check type 0 is set on every call so that a type left by an earlier call cannot change
        // the receipt.
        k.setCheckType(0);
        return k.OpenCheck();
    }
    int32_t item(const QString& name, Currency price)
    {
        // Fills the driver's item inputs through the shared helper, with quantity 1.0 and the
        // given name and price. FNOperation then adds the item to the open receipt.
        testsupport::itemInputs(k, 1, price, 1.0, name);
        return k.FNOperation();
    }
    int32_t close(Currency cash)
    {
        // The whole payment goes into Summ1. The loop below zeroes Summ2 to Summ16, so sums left
        // from an earlier close cannot join the payment and make it differ from the receipt total.
        k.setSumm1(cash);
        // Pointers to the member setters let one loop clear the fifteen other payment sums.
        for (auto set :
             {&Kelvane::setSumm2, &Kelvane::setSumm3, &Kelvane::setSumm4, &Kelvane::setSumm5, &Kelvane::setSumm6,
              &Kelvane::setSumm7, &Kelvane::setSumm8, &Kelvane::setSumm9, &Kelvane::setSumm10, &Kelvane::setSumm11,
              &Kelvane::setSumm12, &Kelvane::setSumm13, &Kelvane::setSumm14, &Kelvane::setSumm15, &Kelvane::setSumm16})
            (k.*set)(Currency{});
        k.setRoundingSumm(0);
        k.setTaxType(1);
        return k.FNCloseCheckEx();
    }
    // One receipt of one item, the session opened first when it is closed.
    void sell(const QString& name, Currency price)
    {
        // The result is ignored; the call only refreshes ECRMode. Mode 4 is treated as a closed
        // session, which must be opened before a receipt.
        k.GetECRStatus();
        if (k.ECRMode() == 4) {
            ASSERT_EQ(openSession(), 0);
        }
        ASSERT_EQ(openReceipt(), 0);
        ASSERT_EQ(item(name, price), 0);
        ASSERT_EQ(close(price), 0);
    }
    // Returns the check's failure code without trying the accept, so a refused code is never
    // accepted.
    int32_t checkAndAccept(const QByteArray& code)
    {
        k.setBarCode(QString::fromLatin1(code));
        k.setItemStatus(1);
        // Clears the TLV data so that nothing from an earlier call travels with this check.
        k.setTLVDataHex(QString());
        if (const int32_t r = k.FNCheckItemBarcode(); r != 0)
            return r;
        return k.FNAcceptMakringCode();
    }
    int32_t readCell(int table, int row, int field)
    {
        k.setTableNumber(table);
        k.setRowNumber(row);
        k.setFieldNumber(field);
        return k.ReadTable();
    }
    int32_t writeCell(int table, int row, int field, int32_t value)
    {
        k.setTableNumber(table);
        k.setRowNumber(row);
        k.setFieldNumber(field);
        k.setValueOfFieldInteger(value);
        return k.WriteTable();
    }
};

TEST_F(EmulatorStateFollows, NotificationExchangeFollowsTheStoredNotifications)
{
    ASSERT_EQ(k.FNGetKMServerExchangeStatus(), 0);
    // The emulated register starts with three stored notifications.
    EXPECT_EQ(k.MessageCount(), 3);
    EXPECT_EQ(k.MessageNumber(), 1);
    EXPECT_EQ(k.MessageState(), 2) << "three wait for their tickets";
    EXPECT_NE(k.Date().days, 0) << "the first notification's date";
    // 580 bytes out of 65536 is about 0.89 percent, and rounding up gives 1.
    EXPECT_EQ(k.FreeMemorySize(), 1) << "580 bytes of 64 KiB, rounded up";
    ASSERT_EQ(k.FNGetFreeMemoryResource(), 0);
    EXPECT_EQ(k.FNMarkingFillPercentage(), 1) << "the free-memory answer gives the same figure";

    // Confirm them all: the storage keeps none, and every one has its ticket.
    for (int n = 1; n <= 3; ++n) {
        // The check sum that confirms a notification is read from bytes 2 and 3 of its data, low
        // byte first.
        int32_t crc = 0;
        device([&](emu::EmulatedDevice& d) {
            // Reading front() on every pass works because each confirmation drops the front
            // notification, so notification n is the one at the front.
            const QByteArray& data = emu::markingState(d).notifications.front().data;
            crc = uint8_t(data[2]) | uint8_t(data[3]) << 8;
        });
        k.setNotificationNumber(n);
        k.setCheckSum(crc);
        ASSERT_EQ(k.FNConfirmNotificationRead(), 0);
    }
    ASSERT_EQ(k.FNGetKMServerExchangeStatus(), 0);
    EXPECT_EQ(k.MessageCount(), 0);
    EXPECT_EQ(k.MessageNumber(), 0);
    EXPECT_EQ(k.MessageState(), 0);
    EXPECT_EQ(k.Date().days, 0);
    EXPECT_EQ(k.FreeMemorySize(), 0);
    ASSERT_EQ(k.FNGetFreeMemoryResource(), 0);
    EXPECT_EQ(k.FNMarkingFillPercentage(), 0);
}

TEST_F(EmulatorStateFollows, AnAcceptedCodeIsSoldInAReceiptAndNotified)
{
    ASSERT_EQ(openSession(), 0);
    // The check stores its result, which the next marked item in a receipt uses.
    ASSERT_EQ(checkAndAccept(km88()), 0);
    ASSERT_EQ(k.FNGetMarkingCodeWorkStatus(), 0);
    EXPECT_EQ(k.MCCheckResultSavedCount(), 1);
    EXPECT_EQ(k.MCRealizationCount(), 0);

    ASSERT_EQ(openReceipt(), 0);
    ASSERT_EQ(item(QStringLiteral("Обувь"), rub(100)), 0);
    ASSERT_EQ(k.FNGetMarkingCodeWorkStatus(), 0);
    EXPECT_EQ(k.MCCheckResultSavedCount(), 0) << "the item used the saved result up";
    EXPECT_EQ(k.MCRealizationCount(), 1);
    ASSERT_EQ(item(QStringLiteral("Носки"), rub(10)), 0);
    ASSERT_EQ(k.FNGetMarkingCodeWorkStatus(), 0);
    // The second item finds no saved result left, so the count of marked items stays at one.
    EXPECT_EQ(k.MCRealizationCount(), 1) << "an item without a saved result is not marked";

    ASSERT_EQ(close(rub(110)), 0);
    ASSERT_EQ(k.FNGetMarkingCodeWorkStatus(), 0);
    // Closing the receipt turns its marked item into a notification and clears the count.
    EXPECT_EQ(k.MCRealizationCount(), 0);
    ASSERT_EQ(k.FNGetKMServerExchangeStatus(), 0);
    EXPECT_EQ(k.MessageCount(), 4) << "the receipt's notification joined the three";

    // The block reader serves it after the three, with the code inside and a good check sum.
    ASSERT_EQ(k.FNBeginReadNotifications(), 0);
    QByteArray last;
    int32_t lastNumber = 0;
    // Blocks are read until a call fails. A block with a new notification number restarts the
    // buffer, so at the end 'last' holds only the final notification, assembled from all its
    // blocks.
    while (k.FNReadNotificationBlock() == 0) {
        if (k.NotificationNumber() != lastNumber)
            last.clear();
        lastNumber = k.NotificationNumber();
        last += textToBytes(k.DataBlock());
    }
    EXPECT_EQ(lastNumber, 4);
    EXPECT_TRUE(last.contains(km88()));
    // The CRC computed over the whole notification must match the check sum stored in its bytes 2
    // and 3, low byte first.
    EXPECT_EQ(emu::notificationCrc(last), uint16_t(uint8_t(last[2]) | uint8_t(last[3]) << 8));
}

TEST_F(EmulatorStateFollows, TheServerAnswerFollowsTheCode)
{
    struct Case {
        QByteArray code;
        int serverStatus;
    };
    // A full marking code, a bare product code and unrecognised text each give a different server
    // status.
    const Case cases[] = {
        {km88(), 0x0F},
        {QByteArray("4600000000017"), 0x0C},      // a product code: its status only
        {QByteArray("not a marking code"), 0x00}, // unrecognised: nothing confirmed
    };
    for (const Case& c : cases) {
        k.setBarCode(QString::fromLatin1(c.code));
        k.setItemStatus(1);
        k.setTLVDataHex(QString());
        ASSERT_EQ(k.FNCheckItemBarcode(), 0) << c.code.constData();
        EXPECT_EQ(k.KMServerCheckingStatus(), c.serverStatus) << c.code.constData();
        // Declining after each check leaves no pending code that could affect the next case.
        ASSERT_EQ(k.FNDeclineMarkingCode(), 0);
    }
}

TEST_F(EmulatorStateFollows, ReceiptsAndSessionClosesMoveTheExtendedAndGoodsRegisters)
{
    // Reads one extended register through GetCashRegEx and returns its contents as Currency.
    const auto ex = [this](int number) {
        k.setRegisterNumber(number);
        EXPECT_EQ(k.GetCashRegEx(), 0);
        return k.ContentsOfCashRegister();
    };
    // Reads the session sales of ware 1 from the goods base.
    const auto wareSessionSales = [this] {
        k.setWareCode(1);
        EXPECT_EQ(k.GetWareBaseCashRegs(), 0);
        return k.RegSaleSession();
    };
    EXPECT_EQ(ex(emu::RegistersState::kExSessionTotals), Currency{});
    EXPECT_EQ(wareSessionSales(), Currency{}) << "nothing sold yet";

    // Only the bread receipt counts under ware 1: the ware sales show 45, while the session total
    // is 45 + 5 = 50.
    sell(QStringLiteral("ХЛЕБ ПШЕНИЧНЫЙ"), rub(45));
    sell(QStringLiteral("Другое"), rub(5));
    EXPECT_EQ(ex(emu::RegistersState::kExSessionTotals), rub(50));
    // Receipt counts are kept as Currency, so two receipts read as rub(2).
    EXPECT_EQ(ex(emu::RegistersState::kExSessionCounts[0]), rub(2));
    EXPECT_EQ(wareSessionSales(), rub(45));
    // RegSaleRec is read from the same GetWareBaseCashRegs answer and holds the last receipt's
    // sale of ware 1, which the second receipt did not include.
    EXPECT_EQ(k.RegSaleRec(), Currency{}) << "the last receipt sold none of it";

    // Closing the session with a report zeroes the session totals and ware sales, and adds one to
    // the count of closed sessions.
    ASSERT_EQ(k.PrintReportWithCleaning(), 0);
    EXPECT_EQ(ex(emu::RegistersState::kExSessionTotals), Currency{});
    EXPECT_EQ(ex(emu::RegistersState::kExSessionsClosed), rub(1));
    EXPECT_EQ(wareSessionSales(), Currency{});
}

TEST_F(EmulatorStateFollows, CountersSyncRemakesTheSessionRegistersFromTheStorage)
{
    const auto ex = [this](int number) {
        k.setRegisterNumber(number);
        EXPECT_EQ(k.GetCashRegEx(), 0);
        return k.ContentsOfCashRegister();
    };
    sell(QStringLiteral("Хлеб"), rub(45));
    sell(QStringLiteral("Молоко"), rub(5));
    // The register's counters lost (a memory fault), while the storage keeps its receipts.
    device([](emu::EmulatedDevice& d) { d.state<emu::RegistersState>().cashEx.fill({}); });
    EXPECT_EQ(ex(emu::RegistersState::kExSessionCounts[0]), Currency{});

    // The sync rebuilds the session registers from the receipts in the storage: 45 + 5 = 50 in
    // sales and a count of 2.
    ASSERT_EQ(k.FNCountersSync(), 0);
    EXPECT_EQ(ex(emu::RegistersState::kExSessionTotals), rub(50));
    EXPECT_EQ(ex(emu::RegistersState::kExSessionCounts[0]), rub(2));
    EXPECT_EQ(ex(emu::RegistersState::kExSessionCounts[1]), Currency{}) << "no purchase";

    // With the session closed the storage counts none of its receipts for the next one.
    ASSERT_EQ(k.PrintReportWithCleaning(), 0);
    // A count planted after the session closed must be zeroed by the sync, because no receipt in
    // the storage belongs to an open session.
    device([](emu::EmulatedDevice& d) {
        d.state<emu::RegistersState>().ex(emu::RegistersState::kExSessionCounts[0]) = rub(7);
    });
    ASSERT_EQ(k.FNCountersSync(), 0);
    EXPECT_EQ(ex(emu::RegistersState::kExSessionCounts[0]), Currency{});
}

TEST_F(EmulatorStateFollows, PrintingHeatsThePrinterHeadAndItCoolsWithTime)
{
    const auto temperature = [this] {
        EXPECT_EQ(k.GetShortECRStatus(), 0);
        return k.PrinterHeadTemperature();
    };
    const int rest = temperature();
    for (int i = 0; i < 40; ++i) {
        k.setStringForPrinting(QStringLiteral("строка"));
        ASSERT_EQ(k.PrintString(), 0);
    }
    const int hot = temperature();
    // Forty lines at a quarter of a degree each give 40 × 0.25 = 10.
    EXPECT_EQ(hot, rest + 10) << "a quarter of a degree a line";
    for (int i = 0; i < 1000; ++i) {
        k.setStringForPrinting(QStringLiteral("строка"));
        ASSERT_EQ(k.PrintString(), 0);
    }
    // Heating stops at 40 degrees above rest, which is reached after 160 lines, well short of the
    // 1040 printed.
    EXPECT_EQ(temperature(), rest + 40) << "the head heats no further";

    // Half a minute halves the heat; ten minutes leave the head at rest.
    const auto later = [](int seconds) {
        // Moves the device clock forward instead of waiting, so cooling is tested without real
        // time passing.
        EmulatorControl::withDevice([seconds](emu::EmulatedDevice& d) { d.setNow(d.now().addSecs(seconds)); });
    };
    later(30);
    EXPECT_EQ(temperature(), rest + 20);
    // Six hundred more seconds are twenty halvings of the remaining 20 degrees, which rounds to
    // nothing.
    later(600);
    EXPECT_EQ(temperature(), rest);
}

TEST_F(EmulatorStateFollows, ShortStatusFollowsModeChangesAndTheLastPrint)
{
    ASSERT_EQ(k.GetShortECRStatus(), 0);
    EXPECT_EQ(k.ECRMode(), 4);
    ASSERT_EQ(openSession(), 0);
    ASSERT_EQ(openReceipt(), 0);
    ASSERT_EQ(k.GetShortECRStatus(), 0);
    EXPECT_EQ(k.ECRMode(), 8);
    EXPECT_EQ(k.PreviousECRMode(), 2) << "the open session before the receipt";

    ASSERT_EQ(k.CancelCheck(), 0);
    ASSERT_EQ(k.GetShortECRStatus(), 0);
    // After the cancel, the previous mode is the open receipt's mode 8.
    EXPECT_EQ(k.PreviousECRMode(), 8);

    // With no paper sensed, the print fails. The short status then reports that failure as the
    // last print result until a later print succeeds.
    device([](emu::EmulatedDevice& d) { d.sensors.receiptRibbonPresent = false; });
    k.setStringForPrinting(QStringLiteral("строка"));
    EXPECT_EQ(k.PrintString(), codes::kNoReceiptPaper);
    ASSERT_EQ(k.GetShortECRStatus(), 0);
    EXPECT_EQ(k.LastPrintResult(), codes::kNoReceiptPaper);
    device([](emu::EmulatedDevice& d) { d.sensors.receiptRibbonPresent = true; });
    ASSERT_EQ(k.PrintString(), 0);
    ASSERT_EQ(k.GetShortECRStatus(), 0);
    EXPECT_EQ(k.LastPrintResult(), 0);
}

TEST_F(EmulatorStateFollows, OnlyAFontFileIsLoaded)
{
    QTemporaryDir dir;
    const auto file = [&dir](const QByteArray& data) {
        // Naming each file after a hash of its data gives each case its own file in the temporary
        // folder.
        const QString name = dir.filePath(QStringLiteral("f%1.spf").arg(qHash(data)));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return name;
    };
    ASSERT_EQ(k.ReadFontHash(), 0);
    const QString factory = k.FontHashHex();
    const QByteArray good = emu::fontFileData(8, 14, 256, '\x55');
    // The refused inputs are an empty file, a text file, a foreign binary header, and a valid font
    // file one byte short or one byte long. The size has to match exactly.
    const QByteArray bad[] = {QByteArray(), QByteArray("a text file\r\n"), QByteArray::fromHex("89504E470D0A1A0A"),
                              good.left(good.size() - 1), good + 'x'};
    for (const QByteArray& data : bad) {
        k.setFileName(file(data));
        EXPECT_EQ(k.LoadFont(), codes::kInvalidValue) << data.left(16).toHex().constData();
        ASSERT_EQ(k.ReadFontHash(), 0);
        // A refused load must leave the font unchanged, so the hash still matches the factory
        // value.
        EXPECT_EQ(k.FontHashHex(), factory);
    }
    k.setFileName(file(good));
    EXPECT_EQ(k.LoadFont(), 0);
    ASSERT_EQ(k.ReadFontHash(), 0);
    EXPECT_NE(k.FontHashHex(), factory);
}

TEST_F(EmulatorStateFollows, ConnectWithNewSettingsLinksAnew)
{
    ASSERT_EQ(k.Connect(), 0);
    struct Case {
        int com, baud;
        int32_t code;
    };
    // A port that cannot be opened, a baud setting that finds no device, and a working pair each
    // give their own code.
    const Case cases[] = {{5, 6, codes::kPortUnavailable}, {1, 0, codes::kNoConnection}, {1, 6, 0}};
    for (const Case& c : cases) {
        k.setComNumber(c.com);
        k.setBaudRate(c.baud);
        EXPECT_EQ(k.Connect(), c.code) << c.com << " " << c.baud;
        // Connected follows only the latest attempt, so a failed reconnect drops the earlier link.
        EXPECT_EQ(k.Connected(), c.code == 0);
    }
}

TEST_F(EmulatorStateFollows, PingReachesTheOperatorServerAndLoopbackOnly)
{
    struct Case {
        const char* url;
        int32_t code;
    };
    // A scheme, port and path around a reachable host are ignored. Any host other than loopback or
    // the configured servers is unreachable.
    const Case cases[] = {{"127.0.0.1", 0},
                          {"localhost", 0},
                          {"ofd.test", 0},
                          {"https://ofd.test:7779/path", 0},
                          {"oism.test", 0},
                          {"example.com", codes::kHostUnreachable},
                          {"10.0.0.1", codes::kHostUnreachable}};
    for (const Case& c : cases) {
        k.setURL(QString::fromLatin1(c.url));
        EXPECT_EQ(k.Ping(), c.code) << c.url;
    }
    // Set up for another server, the register reaches that one instead.
    k.setTableNumber(19);
    k.setRowNumber(1);
    k.setFieldNumber(1);
    k.setValueOfFieldString(QStringLiteral("ofd.example.org"));
    ASSERT_EQ(k.WriteTable(), 0);
    k.setURL(QStringLiteral("ofd.example.org"));
    EXPECT_EQ(k.Ping(), 0);
    k.setURL(QStringLiteral("ofd.test"));
    EXPECT_EQ(k.Ping(), codes::kHostUnreachable);
}

TEST_F(EmulatorStateFollows, ServiceSettingsAndCommandsTakeOnlyTheServicePassword)
{
    constexpr int32_t kServicePassword = 0x0D0C0B0A;
    // For each service field, the same write is refused with password 30 and accepted with the
    // service password.
    for (int field : {7, 10, 11, 14, 15}) {
        k.setPassword(30);
        EXPECT_EQ(writeCell(10, 1, field, 1), codes::kWrongPassword) << field;
        k.setPassword(kServicePassword);
        EXPECT_EQ(writeCell(10, 1, field, 1), 0) << field;
    }
    k.setPassword(30);
    EXPECT_EQ(writeCell(10, 1, 32, 1), 0) << "a registration setting takes the administrator's password";

    // The key update carries the service password.
    k.setBinaryConversion(1);
    // The first string's last four bytes are 30 with the low byte first; the second string's are
    // kServicePassword with the low byte first.
    k.setTransferBytes(QStringLiteral("FEE11E000000"));
    EXPECT_EQ(k.ExchangeBytes(), codes::kWrongPassword);
    k.setTransferBytes(QStringLiteral("FEE10A0B0C0D"));
    EXPECT_EQ(k.ExchangeBytes(), 0);
}

TEST_F(EmulatorStateFollows, DhcpObtainsAnAddressAfterItIsSwitchedOnOrTheRegisterRestarts)
{
    const auto dhcpState = [this] {
        EXPECT_EQ(readCell(16, 1, 2), 0);
        return k.ValueOfFieldInteger();
    };
    // Field 3 is set to a static value first, so that obtaining an address is seen when field 3
    // changes to 192.
    ASSERT_EQ(writeCell(16, 1, 3, 10), 0); // a static address first
    ASSERT_EQ(writeCell(16, 1, 1, 0), 0);
    // The first two reads after DHCP is switched on show nothing obtained; the third shows an
    // address obtained.
    EXPECT_EQ(dhcpState(), 0);
    EXPECT_EQ(dhcpState(), 0);
    EXPECT_EQ(dhcpState(), emu::DhcpState::kDhcpObtained);
    ASSERT_EQ(readCell(16, 1, 3), 0);
    EXPECT_EQ(k.ValueOfFieldInteger(), 192) << "the network's address for the register";

    // With no reads left to wait for, a restart obtains the address at once, as long as DHCP stays
    // on.
    device([](emu::EmulatedDevice& d) { d.state<emu::DhcpState>().readsToAddress = 0; });
    ASSERT_EQ(k.RebootKKT(), 0);
    EXPECT_EQ(dhcpState(), emu::DhcpState::kDhcpObtained);

    ASSERT_EQ(writeCell(16, 1, 1, 1), 0);
    ASSERT_EQ(k.RebootKKT(), 0);
    // Field 1 set to 1 switches DHCP off, so after the restart no address is obtained.
    EXPECT_EQ(dhcpState(), 0) << "a static address obtains nothing";
}

class EmulatorRegistration : public EmulatorStateFollows {
protected:
    // Returns the begin command's failure without building the report. Otherwise it fills the INN,
    // registration number, tax type 2 and work mode 0, then builds the report.
    int32_t registration(const QString& inn, const QString& rnm)
    {
        k.setReportTypeInt(0);
        if (const int32_t r = k.FNBeginRegistrationReport(); r != 0)
            return r;
        k.setINN(inn);
        k.setKKTRegistrationNumber(rnm);
        k.setTaxType(2);
        k.setWorkMode(0);
        return k.FNBuildRegistrationReport();
    }
    QString cellText(int field)
    {
        EXPECT_EQ(readCell(18, 1, field), 0);
        return k.ValueOfFieldString();
    }
};

TEST_F(EmulatorRegistration, ARegistrationGoesIntoTheRegistrationTable)
{
    // Life state 1 lets the registration through. With the default state, the next test shows it
    // refused with kFnWrongState.
    device([](emu::EmulatedDevice& d) { d.fsLifeState = 1; });
    ASSERT_EQ(registration(QStringLiteral("7736207543"), QStringLiteral("0000000002003456")), 0);
    EXPECT_EQ(cellText(2), QStringLiteral("7736207543"));
    EXPECT_EQ(cellText(3), QStringLiteral("0000000002003456"));
    ASSERT_EQ(readCell(18, 1, 5), 0);
    // Field 5 of the registration table takes the tax type given to the report.
    EXPECT_EQ(k.ValueOfFieldInteger(), 2);
}

TEST_F(EmulatorRegistration, ARegisteredStorageTakesNoNewRegistration)
{
    EXPECT_EQ(registration(QStringLiteral("7736207543"), QStringLiteral("0000000002003456")), codes::kFnWrongState);
    // The table still holds the profile's INN, so the refused attempt wrote nothing.
    EXPECT_EQ(cellText(2), EmulatorControl::profile().inn) << "nothing registered";
    // Cancels any document the failed attempt may have left begun; the result is not checked.
    k.FNCancelDocument();
}

TEST_F(EmulatorStateFollows, AnItemNameLongerThanTheFiscalDataTakeIsRefused)
{
    ASSERT_EQ(openSession(), 0);
    ASSERT_EQ(openReceipt(), 0);
    // A name is accepted up to 128 characters; 129 and 300 are both refused.
    EXPECT_EQ(item(QString(129, QLatin1Char('A')), rub(1)), codes::kInvalidValue);
    EXPECT_EQ(item(QString(300, QLatin1Char('A')), rub(1)), codes::kInvalidValue);
    EXPECT_EQ(item(QString(128, QLatin1Char('A')), rub(1)), 0);
}

TEST(EmulatorPace, TestsRunWithoutPaceAndTheProgramsAtARegistersPace)
{
    // Tests run with no delays by default, and a scope does not change that.
    EXPECT_EQ(emu::EmulatorProfile::defaults().exchangeMs, 0);
    EXPECT_EQ(emu::EmulatorProfile::defaults().printLinesPerSecond, 0);
    {
        emu::EmulatorScope scope;
        EXPECT_EQ(EmulatorControl::profile().exchangeMs, 0);
        EXPECT_EQ(EmulatorControl::profile().printLinesPerSecond, 0);
    }
    const emu::EmulatorProfile programs = emu::EmulatorProfile::programDefaults();
    EXPECT_EQ(programs.exchangeMs, emu::EmulatorProfile::kProgramExchangeMs);
    EXPECT_EQ(programs.printLinesPerSecond, emu::EmulatorProfile::kProgramPrintLinesPerSecond);
    EXPECT_GT(programs.exchangeMs, 0);
    const emu::EmulatorProfile still =
        emu::EmulatorProfile::fromIniText("[Pace]\nExchangeMs=0\nPrintLinesPerSecond=0\n", programs);
    EXPECT_EQ(still.exchangeMs, 0);
    EXPECT_EQ(still.printLinesPerSecond, 0);
    const emu::EmulatorProfile wrong =
        emu::EmulatorProfile::fromIniText("[Pace]\nExchangeMs=-5\nPrintLinesPerSecond=x\n", programs);
    EXPECT_EQ(wrong.exchangeMs, programs.exchangeMs);
    EXPECT_EQ(wrong.printLinesPerSecond, programs.printLinesPerSecond);
}

TEST_F(EmulatorStateFollows, ADriverSideFailureLeavesNoEarlierBytes)
{
    ASSERT_EQ(k.GetECRStatus(), 0);
    // After a good exchange, both byte fields hold that exchange's bytes.
    ASSERT_FALSE(k.ECRInput().isEmpty());
    ASSERT_FALSE(k.ECROutput().isEmpty());
    k.setFileName(QString());
    // An empty file name fails in the driver before any exchange, yet both byte fields are still
    // cleared.
    EXPECT_EQ(k.ExportTables(), codes::kBadParameter);
    EXPECT_EQ(k.ECRInput(), QString());
    EXPECT_EQ(k.ECROutput(), QString());

    ASSERT_EQ(k.GetECRStatus(), 0);
    k.setFileName(QStringLiteral("/nonexistent/firmware.bin"));
    // A missing firmware file fails the same way and also leaves both byte fields empty.
    EXPECT_EQ(k.UpdateFirmware(), codes::kFileError);
    EXPECT_EQ(k.ECRInput(), QString());
    EXPECT_EQ(k.ECROutput(), QString());
}

} // namespace
