// What the emulated register answers to the driver object's helpers: model parameters, table
// structure and values, raw exchange and wrapped printing.
#include "common/code_pages.h"
#include "driver/kelvane.h"
#include "platform/emulator/emulator_control.h"

#include <gtest/gtest.h>

using kelvane::DriverVariant;
using kelvane::Kelvane;

namespace {

// scope_ is declared before k_, so each test's emulator scope is built before the Kelvane object
// and destroyed after it.
class EmulatedAreas : public ::testing::Test {
protected:
    emu::EmulatorScope scope_;
    Kelvane k_;
};

// Each of these numbers fails with -6, and the description names the number. 71 then reads its
// description with code 0, which shows that the failure comes from the number and not from the
// call.
TEST_F(EmulatedAreas, UnknownModelParametersFailWithADescription)
{
    for (int number : {0, 31, 33, 56, 74, -1}) {
        SCOPED_TRACE(number);
        k_.setModelParamNumber(number);
        // The description is read straight after the failing call, so it belongs to that call's -6
        // and not to an earlier answer.
        EXPECT_EQ(k_.ReadModelParamValue(), -6);
        EXPECT_EQ(k_.ResultCodeDescription(), QStringLiteral("Параметр модели %1 не поддерживается").arg(number));
    }
    k_.setModelParamNumber(71);
    EXPECT_EQ(k_.ReadModelParamDescription(), 0);
    EXPECT_EQ(k_.ModelParamDescription(), QStringLiteral("CapFN"));
}

// The value follows the emulated device as it changes. With fsPresent off, parameter 71 reads
// false. A preset of true is then returned by the very next read, so each ReadModelParamValue asks
// the register again.
TEST_F(EmulatedAreas, ParametersFollowTheRegister)
{
    emu::EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.fsPresent = false; });
    k_.setModelParamNumber(71);
    ASSERT_EQ(k_.ReadModelParamValue(), 0);
    EXPECT_EQ(k_.ModelParamValue(), DriverVariant(false));
    emu::EmulatorControl::presetModelParam(71, true);
    ASSERT_EQ(k_.ReadModelParamValue(), 0);
    EXPECT_EQ(k_.ModelParamValue(), DriverVariant(true));
}

// GetTableStruct on table 18 fills in the table's name and puts its counts into RowNumber (1) and
// FieldNumber (22). GetFieldStruct fills only the field properties.
TEST_F(EmulatedAreas, TableAndFieldStructure)
{
    k_.setTableNumber(18);
    ASSERT_EQ(k_.GetTableStruct(), 0);
    EXPECT_EQ(k_.TableName(), QStringLiteral("Фискальный накопитель"));
    EXPECT_EQ(k_.RowNumber(), 1);
    EXPECT_EQ(k_.FieldNumber(), 22);

    struct Case {
        int table, field;
        const char* name;
        bool text;
        int size, min, max;
    };
    // One text field, one number field with a range, and field 18 of table 18, which is expected
    // to report a maximum of -1 with size 4.
    for (const Case& c : {Case{18, 2, "ИНН", true, 12, 0, 0}, Case{6, 1, "Ставка", false, 2, 0, 9999},
                          Case{18, 18, "Номер ФД регистрации", false, 4, 0, -1}}) {
        SCOPED_TRACE(c.name);
        k_.setTableNumber(c.table);
        k_.setRowNumber(5);
        k_.setFieldNumber(c.field);
        ASSERT_EQ(k_.GetFieldStruct(), 0);
        EXPECT_EQ(k_.FieldName(), QString::fromUtf8(c.name));
        EXPECT_EQ(k_.FieldType(), c.text);
        EXPECT_EQ(k_.FieldSize(), c.size);
        // Minimum and maximum are asserted only for number fields.
        if (!c.text) {
            EXPECT_EQ(k_.MINValueOfField(), c.min);
            EXPECT_EQ(k_.MAXValueOfField(), c.max);
        }
        // Row 5 lies beyond table 18's single row, yet GetFieldStruct accepts it and leaves
        // RowNumber as set.
        EXPECT_EQ(k_.RowNumber(), 5); // left alone
        EXPECT_EQ(k_.FieldNumber(), c.field);
    }

    // An unknown table fails both structure queries with 93. A known table asked for field 3 fails
    // with 114, so the two failures stay apart.
    k_.setTableNumber(99);
    EXPECT_EQ(k_.GetTableStruct(), 93);
    EXPECT_EQ(k_.GetFieldStruct(), 93);
    k_.setTableNumber(6);
    k_.setFieldNumber(3);
    EXPECT_EQ(k_.GetFieldStruct(), 114);
}

TEST_F(EmulatedAreas, TableValuesReadAndWritten)
{
    // A number field reads as text too.
    k_.setTableNumber(6);
    k_.setRowNumber(2);
    k_.setFieldNumber(1);
    ASSERT_EQ(k_.ReadTable(), 0);
    EXPECT_EQ(k_.ValueOfFieldInteger(), 1000);
    EXPECT_EQ(k_.ValueOfFieldString(), QStringLiteral("1000"));
    EXPECT_FALSE(k_.FieldType());
    // 1000 is 0x03E8, so the value goes as the two bytes E8 03. This matches the size of 2 that
    // the structure test gives field 1 of table 6.
    EXPECT_EQ(k_.ECROutput().split(QLatin1Char(' ')).size(), 2 + 3 + 2 + 1); // STX LEN CMD CODE OP E8 03 LRC

    // Text is cut to the field's size in the code page.
    k_.setFieldNumber(2);
    // The 22 characters are cut to 18 ("НДС ДВАДЦАТЬ ПРОЦЕ"), one byte each in the single-byte
    // code page. After the write, the read also reports the field as text.
    k_.setValueOfFieldString(QStringLiteral("НДС ДВАДЦАТЬ ПРОЦЕНТОВ"));
    ASSERT_EQ(k_.WriteTable(), 0);
    ASSERT_EQ(k_.ReadTable(), 0);
    EXPECT_EQ(k_.ValueOfFieldString(), QStringLiteral("НДС ДВАДЦАТЬ ПРОЦЕ"));
    EXPECT_TRUE(k_.FieldType());

    // A cashier's password may read but not write.
    k_.setPassword(1);
    // The cashier's password stays set for the rest of the test. The later reads and
    // GetTableStruct still succeed with it.
    EXPECT_EQ(k_.ReadTable(), 0);
    EXPECT_EQ(k_.WriteTable(), 79);

    // A preset outside the structure makes its cell.
    emu::EmulatorControl::presetTableValue(40, 3, 2, QStringLiteral("x"));
    // After the preset, GetTableStruct reports 3 rows and 2 fields, the preset's own coordinates.
    // That is why row 4 below is outside the table and fails with 114.
    k_.setTableNumber(40);
    k_.setRowNumber(3);
    k_.setFieldNumber(2);
    ASSERT_EQ(k_.ReadTable(), 0);
    EXPECT_EQ(k_.ValueOfFieldString(), QStringLiteral("x"));
    ASSERT_EQ(k_.GetTableStruct(), 0);
    EXPECT_EQ(k_.RowNumber(), 3);
    EXPECT_EQ(k_.FieldNumber(), 2);
    k_.setRowNumber(1); // inside the structure the preset gives: a number field, never written
    k_.setFieldNumber(1);
    ASSERT_EQ(k_.ReadTable(), 0);
    EXPECT_EQ(k_.ValueOfFieldInteger(), 0);
    k_.setRowNumber(4);
    EXPECT_EQ(k_.ReadTable(), 114);
}

// With conversion 1, TransferBytes is hex and may be lowercase without blanks. With 0, each
// character is one byte in the code page, so the one-byte reply is a single NUL character. Every
// failing case leaves TransferBytes empty.
TEST_F(EmulatedAreas, ExchangeBytesConversions)
{
    struct Case {
        const char* what;
        int conversion;
        QString sent;
        int32_t code;
        QString reply;
    };
    const std::vector<Case> cases = {
        {"hex", 1, QStringLiteral("FE E1 0A 0B 0C 0D"), 0, QStringLiteral("00")},
        {"hex without blanks", 1, QStringLiteral("fee10a0b0c0d"), 0, QStringLiteral("00")},
        {"one character per byte", 0, cp1251::toUnicode(QByteArray::fromHex("FEE10A0B0C0D")), 0, QString(QChar(0))},
        {"unknown conversion", 2, QStringLiteral("FE E1 0A 0B 0C 0D"), -6, QString()},
        {"bad hex", 1, QStringLiteral("ZZ"), -6, QString()},
        {"unknown command", 1, QStringLiteral("99 01"), 0x37, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        k_.setBinaryConversion(c.conversion);
        // The previous exchange overwrites TransferBytes with its reply, so each case sets its
        // bytes again before the call.
        k_.setTransferBytes(c.sent);
        EXPECT_EQ(k_.ExchangeBytes(), c.code);
        EXPECT_EQ(k_.TransferBytes(), c.reply);
    }
    // Only the last case's code, 0x37, is described here, because the description follows the
    // latest exchange.
    EXPECT_EQ(k_.ResultCodeDescription(), QStringLiteral("Команда не поддерживается в данной реализации ККТ"));
}

// A long line breaks every 48 characters (100 = 48 + 48 + 4). CR LF, CR and LF each end a line,
// and a trailing break adds no empty line. Empty text still prints one empty line.
TEST_F(EmulatedAreas, PrintStringWithWrapBreaksLinesItself)
{
    struct Case {
        const char* what;
        QString text;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"long line",
         QString(100, QLatin1Char('a')),
         {QString(48, QLatin1Char('a')), QString(48, QLatin1Char('a')), QStringLiteral("aaaa")}},
        {"breaks",
         QStringLiteral("a\r\n\r\nb\rc\n"),
         {QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("c")}},
        {"empty", QString(), {QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The paper is cleared per case, so paperLines holds only that case's output.
        emu::EmulatorControl::clearPaper();
        k_.setStringForPrinting(c.text);
        ASSERT_EQ(k_.PrintStringWithWrap(), 0);
        EXPECT_EQ(emu::EmulatorControl::paperLines(), c.lines);
    }
    k_.setUseReceiptRibbon(false);
    // With the receipt ribbon switched off, the same call fails with 111.
    EXPECT_EQ(k_.PrintStringWithWrap(), 111);
}

} // namespace
