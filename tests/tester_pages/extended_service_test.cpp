// The extended service groundwork: the service password as a setting, table writes under it with
// the driver's password put back, the print-form presets stopping at a failure, the raw service
// commands as sent, the board's firmware version and the OSU support texts.
#include "tester/pages/service/extended_service.h"

#include "common/errors.h"
#include "platform/emulator/area_raw_commands.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/settings_persistence.h"
#include "tests/tester_pages/service_groundwork_support.h"

#include <QTemporaryDir>

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using namespace fmuExtendedService;

namespace {

class ExtendedServiceTest : public EmulatedDriverTest {
protected:
    // dir_ is declared before params_, and params_'s initializer needs dir_'s path, so this order
    // must hold. In reverse order, params_ is also destroyed before the directory is removed.
    QTemporaryDir dir_;
    settings::ScopedParamsFile params_{dir_.filePath(QStringLiteral("params.ini"))};

    // The raw text is written as it is, so each case can test how ServicePassword() parses it.
    void storePassword(const QString& value)
    {
        auto reg = settings::openParams(settings::OpenMode::Save);
        ASSERT_TRUE(reg);
        reg->setValue(QLatin1String(kServicePasswordKey), value);
    }

    // The value is read back through the driver from row 1, the row every write here uses. A
    // failed ReadTable is reported, but the test goes on with whatever value the driver holds.
    int32_t tableValue(int table, int field)
    {
        d_.setTableNumber(table);
        d_.setRowNumber(1);
        d_.setFieldNumber(field);
        EXPECT_EQ(d_.ReadTable(), 0);
        return d_.ValueOfFieldInteger();
    }
};

TEST_F(ExtendedServiceTest, TheServicePasswordIsASettingWithTheBuiltInDefault)
{
    EXPECT_EQ(ServicePassword(), QByteArray::fromHex("0A0B0C0D"));
    EXPECT_EQ(ServicePasswordValue(), 0x0D0C0B0A);
    EXPECT_EQ(SetLastFDDateCommand(), QByteArray::fromHex("FEE20A0B0C0D"));
    // Cases: spaced hex, unspaced lower-case hex, only two bytes, and non-hex text. The last two
    // fall back to the default bytes 0A 0B 0C 0D.
    for (const auto& [value, bytes] :
         {std::pair<QString, QByteArray>{"01 02 03 04", QByteArray::fromHex("01020304")},
          std::pair<QString, QByteArray>{"a1b2c3d4", QByteArray::fromHex("A1B2C3D4")},
          std::pair<QString, QByteArray>{"01 02", QByteArray::fromHex("0A0B0C0D")},
          std::pair<QString, QByteArray>{"zz zz zz zz", QByteArray::fromHex("0A0B0C0D")}}) {
        SCOPED_TRACE(value.toStdString());
        storePassword(value);
        EXPECT_EQ(ServicePassword(), bytes);
    }
    storePassword("01 02 03 04");
    // The four bytes are read low byte first, so 01 02 03 04 gives 0x04030201, just as 0A 0B 0C 0D
    // gives 0x0D0C0B0A.
    EXPECT_EQ(ServicePasswordValue(), 0x04030201);
}

TEST_F(ExtendedServiceTest, AServiceWriteGoesUnderTheServicePasswordAndPutsTheDriversBack)
{
    EmulatorControl::clearJournal();
    // Table 10, field 7, value 1: one field query with no password, then one write under the
    // service password.
    SetServiceTableValue(d_, 10, 7, 1);
    auto journal = EmulatorControl::journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].method, Method::GetFieldStruct);
    EXPECT_EQ(journal[0].written(Prop::TableNumber), DriverVariant(int32_t(10)));
    EXPECT_EQ(journal[0].written(Prop::RowNumber), DriverVariant(int32_t(1)));
    EXPECT_EQ(journal[0].written(Prop::FieldNumber), DriverVariant(int32_t(7)));
    EXPECT_EQ(journal[0].written(Prop::ValueOfFieldInteger), DriverVariant(int32_t(1)));
    EXPECT_FALSE(journal[0].written(Prop::Password).has_value());
    EXPECT_EQ(journal[1].method, Method::WriteTable);
    EXPECT_EQ(journal[1].written(Prop::Password), DriverVariant(int32_t(0x0D0C0B0A)));
    EXPECT_EQ(journal[1].result, 0);
    // After the write the driver again holds its own password, 30, and not the service value.
    EXPECT_EQ(d_.Password(), 30);
    EXPECT_EQ(tableValue(10, 7), 1);

    // After a failed GetFieldStruct or WriteTable the password is back as well.
    for (Method failing : {Method::GetFieldStruct, Method::WriteTable}) {
        SCOPED_TRACE(kelvane::info(failing).name);
        // The password is set to 29 before each forced failure, so putting it back is told apart
        // from just keeping 30.
        d_.setPassword(29);
        // A register code forced on one of the two calls makes SetServiceTableValue throw
        // SilentAbort. The password must still come back.
        EmulatorControl::forceResult(failing, emu::codes::kNotInThisMode);
        EXPECT_THROW(SetServiceTableValue(d_, 10, 10, 2), SilentAbort);
        EXPECT_EQ(d_.Password(), 29);
    }
}

TEST_F(ExtendedServiceTest, PresetsWriteTheirTablesAndStopAtTheFirstFailure)
{
    ASSERT_EQ(ClassicPrintForm().size(), 28u);
    ASSERT_EQ(CompactPrintForm().size(), 28u);

    WriteTableValues(d_, CompactPrintForm());
    for (const TableWrite& w : CompactPrintForm())
        EXPECT_EQ(tableValue(w.table, w.field), w.value) << w.table << "/" << w.field;
    // These two fields take values of the compact form's own: 4 and 5.
    EXPECT_EQ(tableValue(8, 18), 4);
    EXPECT_EQ(tableValue(8, 24), 5);

    WriteTableValues(d_, ClassicPrintForm());
    // The classic form overwrites the compact values, for example table 1, field 16 goes from 3
    // back to 1.
    EXPECT_EQ(tableValue(1, 16), 1);
    EXPECT_EQ(tableValue(17, 18), 0);
    EXPECT_EQ(tableValue(8, 2), 1);

    // The compact form failing at table 8 field 5: tables 1 and 17 and fields 1-4 of table 8 changed.
    EmulatorControl::script(Method::GetFieldStruct, [](emu::CallContext& ctx) {
        // Only the query for table 8, field 5 answers 93. Every other call runs as the emulator
        // normally would.
        return ctx.getInt(Prop::TableNumber) == 8 && ctx.getInt(Prop::FieldNumber) == 5 ? 93 : ctx.runDefault();
    });
    EXPECT_THROW(WriteTableValues(d_, CompactPrintForm()), SilentAbort);
    EmulatorControl::clearScript(Method::GetFieldStruct);
    // The entries before the failure carry the compact values.
    EXPECT_EQ(tableValue(1, 16), 3);
    EXPECT_EQ(tableValue(1, 29), 2);
    EXPECT_EQ(tableValue(17, 56), 6);
    EXPECT_EQ(tableValue(8, 4), 5);
    // Field 5 and the fields after it keep what the classic form left: field 18 reads 2 here,
    // where the compact form would have made it 4.
    EXPECT_EQ(tableValue(8, 5), 1) << "not written";
    EXPECT_EQ(tableValue(8, 18), 2);
}

TEST_F(ExtendedServiceTest, EachRawCommandSendsItsSixBytes)
{
    struct Case {
        QByteArray bytes;
        QString sent;
    };
    const Case cases[] = {
        {DFUCommand(), "FE ED 00 00 00 00"},
        {FormatSDCommand(), "FE 04 00 00 00 00"},
        {Ethernet100MbitCommand(true), "FE 0E 01 01 00 00"},
        {Ethernet100MbitCommand(false), "FE 0E 01 00 00 00"},
        {FirmwareVersionCommand(), "FE EB 00 00 00 00"},
        {SetLastFDDateCommand(), "FE E2 0A 0B 0C 0D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        EmulatorControl::clearJournal();
        SendServiceCommand(d_, c.bytes);
        const auto journal = EmulatorControl::journal();
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].written(Prop::BinaryConversion), DriverVariant(int32_t(1)));
        EXPECT_EQ(journal[0].written(Prop::TransferBytes), DriverVariant(c.sent));
        EXPECT_EQ(journal[0].result, 0);
    }
    // A register code on ExchangeBytes makes SendServiceCommand throw instead of returning.
    EmulatorControl::forceResult(Method::ExchangeBytes, emu::codes::kNotInThisMode);
    EXPECT_THROW(SendServiceCommand(d_, DFUCommand()), SilentAbort);
}

TEST_F(ExtendedServiceTest, FirmwareVersionAndOSUSupportTexts)
{
    // Two header bytes. The version text, if any, follows them.
    const QByteArray head = QByteArray::fromHex("0100");
    // Spaces around the text are trimmed, and trailing NUL bytes are dropped, as in UM followed by
    // two zeros.
    EXPECT_EQ(FirmwareVersionText(head + " 3.1.20 "), QStringLiteral("3.1.20"));
    EXPECT_EQ(FirmwareVersionText(head + QByteArray("UM\0\0", 4)), QStringLiteral("UM"));
    // The header alone, one byte of it, or nothing at all gives an empty version, not an error.
    EXPECT_EQ(FirmwareVersionText(head), QString());
    EXPECT_EQ(FirmwareVersionText(head.left(1)), QString());
    EXPECT_EQ(FirmwareVersionText(QByteArray()), QString());
    EXPECT_EQ(ReadFirmwareVersion(d_), QStringLiteral("3.1.20"));
    EmulatorControl::withDevice(
        [](emu::EmulatedDevice& d) { d.state<emu::RawCommandsState>().boardFirmwareAnswer.clear(); });
    // With an empty board answer the emulator refuses the command, and ReadFirmwareVersion throws
    // SilentAbort.
    EXPECT_THROW(ReadFirmwareVersion(d_), SilentAbort) << "no board: the register does not know the command";

    EXPECT_EQ(OsuSupportValueToString(0), QStringLiteral("0x00, ФН поддерживает ОСУ, режим ОСУ не активен"));
    EXPECT_EQ(OsuSupportValueToString(1), QStringLiteral("0x01, ФН поддерживает ОСУ и ОСУ активна"));
    EXPECT_EQ(OsuSupportValueToString(255), QStringLiteral("0xFF, ФН не поддерживает ОСУ"));
    EXPECT_EQ(OsuSupportValueToString(7), QStringLiteral("7, Неизвестное значение"));
    EXPECT_EQ(ReadOSUSupport(d_), OsuSupportValueToString(0));
    EmulatorControl::forceResult(Method::FNGetOSUSupportStatus, emu::codes::kNotInThisMode);
    // A failed status read gives an empty text, where a failed version read throws.
    EXPECT_EQ(ReadOSUSupport(d_), QString());
}

} // namespace
