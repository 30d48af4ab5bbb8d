// The tables file: an export that cannot be written whole leaves the old file, and the import
// reads record by record, refusing any value with something after its number.
#include "driver/kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::Kelvane;

namespace {

constexpr int kSysAdmin = 30;

class TablesFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test runs with this password set on the component before any table call.
        k.setPassword(kSysAdmin);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static void writeFile(const QString& name, const QByteArray& data)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
    }
    static QByteArray readFile(const QString& name)
    {
        QFile f(name);
        // A missing file reads as "<missing>", which differs from any content a test expects,
        // empty included.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    int32_t import(const QByteArray& data)
    {
        // Import always goes through the one file in.csv in the temporary folder, overwritten at
        // each call.
        writeFile(path("in.csv"), data);
        k.setFileName(path("in.csv"));
        return k.ImportTables();
    }
    QString cell(int table, int row, int field)
    {
        k.setTableNumber(table);
        k.setRowNumber(row);
        k.setFieldNumber(field);
        // A failed read is reported, and the value property is returned all the same.
        EXPECT_EQ(k.ReadTable(), 0);
        return k.ValueOfFieldString();
    }

    emu::EmulatorScope scope;
    QTemporaryDir dir;
    Kelvane k;
};

TEST_F(TablesFile, AnExportThatCannotBeWrittenWholeLeavesTheOldFile)
{
    const QString name = path("tables.csv");
    writeFile(name, "old tables");
    k.setFileName(name);
    {
        // While the limit holds, no file may grow past 1024 bytes; the full export is larger
        // (checked below), so its write fails partway.
        const ScopedFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(k.ExportTables(), emu::codes::kFileError);
    }
    const QString description = k.ResultCodeDescription();
    // The message names the file with native separators and gives the system's reason.
    EXPECT_EQ(description,
              QStringLiteral("Не удалось создать файл \"%1\": Файл слишком велик").arg(QDir::toNativeSeparators(name)));
    EXPECT_EQ(readFile(name), QByteArray("old tables"));
    // Counting hidden files too, the folder holds only tables.csv, so no partial or temporary file
    // is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tables.csv")});

    // Once the limit is lifted at the end of the scope, the same export succeeds and replaces the
    // old text.
    ASSERT_EQ(k.ExportTables(), 0);
    const QByteArray whole = readFile(name);
    EXPECT_GT(whole.size(), 1024);
    EXPECT_TRUE(whole.startsWith("table;row;field;value\r\n"));
    EXPECT_TRUE(whole.endsWith("\r\n"));
}

TEST_F(TablesFile, AValueOrAnAddressWithAnythingAfterItsNumberIsRefusedWithItsLine)
{
    const QByteArray header = "table;row;field;value\r\n";
    struct Case {
        const char* name;
        QByteArray record;
    };
    const Case cases[] = {
        {"NUL and junk after the value", QByteArray("1;1;4;1\0junk", 12)},
        {"NUL at the value's end", QByteArray("1;1;4;1\0", 8)},
        {"letters after the value", "1;1;4;1x"},
        {"a second number", "1;1;4;1 2"},
        {"NUL after the table number", QByteArray("1\0x;1;4;1", 9)},
        {"letters after the row", "1;1a;4;1"},
        {"a fraction", "1;1;4;1.0"},
        {"no digits", "1;1;4;+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(import(header + "1;1;4;2\r\n" + c.record + "\r\n"), 0);
        EXPECT_TRUE(k.ResultCodeDescription().contains(QStringLiteral("строка 3")))
            << k.ResultCodeDescription().toStdString();
        // The good record would set 2; the cell still holding 1 shows that a refused file writes
        // none of its records.
        EXPECT_EQ(cell(1, 1, 4), QStringLiteral("1")); // nothing written
    }
    // Blanks around a number stay allowed; a sign too.
    ASSERT_EQ(import(header + " 1 ;+1; 4 ; 2 \r\n"), 0) << k.ResultCodeDescription().toStdString();
    EXPECT_EQ(cell(1, 1, 4), QStringLiteral("2"));
}

// A file of many short records: every one is read and the last value of a cell wins; the line
// numbers of a later bad record still count every line, those inside quotes too.
TEST_F(TablesFile, ManyShortRecordsAndLineNumbersAcrossQuotedBreaks)
{
    QByteArray data = "table;row;field;value\n";
    for (int i = 0; i < 200000; ++i)
        data += i % 2 ? "1;1;4;2\n" : "1;1;4;1\n";
    ASSERT_EQ(import(data), 0) << k.ResultCodeDescription().toStdString();
    EXPECT_EQ(cell(1, 1, 4), QStringLiteral("2"));

    ASSERT_NE(import("table;row;field;value\r\n4;1;1;\"A\r\nB\r\nC\"\r\n\r\n1;1;4;x\r\n"), 0);
    EXPECT_TRUE(k.ResultCodeDescription().contains(QStringLiteral("строка 6")))
        << k.ResultCodeDescription().toStdString();
    ASSERT_NE(import("table;row;field;value\r\n4;1;1;\"A\r\nB\r\n"), 0);
    EXPECT_TRUE(k.ResultCodeDescription().contains(QStringLiteral("строка 2")))
        << k.ResultCodeDescription().toStdString();
}

} // namespace
