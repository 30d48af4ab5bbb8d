// X5 mode's files: the registration parameter file read as a table of well-formed and malformed
// texts, the three reports against golden files, and the proposed file names.
#include "wizard_test_support.h"

#include "common/code_pages.h"
#include "common/errors.h"
#include "tests/support/test_data.h"
#include "wizard/x5_files.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace wizard;

namespace {

// A complete parameter file: every attribute once, in the file's own order.
QStringList wellFormedLines()
{
    return {
        QStringLiteral("наименование пользователя: ООО \"Ромашка\"  "),
        QStringLiteral("Адрес: г. Москва, ул. Ёлочная, 1"),
        QStringLiteral("ИНН пользователя: 7707083893"),
        QStringLiteral("рег. номер ККТ: 0000000001012345"),
        QStringLiteral("системы налогообложения: 2"),
        QStringLiteral("Признак банковского агента: 1"),
        QStringLiteral("Признак банковского субагента: 0"),
        QStringLiteral("признак платежного агента: 1"),
        QStringLiteral("Признак платежного субагента: 0"),
        QStringLiteral("автономный режим: 1"),
        QStringLiteral("признак АС БСО: 1"),
        QStringLiteral("признак шифрования: 0"),
        QStringLiteral("автоматический режим: 0"),
        QStringLiteral("признак услуги: 1"),
        QStringLiteral("признак расчетов в интернете: 0"),
        QStringLiteral("признак лотереи: 1"),
        QStringLiteral("признак развозной торговли: 0"),
        QStringLiteral("признак продажи подакцизных товаров: 1"),
        QStringLiteral("признак проведения игр: 0"),
        QStringLiteral("признак платежный терминал: 1"),
        QStringLiteral("признак установки принтера в автомате: 1"),
        QStringLiteral("место расчетов: Магазин"),
        QStringLiteral("наименование ОФД: ООО \"ОФД\""),
        QStringLiteral("ИНН ОФД: 7709364346"),
        QStringLiteral("Сервер ОФД: ofd.example"),
        QStringLiteral("Порт: 7777"),
    };
}

// Joins the lines with CR LF and ends the last one with CR LF too, so {"a","b"} gives "a\r\nb\r\n"
// and an empty list gives a lone "\r\n".
QString text(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

// Works on its own copy of the list. Every line that begins with the prefix (case-sensitive)
// becomes the new line, and a prefix that matches nothing returns the list unchanged. Prefixes
// such as "Порт:" are long enough to hit one line only.
QStringList replaced(QStringList lines, const QString& prefix, const QString& line)
{
    for (QString& l : lines)
        if (l.startsWith(prefix))
            l = line;
    return lines;
}

// Drops every line that begins with the prefix, so the attribute is absent from the file rather
// than empty.
QStringList without(QStringList lines, const QString& prefix)
{
    lines.removeIf([&](const QString& l) { return l.startsWith(prefix); });
    return lines;
}

TEST(X5ParamFile, WellFormedFileFillsTheRecord)
{
    TRegParams p;
    ReadRegParamsText(p, text(wellFormedLines()));
    EXPECT_EQ(p.User, QStringLiteral("ООО \"Ромашка\"  ")) << "trailing blanks stay in texts";
    EXPECT_EQ(p.Address, QStringLiteral("г. Москва, ул. Ёлочная, 1"));
    EXPECT_EQ(p.INN, QStringLiteral("7707083893"));
    EXPECT_EQ(p.RNM, QStringLiteral("0000000001012345"));
    // Tax system 2 from the file becomes a bit mask, 1 shifted left by 2, which is 0x04. The table
    // below shows 0 giving 0x01.
    EXPECT_EQ(p.TaxSystem, 0x04);
    // 0x05 has bits 0 and 2 set; the four agent lines of the file read 1, 0, 1, 0.
    EXPECT_EQ(p.Agent, 0x05);
    EXPECT_EQ(p.WorkMode, 0x1A); // autonomous (1), services (3), BSO (4)
    EXPECT_TRUE(p.LotterySign);
    EXPECT_FALSE(p.DeliveryTradeSign);
    EXPECT_TRUE(p.ExciseSign);
    EXPECT_FALSE(p.GameSign);
    EXPECT_TRUE(p.PayTerminalSign);
    EXPECT_TRUE(p.PrinterInAutomat);
    // The extended modes from the signs, never the "not chosen" 255: excise, lottery, printer.
    EXPECT_EQ(p.WorkModeEx, 0x0D);
    EXPECT_EQ(p.PayPlace, QStringLiteral("Магазин"));
    EXPECT_EQ(p.OFDName, QStringLiteral("ООО \"ОФД\""));
    EXPECT_EQ(p.OFDINN, QStringLiteral("7709364346"));
    EXPECT_EQ(p.OFDServer, QStringLiteral("ofd.example"));
    EXPECT_EQ(p.OFDPort, 7777);
}

// One row of the table: a name for the trace, an edit applied to the well-formed lines, the exact
// message expected, and a check. The check runs only when no error is expected, which is why
// failing rows leave it empty.
struct ParamCase {
    const char* name;
    std::function<QStringList(QStringList)> edit;
    const char* error;                            // empty: read without error
    std::function<void(const TRegParams&)> check; // on success
};

TEST(X5ParamFile, CasesOfTheFileTable)
{
    // Taken together, the rows fix the reader's rules. An attribute's name matches regardless of
    // letter case, but only at the very start of a line. One blank after the colon is dropped and
    // the value runs to the line's end. The first matching line wins. Errors name the attribute as
    // the reader spells it.
    const ParamCase cases[] = {
        {"name in capitals matches",
         [](QStringList l) { return replaced(l, QStringLiteral("Порт:"), QStringLiteral("ПОРТ: 81")); }, "",
         [](const TRegParams& p) { EXPECT_EQ(p.OFDPort, 81); }},
        {"blanks before the name do not match",
         [](QStringList l) { return replaced(l, QStringLiteral("Порт:"), QStringLiteral("  Порт: 81")); },
         "Не найден атрибут файла: Порт",
         {}},
        {"a Boolean 1 with a blank is true",
         [](QStringList l) {
             // A trailing blank is ignored for a Boolean value, so "1 " still counts as true.
             return replaced(l, QStringLiteral("признак лотереи"), QStringLiteral("признак лотереи: 1 "));
         },
         "", [](const TRegParams& p) { EXPECT_TRUE(p.LotterySign); }},
        {"any word but 1 is false",
         [](QStringList l) {
             // Only 1 is true. Another word is not refused; it simply reads as false.
             return replaced(l, QStringLiteral("признак лотереи"), QStringLiteral("признак лотереи: yes"));
         },
         "", [](const TRegParams& p) { EXPECT_FALSE(p.LotterySign); }},
        {"two leading blanks keep one",
         [](QStringList l) {
             // Only the first blank after the colon is dropped, so "  Касса" keeps one leading
             // blank.
             return replaced(l, QStringLiteral("место расчетов"), QStringLiteral("место расчетов:  Касса"));
         },
         "", [](const TRegParams& p) { EXPECT_EQ(p.PayPlace, QStringLiteral(" Касса")); }},
        {"no blank after the colon",
         [](QStringList l) {
             // With no blank after the colon, the value starts right after it.
             return replaced(l, QStringLiteral("место расчетов"), QStringLiteral("место расчетов:Касса"));
         },
         "", [](const TRegParams& p) { EXPECT_EQ(p.PayPlace, QStringLiteral("Касса")); }},
        {"the value runs past a second colon",
         [](QStringList l) { return replaced(l, QStringLiteral("Сервер ОФД"), QStringLiteral("Сервер ОФД: host:21")); },
         "", [](const TRegParams& p) { EXPECT_EQ(p.OFDServer, QStringLiteral("host:21")); }},
        {"the first matching line wins",
         [](QStringList l) {
             // The appended duplicate comes after the original line, so the original 7777 is the
             // value read.
             l.append(QStringLiteral("Порт: 99"));
             return l;
         },
         "", [](const TRegParams& p) { EXPECT_EQ(p.OFDPort, 7777); }},
        {"a missing attribute is named",
         [](QStringList l) { return without(l, QStringLiteral("признак платежный терминал")); },
         "Не найден атрибут файла: признак платежный терминал",
         {}},
        {"tax system 6 is refused",
         [](QStringList l) {
             // Out-of-range tax systems are refused with the number echoed in the message; 6 and
             // -1 fail while 0 and 2 pass.
             return replaced(l, QStringLiteral("системы"), QStringLiteral("системы налогообложения: 6"));
         },
         "Некорректная система налогообложения: 6",
         {}},
        {"a negative tax system is refused",
         [](QStringList l) {
             return replaced(l, QStringLiteral("системы"), QStringLiteral("системы налогообложения: -1"));
         },
         "Некорректная система налогообложения: -1",
         {}},
        {"tax system 0 is bit 0, with blanks around",
         [](QStringList l) {
             // Numeric values are trimmed, unlike texts: "  0 " reads as 0, which gives the mask
             // 0x01.
             return replaced(l, QStringLiteral("системы"), QStringLiteral("системы налогообложения:  0 "));
         },
         "", [](const TRegParams& p) { EXPECT_EQ(p.TaxSystem, 0x01); }},
        {"a non-numeric tax system",
         [](QStringList l) {
             // The message is compared character for character, including the missing blank
             // between "файла" and the quoted name, so its exact text matters.
             return replaced(l, QStringLiteral("системы"), QStringLiteral("системы налогообложения: УСН "));
         },
         "Некорректное значение атрибута файла\"системы налогообложения\": УСН",
         {}},
        {"a non-numeric port gives the exact message",
         [](QStringList l) { return replaced(l, QStringLiteral("Порт:"), QStringLiteral("Порт: 77 77")); },
         "Некорректное значение атрибута файла\"Порт\": 77 77",
         {}},
        {"a port beyond 32 bits",
         [](QStringList l) { return replaced(l, QStringLiteral("Порт:"), QStringLiteral("Порт: 4294967296")); },
         "Некорректное значение атрибута файла\"Порт\": 4294967296",
         {}},
        {"an empty port",
         [](QStringList l) { return replaced(l, QStringLiteral("Порт:"), QStringLiteral("Порт:")); },
         "Некорректное значение атрибута файла\"Порт\": ",
         {}},
        {"the port is not range-checked",
         [](QStringList l) { return replaced(l, QStringLiteral("Порт:"), QStringLiteral("Порт: 70000")); }, "",
         [](const TRegParams& p) { EXPECT_EQ(p.OFDPort, 70000); }},
        {"an empty file",
         [](QStringList) { return QStringList(); },
         "Не найден атрибут файла: наименование пользователя",
         {}},
    };
    // Each row starts from a fresh record and a fresh copy of the well-formed lines, so no row
    // sees another's edits. In the port rows, 4294967296 (2 to the 32nd) is refused while 70000 is
    // accepted, so the port is limited only by what fits in 32 bits.
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRegParams p;
        const QString file = text(c.edit(wellFormedLines()));
        // A non-empty message means the read must throw; an empty one means it must succeed, and
        // then the row's check runs.
        if (*c.error) {
            try {
                ReadRegParamsText(p, file);
                // Reached only when the read returned normally. Any exception other than UserError
                // escapes and fails the test.
                ADD_FAILURE() << "read without error";
            } catch (const UserError& e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
            }
        } else {
            // A throw here ends the whole test, not just this row, because ASSERT returns from the
            // test body.
            ASSERT_NO_THROW(ReadRegParamsText(p, file));
            c.check(p);
        }
    }
}

TEST(X5ParamFile, WhatWasReadBeforeAFailureStays)
{
    // The reader writes each field as it finds it, in file order, and stops at the first missing
    // attribute. OFDName precedes "ИНН ОФД", so its old value is overwritten, while OFDServer
    // follows and keeps its empty default.
    TRegParams p;
    p.OFDName = QStringLiteral("прежнее");
    EXPECT_THROW(ReadRegParamsText(p, text(without(wellFormedLines(), QStringLiteral("ИНН ОФД")))), UserError);
    EXPECT_EQ(p.User, QStringLiteral("ООО \"Ромашка\"  "));
    EXPECT_EQ(p.OFDName, QStringLiteral("ООО \"ОФД\""));
    EXPECT_TRUE(p.OFDServer.isEmpty());
}

TEST(X5ParamFile, EncodingsAndLineBreaksReadTheSame)
{
    // The text read directly is the reference. Six files carrying it in different encodings and
    // line ends, read from disk, must give the same fields.
    const QString body = text(wellFormedLines());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes the bytes into the temporary folder and returns the path. The QFile closes when the
    // lambda returns, so the data is flushed before anything reads it.
    auto write = [&](const char* name, const QByteArray& data) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    };
    QStringEncoder utf16le(QStringConverter::Utf16LE), utf16be(QStringConverter::Utf16BE);
    QString lf = body;
    // The same text with bare LF line ends, written in CP1251 without a byte-order mark.
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString files[] = {
        write("cp1251.txt", cp1251::fromUnicode(body)),
        write("utf8.txt", "\xEF\xBB\xBF" + body.toUtf8()),
        write("utf8-no-mark.txt", body.toUtf8()),
        write("utf16le.txt", "\xFF\xFE" + QByteArray(utf16le(body))),
        write("utf16be.txt", "\xFE\xFF" + QByteArray(utf16be(body))),
        write("lf.txt", cp1251::fromUnicode(lf)),
    };
    TRegParams expected;
    ReadRegParamsText(expected, body);
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        TRegParams p;
        // ReadRegParams takes only a path, so the encoding must be found from the file's bytes.
        ASSERT_NO_THROW(ReadRegParams(p, f));
        EXPECT_EQ(p.User, expected.User);
        EXPECT_EQ(p.Address, expected.Address);
        EXPECT_EQ(p.OFDName, expected.OFDName);
        EXPECT_EQ(p.OFDPort, expected.OFDPort);
        EXPECT_EQ(p.WorkMode, expected.WorkMode);
    }
    TRegParams p;
    // A path that does not exist is refused with UserError rather than read as an empty record.
    EXPECT_THROW(ReadRegParams(p, dir.filePath(QStringLiteral("missing.txt"))), UserError);
}

// A file that lacks an attribute is refused naming the attribute, in whatever encoding it is
// written; one in UTF-8 without the byte-order mark is read as UTF-8 and names every attribute.
TEST(X5ParamFile, AMissingAttributeIsNamedWhateverTheEncoding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the refusal message, or an empty string when the file reads without error. The file
    // is closed before the read so its bytes are on disk.
    auto refusal = [&](const char* name, const QByteArray& data) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        TRegParams p;
        try {
            ReadRegParams(p, path);
        } catch (const UserError& e) {
            return e.message();
        }
        return QString();
    };
    const QString complete = text(wellFormedLines());
    const QString lacking = text(without(wellFormedLines(), QStringLiteral("Порт")));
    // The complete UTF-8 file without a mark must read cleanly, so its Cyrillic names are decoded
    // as UTF-8 and found.
    EXPECT_EQ(refusal("utf8.txt", complete.toUtf8()), QString());
    EXPECT_EQ(refusal("utf8-lacking.txt", lacking.toUtf8()), QStringLiteral("Не найден атрибут файла: Порт"));
    EXPECT_EQ(refusal("utf8-bom.txt", "\xEF\xBB\xBF" + lacking.toUtf8()),
              QStringLiteral("Не найден атрибут файла: Порт"));
    EXPECT_EQ(refusal("cp1251.txt", cp1251::fromUnicode(lacking)), QStringLiteral("Не найден атрибут файла: Порт"));
    // Plain ASCII holds none of the Cyrillic names, so the reader fails on the first attribute it
    // looks for, the user name, just as it does for the empty file.
    EXPECT_EQ(refusal("ascii.txt", QByteArray("Port: 7777\r\n")),
              QStringLiteral("Не найден атрибут файла: наименование пользователя"));
}

// --- Reports -----------------------------------------------------------------------------

class X5Reports : public ::testing::Test {
protected:
    // Golden files live in the test data folder's x5 subfolder. A missing one records a failure
    // and compares as an empty array.
    QByteArray golden(const char* name) const
    {
        QFile f(testDataDir() + QStringLiteral("/x5/") + QString::fromLatin1(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    }
    QByteArray written(const QString& name) const
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Every field the report may use is set to a fixed value, so the written bytes do not depend
    // on the run.
    static TRegParams registration()
    {
        TRegParams p;
        p.FirstTime = false;
        p.NewFN = true;
        p.User = QStringLiteral("ООО \"Ромашка\"");
        p.Address = QStringLiteral("г. Москва, ул. Ёлочная, 1");
        p.INN = QStringLiteral("7707083893");
        p.RNM = QStringLiteral("0000000001012345");
        p.KKTSerial = QStringLiteral("0012345678901234");
        p.TaxSystem = 0x0C; // the lowest bit is written
        p.LotterySign = true;
        p.Agent = 0x05;
        p.PayTerminalSign = true;
        p.ExciseSign = true;
        p.DocType = 2;
        p.WorkMode = 0x32;
        p.OFDINN = QStringLiteral("7709364346");
        p.ReasonCode = 1;
        p.PayPlace = QStringLiteral("Магазин");
        p.OFDName = QStringLiteral("ООО \"ОФД\"");
        p.VersionKKT = QStringLiteral("001");
        p.FFD = 2;
        p.FNSerial = QStringLiteral("9999078900012345");
        p.DateTime = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
        p.DocNumber = -1; // shown unsigned
        p.FiscalSign = QStringLiteral("3523457890");
        p.Cashier = QStringLiteral("Кассир Иванов");
        // As the user confirmed them on the registration parameter page.
        p.TaxOfficeURL = QStringLiteral("www.nalog.gov.ru");
        p.SenderEmail = QStringLiteral("cheki@x5.example");
        return p;
    }
    QTemporaryDir dir;
};

TEST_F(X5Reports, KKTParamsMatchTheGoldenFile)
{
    // Fields are given in declaration order. FNModelText(1) supplies the model text ending in
    // "ФН-1.05", as the name test below shows.
    TX5KKTParamsRec r{QStringLiteral("F-01"),
                      QStringLiteral("0012345678901234"),
                      QStringLiteral("ПЕННЕКС-01Ф"),
                      QStringLiteral("9999078900012345"),
                      FNModelText(1),
                      QStringLiteral("19"),
                      QStringLiteral("A-17")};
    WriteX5KKTParams(r, dir.filePath(QStringLiteral("k.txt")));
    // The comparison is on raw bytes, so the report's encoding and line ends must match the golden
    // file as well as its text.
    EXPECT_EQ(written(QStringLiteral("k.txt")), golden("kkt_params.txt"));
}

TEST_F(X5Reports, RegistrationReportMatchesTheGoldenFileAndItsReasonLineFollowsTheKind)
{
    WriteX5RegReport(registration(), dir.filePath(QStringLiteral("r.txt")));
    EXPECT_EQ(written(QStringLiteral("r.txt")), golden("reg_report.txt"));

    // The reason line appears only for a re-registration: with FirstTime set it is absent, and
    // with FirstTime and NewFN both false it is present.
    const QString reason = QStringLiteral("Код причины перерегистрации: 1");
    TRegParams p = registration();
    p.FirstTime = true;
    p.NewFN = false;
    EXPECT_FALSE(X5RegReportLines(p).contains(reason)) << "a first registration";
    p.FirstTime = false;
    EXPECT_TRUE(X5RegReportLines(p).contains(reason)) << "a re-registration without replacement";
    // A tax system of 0 sets no bit, yet the report still writes the line, with nothing after the
    // blank.
    p.TaxSystem = 0;
    EXPECT_TRUE(X5RegReportLines(p).contains(QStringLiteral("системы налогообложения: ")));
}

TEST_F(X5Reports, CloseReportMatchesTheGoldenFile)
{
    TX5CloseFNRec r;
    r.UserName = QStringLiteral("ООО \"Ромашка\"");
    r.Address = QStringLiteral("г. Москва, ул. Ёлочная, 1");
    r.PayPlace = QStringLiteral("Магазин");
    r.INN = QStringLiteral("7707083893");
    r.RNM = QStringLiteral("0000000001012345");
    r.KKTSerial = QStringLiteral("0012345678901234");
    r.FFD = 4;
    r.SessionNumber = 12;
    r.Cashier = QStringLiteral("СИС. АДМИНИСТРАТОР");
    r.FNSerial = QStringLiteral("9999078900012345");
    r.DateTime = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58));
    r.DocNumber = 77;
    r.FiscalSign = QStringLiteral("123");
    WriteX5CloseReport(r, dir.filePath(QStringLiteral("c.txt")));
    EXPECT_EQ(written(QStringLiteral("c.txt")), golden("close_report.txt"));
}

TEST_F(X5Reports, AFailedWriteLeavesTheOldFile)
{
    const QString path = dir.filePath(QStringLiteral("k.txt"));
    // A first successful write gives the baseline bytes that the failed writes must not disturb.
    WriteX5KKTParams({}, path);
    const QByteArray before = written(QStringLiteral("k.txt"));
    // A folder of that name cannot be replaced by a file.
    EXPECT_THROW(WriteX5KKTParams({}, dir.path()), UserError);
    // Writing into a folder that does not exist is refused with UserError too.
    EXPECT_THROW(WriteX5KKTParams({}, dir.filePath(QStringLiteral("no/such/folder.txt"))), UserError);
    // The earlier file is byte for byte unchanged after both refusals.
    EXPECT_EQ(written(QStringLiteral("k.txt")), before);
}

TEST(X5FileName, DateKindFactoryCodeAndSerial)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(23, 1, 2));
    // The name is the date, the two-digit kind, the factory code and the serial, joined by
    // underscores and ending in ".txt". The arguments come in a different order: kind, serial,
    // time, factory code. The time of day is not part of the name.
    EXPECT_EQ(X5ReportFileName(1, QStringLiteral("0012345678901234"), at, QStringLiteral("F-01")),
              QStringLiteral("20240305_01_F-01_0012345678901234.txt"));
    // Empty parts leave their fields empty, which gives two underscores in a row before the
    // extension.
    EXPECT_EQ(X5ReportFileName(4, QString(), at, QString()), QStringLiteral("20240305_04__.txt"));
    // Typed or reported parts cannot leave the folder or break the name.
    EXPECT_EQ(X5ReportFileName(3, QStringLiteral("../..\\x"), at, QStringLiteral("a/b:c*?\"<>|%1\n")),
              QStringLiteral("20240305_03_a_b_c______%1__.._.._x.txt"));
}

TEST(X5FileName, FNModelTexts)
{
    const QString prefix = QStringLiteral(
        "ФН Шифровальное (криптографическое) средство защиты фискальных данных фискальный накопитель ФН-");
    // Kinds 0, 1 and 2 give the common prefix plus a version; 3 and -1 give an empty text.
    EXPECT_EQ(FNModelText(0), prefix + QStringLiteral("1"));
    EXPECT_EQ(FNModelText(1), prefix + QStringLiteral("1.05"));
    EXPECT_EQ(FNModelText(2), prefix + QStringLiteral("1.1"));
    EXPECT_TRUE(FNModelText(3).isEmpty());
    EXPECT_TRUE(FNModelText(-1).isEmpty());
}

} // namespace
