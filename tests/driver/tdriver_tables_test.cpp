// Device tables through the driver object: the logical tables 18 and 19, defaults, text in the
// ANSI code page, and failures that end the caller.
#include "tdriver_fixture.h"

#include "common/code_pages.h"
#include "common/errors.h"

using kelvane::Method;
using kelvane::Prop;

namespace {

using DriverTables = TDriverFixture;

// For each logical table the test presets its model parameter to the real table number and a
// distinct value in that real table, then clears the emulator journal and the recording so only
// this read is compared. With 18, parameter 72 gives 24, and row 1 field 5 of table 24 holds 95.
TEST_F(DriverTables, ReadTableIntOfTheLogicalTablesGoesThroughTheirModelParameter)
{
    struct Case {
        int logical, param, real;
    };
    for (const Case& c : {Case{18, 72, 24}, Case{19, 73, 25}}) {
        SCOPED_TRACE(c.logical);
        emu::EmulatorControl::presetModelParam(c.param, int32_t(c.real));
        emu::EmulatorControl::presetTableValue(c.real, 1, 5, int32_t(77 + c.logical));
        emu::EmulatorControl::clearJournal();
        recording().clear();

        EXPECT_EQ(drv().ReadTableInt(c.logical, 1, 5), 77 + c.logical);

        // The row number is written before the parameter lookup, and the table number only after
        // ReadModelParamValue has returned the real table.
        EXPECT_EQ(
            writesAndCalls(),
            (QStringList{QStringLiteral("set RowNumber = 1"), QStringLiteral("set ModelParamNumber = %1").arg(c.param),
                         QStringLiteral("call ReadModelParamValue"), QStringLiteral("set TableNumber = %1").arg(c.real),
                         QStringLiteral("set FieldNumber = 5"), QStringLiteral("call ReadTable")}));
    }
}

// Tables other than 18 and 19 pass CorrectTableNumber unchanged. No model parameter is read,
// either for the correction or during a plain read of table 6.
TEST_F(DriverTables, OtherTablesAreNotCorrected)
{
    EXPECT_EQ(drv().CorrectTableNumber(17), 17);
    EXPECT_EQ(drv().CorrectTableNumber(1), 1);
    EXPECT_TRUE(callsOf(Method::ReadModelParamValue).empty());
    EXPECT_EQ(drv().ReadTableInt(6, 2, 1), 1000);
    EXPECT_TRUE(callsOf(Method::ReadModelParamValue).empty());
}

// Writing uses the logical number as given. Although parameter 72 would map 18 to 24, WriteTable
// receives table 18 and no parameter is read.
TEST_F(DriverTables, WriteTableIntWritesTable18ItselfAndReadsBack)
{
    emu::EmulatorControl::presetModelParam(72, int32_t(24));
    drv().WriteTableInt(18, 1, 5, 4);
    const auto writes = callsOf(Method::WriteTable);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writtenInt(writes[0], Prop::TableNumber), 18);
    EXPECT_EQ(writtenInt(writes[0], Prop::RowNumber), 1);
    EXPECT_EQ(writtenInt(writes[0], Prop::FieldNumber), 5);
    EXPECT_EQ(writtenInt(writes[0], Prop::ValueOfFieldInteger), 4);
    EXPECT_TRUE(callsOf(Method::ReadModelParamValue).empty());

    // Table 18 itself holds the value; ReadTableDef does not correct the number either.
    EXPECT_EQ(drv().ReadTableDef(18, 1, 5, -1), 4);
}

// The unsigned maximum 4294967295 reaches the field bit for bit. Read back as a signed 32-bit int
// it is -1, while ValueOfFieldString still shows the unsigned text.
TEST_F(DriverTables, WriteTableIntPassesTheFullUnsignedRange)
{
    drv().WriteTableInt(18, 1, 18, 4294967295u);
    EXPECT_EQ(drv().ReadTableInt(18, 1, 18), -1);
    EXPECT_EQ(drv().ValueOfFieldString(), QStringLiteral("4294967295"));
}

// ReadTableDef absorbs each failure: it returns the given default, leaves a nonzero ResultCode for
// the caller to inspect, and throws nothing.
TEST_F(DriverTables, ReadTableDefReturnsTheDefaultWithoutEndingTheCaller)
{
    struct Case {
        const char* what;
        int table, row, field;
    };
    for (const Case& c :
         {Case{"no such table", 99, 1, 1}, Case{"no such row", 6, 7, 1}, Case{"no such field", 6, 1, 3}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(drv().ReadTableDef(c.table, c.row, c.field, -5), -5);
        EXPECT_NE(drv().ResultCode(), 0);
    }
    // With a valid cell the default is ignored and the stored 2000 is returned.
    EXPECT_EQ(drv().ReadTableDef(6, 1, 1, -5), 2000);
}

// Register failures in ReadTableInt, ReadTableStr and WriteTableInt throw SilentAbort, and
// ResultCode keeps the register's code, here 93 for the missing table.
TEST_F(DriverTables, FailuresEndTheCallerSilently)
{
    EXPECT_THROW(drv().ReadTableInt(99, 1, 1), SilentAbort);
    EXPECT_EQ(drv().ResultCode(), 93);
    EXPECT_THROW(drv().ReadTableStr(18, 2, 1), SilentAbort);
    EXPECT_THROW(drv().WriteTableInt(6, 1, 1, 10000), SilentAbort); // above the field's range
    drv().setPassword(1);                                           // a cashier may not write tables
    EXPECT_THROW(drv().WriteTableInt(6, 1, 1, 1800), SilentAbort);
    // Password 30 restores table access, as the following read of 2000 shows.
    drv().setPassword(30);
    EXPECT_EQ(drv().ReadTableInt(6, 1, 1), 2000);
    // A logical table whose parameter the model lacks.
    emu::EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.modelParams[73] = QStringLiteral("n/a"); });
    // Unlike the register failures above, a parameter that cannot serve as a table number gives
    // UserError, not SilentAbort.
    EXPECT_THROW(drv().ReadTableInt(19, 1, 1), UserError);
}

TEST_F(DriverTables, ReadTableStrGivesAnsiBytes)
{
    EXPECT_EQ(drv().ReadTableStr(18, 1, 1), QByteArray("0012345678901234"));
    // The same read is checked against the code page conversion and against literal bytes, so
    // ReadTableStr returns single-byte code page text rather than UTF-8.
    EXPECT_EQ(drv().ReadTableStr(5, 1, 1), cp1251::fromUnicode(QStringLiteral("НАЛИЧНЫМИ")));
    EXPECT_EQ(drv().ReadTableStr(5, 1, 1), QByteArray("\xCD\xC0\xCB\xC8\xD7\xCD\xDB\xCC\xC8"));
    // A character the code page lacks becomes "?".
    emu::EmulatorControl::presetTableValue(7, 1, 1, QStringLiteral("A\u263AB"));
    EXPECT_EQ(drv().ReadTableStr(7, 1, 1), QByteArray("A?B"));
}

} // namespace
