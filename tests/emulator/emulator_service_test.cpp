// The register's clock (date set and confirmed, time), the administrator's cancellation of a
// receipt, and the tables of the two table layouts.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <QDateTime>

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::Kelvane;
using kelvane::OleDateTime;
namespace codes = emu::codes;

namespace {

class EmulatorService : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    QDateTime deviceNow()
    {
        EXPECT_EQ(k.GetECRStatus(), 0);
        return QDateTime(k.Date().date(), k.Time().time());
    }
};

TEST_F(EmulatorService, DateIsSetThenConfirmedWithTheSameDate)
{
    const QDate target = QDate::currentDate().addDays(-3);
    k.setDate(OleDateTime::fromDate(target));
    EXPECT_EQ(k.ConfirmDate(), codes::kNotInThisMode) << "nothing set yet";

    ASSERT_EQ(k.SetDate(), 0);
    ASSERT_EQ(k.GetECRStatus(), 0);
    EXPECT_EQ(k.ECRMode(), 6) << "waiting for the confirmation";
    EXPECT_NE(deviceNow().date(), target) << "not before it is confirmed";
    EXPECT_EQ(k.SetTime(), codes::kNotInThisMode);

    k.setDate(OleDateTime::fromDate(target.addDays(1)));
    EXPECT_EQ(k.ConfirmDate(), codes::kInvalidValue) << "another date";
    k.setDate(OleDateTime::fromDate(target));
    ASSERT_EQ(k.ConfirmDate(), 0);
    EXPECT_EQ(deviceNow().date(), target);
    ASSERT_EQ(k.GetECRStatus(), 0);
    EXPECT_EQ(k.ECRMode(), 4);
    EXPECT_EQ(k.ConfirmDate(), codes::kNotInThisMode) << "confirmed once";

    k.setDate(OleDateTime::fromDate(QDate(1999, 12, 31)));
    EXPECT_EQ(k.SetDate(), codes::kInvalidValue) << "two-digit years only";
}

TEST_F(EmulatorService, TimeMovesTheClockAtOnce)
{
    const QTime target = QTime::currentTime().addSecs(-3600);
    k.setTime(OleDateTime::fromTime(target));
    ASSERT_EQ(k.SetTime(), 0);
    EXPECT_LE(qAbs(deviceNow().time().secsTo(target)), 2);
}

TEST_F(EmulatorService, AdministratorCancelsTheOpenReceipt)
{
    EXPECT_EQ(k.SysAdminCancelCheck(), codes::kNotInThisMode) << "no receipt open";
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        d.sessionOpen = true;
        d.documentOpen = true;
        d.operationsInDocument = 2;
    });
    k.setPassword(1); // a cashier: the command carries the administrator's password anyway
    k.setSysAdminPassword(29);
    EXPECT_EQ(k.SysAdminCancelCheck(), codes::kWrongPassword);
    k.setSysAdminPassword(30);
    ASSERT_EQ(k.SysAdminCancelCheck(), 0);
    EXPECT_EQ(k.OperatorNumber(), 30);
    ASSERT_EQ(k.GetECRStatus(), 0);
    EXPECT_EQ(k.ECRMode(), 2) << "the session stays open";
    EXPECT_EQ(EmulatorControl::paperLines().last(), QStringLiteral("ЧЕК АННУЛИРОВАН"));
}

// Reads a cell: the result code and whether the field is text.
struct CellRead {
    int32_t code;
    bool text;
};

CellRead readCell(Kelvane& k, int table, int field)
{
    k.setTableNumber(table);
    k.setRowNumber(1);
    k.setFieldNumber(field);
    const int32_t code = k.ReadTable();
    return {code, code == 0 && k.FieldType()};
}

TEST_F(EmulatorService, TablesFollowTheLayoutOfParameter28)
{
    struct Case {
        int table, field;
        int32_t oldCode;
        bool oldText;
        int32_t newCode;
        bool newText;
    };
    const Case cases[] = {
        {10, 4, 0, false, 0, false}, // FFD version (read on the new layout)
        {10, 29, 0, false, 0, false},
        // Extended work modes: the new layout's; a reserve table of one field on the old one.
        {13, 21, 114, false, 0, false},
        {13, 22, 114, false, 0, false},
        {16, 1, 0, false, 0, true}, // wired network flag / the automatic device's number
        // The settings table with the FFD version and time zone on both layouts.
        {17, 17, 0, false, 0, false},
        {17, 66, 0, false, 0, false},
        {17, 1, 0, false, 0, false},
        {18, 22, 0, false, 0, false}, // re-registration reasons
        {24, 1, 0, true, 93, false},  // the automatic device's number on the old layout
    };
    for (const bool newLayout : {false, true}) {
        EmulatorControl::presetModelParam(28, newLayout);
        k.setModelParamNumber(75);
        ASSERT_EQ(k.ReadModelParamValue(), 0);
        EXPECT_EQ(k.ModelParamValue(), kelvane::DriverVariant(int32_t(newLayout ? 16 : 24)));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (newLayout ? "new " : "old ") << c.table << "/" << c.field);
            const CellRead r = readCell(k, c.table, c.field);
            EXPECT_EQ(r.code, newLayout ? c.newCode : c.oldCode);
            EXPECT_EQ(r.text, newLayout ? c.newText : c.oldText);
        }
    }
}

// A walk from table 1 up to the first table the register lacks (93) meets every table of the
// layout: the gaps between them are reserve tables of one row and one field, and the numbers the
// pages read keep their tables.
TEST_F(EmulatorService, TableWalkMeetsEveryTableOfTheLayout)
{
    struct Layout {
        bool newLayout;
        int last;
        std::vector<int> reserves;
    };
    const Layout layouts[] = {
        {false, 24, {3, 9, 11, 12, 13, 14, 15, 23}},
        {true, 22, {3, 9, 11, 12, 14, 15}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.newLayout ? "new layout" : "old layout");
        EmulatorControl::presetModelParam(28, l.newLayout);
        int n = 1;
        std::vector<int> reserves;
        for (;; ++n) {
            k.setTableNumber(n);
            if (k.GetTableStruct() != 0)
                break;
            if (k.TableName() == QStringLiteral("Резерв")) {
                reserves.push_back(n);
                EXPECT_EQ(k.RowNumber(), 1);
                EXPECT_EQ(k.FieldNumber(), 1);
                EXPECT_EQ(readCell(k, n, 1).code, 0);
                EXPECT_EQ(k.FieldName(), QStringLiteral("Резерв"));
            }
        }
        EXPECT_EQ(k.ResultCode(), 93);
        EXPECT_EQ(n, l.last + 1);
        EXPECT_EQ(reserves, l.reserves);
    }
    // A number only presets define keeps the presets' shape, not a reserve's.
    EmulatorControl::presetModelParam(28, false);
    EmulatorControl::presetTableValue(14, 2, 12, QStringLiteral("7709364346"));
    k.setTableNumber(14);
    ASSERT_EQ(k.GetTableStruct(), 0);
    EXPECT_EQ(k.RowNumber(), 2);
    EXPECT_EQ(k.FieldNumber(), 12);
}

TEST_F(EmulatorService, DefaultRegisterReadsFfd105AndTakesTheRegistrationWrites)
{
    EXPECT_EQ(readCell(k, 17, 17).code, 0);
    EXPECT_EQ(k.ValueOfFieldInteger(), 2);
    // Out of range for the FFD version.
    k.setValueOfFieldInteger(9);
    EXPECT_EQ(k.WriteTable(), codes::kInvalidValue);
    k.setTableNumber(24);
    k.setFieldNumber(1);
    k.setValueOfFieldString(QStringLiteral("A-17"));
    ASSERT_EQ(k.WriteTable(), 0);
    ASSERT_EQ(k.ReadTable(), 0);
    EXPECT_EQ(k.ValueOfFieldString(), QStringLiteral("A-17"));
}

} // namespace
