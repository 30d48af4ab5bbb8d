// The text slip and the registration report laid out on it.
#include "wizard_test_support.h"

#include "common/format_settings.h"
#include "wizard/slip.h"

#include <gtest/gtest.h>

using namespace wizard;

namespace {

// At width 10, "abcd" is centred with (10 - 4) / 2 = 3 leading blanks and no trailing ones. A
// centred string wider than the slip stays whole on one line. An uncentred one is cut into
// 10-character pieces, here 10, 10 and 5. An empty string adds no line.
TEST(Slip, AddStrCentresOrCuts)
{
    TSlip s(10);
    s.AddStr(QStringLiteral("abcd"), true);
    s.AddStr(QStringLiteral("abcdefghijklmnopqrstuvwxy"), true); // longer than the width: no padding
    s.AddStr(QStringLiteral("abcdefghijklmnopqrstuvwxy"), false);
    s.AddStr(QString(), false);
    EXPECT_EQ(s.Lines,
              (QStringList{QStringLiteral("   abcd"), QStringLiteral("abcdefghijklmnopqrstuvwxy"),
                           QStringLiteral("abcdefghij"), QStringLiteral("klmnopqrst"), QStringLiteral("uvwxy")}));
}

// A width of 0 or below cuts at 40 characters, so 90 characters give lines of 40, 40 and 10.
TEST(Slip, AWidthBelowOneCutsAtTheDefaultAndEnds)
{
    for (const int width : {0, -5}) {
        TSlip s(width);
        s.AddStr(QString(90, QLatin1Char('x')), false);
        EXPECT_EQ(s.Lines, (QStringList{QString(40, QLatin1Char('x')), QString(40, QLatin1Char('x')),
                                        QString(10, QLatin1Char('x'))}));
    }
}

// Right-aligned at width 20, "ИНН:" (4) and its 10-digit value get 6 blanks between them.
// "Пользователь:" (13) and its 13-character value need 27, so they keep one blank and wrap at 20,
// leaving the last 7 characters on a second line.
TEST(Slip, PairsRightAlignedWrapOrInColumns)
{
    TSlip s(20);
    s.RightAligned = true;
    s.AddPair(QStringLiteral("ИНН:"), QStringLiteral("7707083893"));
    s.AddPair(QStringLiteral("Пользователь:"), QStringLiteral("ООО \"Ромашка\""));
    EXPECT_EQ(s.Lines, (QStringList{QStringLiteral("ИНН:      7707083893"), QStringLiteral("Пользователь: ООО \"Р"),
                                    QStringLiteral("омашка\"")}))
        << "a pair longer than the width keeps one blank and wraps";

    // With Width2 = 24, the label is padded to 24 and followed by ": ". A label longer than the
    // column is neither padded nor cut, so its own colon meets the separator.
    TSlip c(80);
    c.Width2 = 24;
    c.AddPair(QStringLiteral("РНМ ККТ:"), QStringLiteral("0000000001012345"));
    c.AddPair(QStringLiteral("Метка длиннее столбца меток:"), QStringLiteral("v"));
    EXPECT_EQ(c.Lines, (QStringList{QStringLiteral("РНМ ККТ:") + QString(16, QLatin1Char(' ')) +
                                        QStringLiteral(": 0000000001012345"),
                                    QStringLiteral("Метка длиннее столбца меток:: v")}));
}

// 0x80000001 sets only bits 0 and 31: one heading line, then one indented line per set bit.
TEST(Slip, ExtendedReasonsBitsZeroAndThirtyOne)
{
    TSlip s(200);
    AddReasonCodesEx(s, 0x80000001u);
    EXPECT_EQ(s.Lines, (QStringList{QStringLiteral("Расширенные коды причин изменения сведений о ККТ:"),
                                    QStringLiteral("  0 [Замена фискального накопителя]"),
                                    QStringLiteral("  31 [Иные причины]")}));
}

// A fixed first registration. TaxSystem 0x21, WorkMode 0x05 and Agent 0x41 (set later) each have
// two bits set, and each gives two bracketed lines. DocNumber -2 is printed as the unsigned 32-bit
// 4294967294.
TRegParams record()
{
    TRegParams p;
    p.FirstTime = true;
    p.RNM = QStringLiteral("0000000001012345");
    p.KKTSerial = QStringLiteral("0012345678901234");
    p.FNSerial = QStringLiteral("9999078900012345");
    p.User = QStringLiteral("ООО \"Ромашка\"");
    p.INN = QStringLiteral("7707083893");
    p.Cashier = QStringLiteral("Иванов");
    p.Address = QStringLiteral("г. Москва");
    p.PayPlace = QStringLiteral("Магазин");
    p.SenderEmail = QStringLiteral("shop@example.ru");
    p.TaxOfficeURL = QStringLiteral("www.nalog.gov.ru");
    p.FFD = 2;
    p.OFDName = QStringLiteral("ОФД");
    p.OFDINN = QStringLiteral("7709364346");
    p.OFDServer = QStringLiteral("ofd.example");
    p.OFDPort = 7777;
    p.TaxSystem = 0x21;
    p.WorkMode = 0x05;
    p.AutomatNumber = QStringLiteral("A-17");
    p.WorkModeEx = 0x02;
    p.Agent = 0;
    p.DateTime = QDateTime(QDate(2024, 3, 5), QTime(9, 7));
    p.DocNumber = -2;
    p.FiscalSign = QStringLiteral("3523457890");
    return p;
}

// Builds the report on an 80-wide slip in the 24-wide label column. `printed` false gives the
// screen layout.
QStringList report(const TRegParams& p, bool printed)
{
    TSlip s(80);
    s.Width2 = 24;
    BuildRegistrationReport(s, p, printed);
    return s.Lines;
}

// The screen layout has no heading, date, document number or fiscal sign. It opens with the RNM
// pair. Sub-items start with one blank, and the automat number follows the automatic mode it
// belongs to.
TEST(RegistrationReport, ScreenLayoutOfAFirstRegistration)
{
    auto pair = [](const char* label, const QString& value) {
        return QString::fromUtf8(label).leftJustified(24, QLatin1Char(' ')) + QStringLiteral(": ") + value;
    };
    const QStringList expected = {
        pair("РНМ ККТ:", QStringLiteral("0000000001012345")),
        pair("ЗН ККТ:", QStringLiteral("0012345678901234")),
        pair("ЗН ФН:", QStringLiteral("9999078900012345")),
        pair("Пользователь:", QStringLiteral("ООО \"Ромашка\"")),
        pair("ИНН пользователя:", QStringLiteral("7707083893")),
        pair("Кассир:", QStringLiteral("Иванов")),
        pair("Адрес расчета:", QStringLiteral("г. Москва")),
        pair("Место расчета:", QStringLiteral("Магазин")),
        pair("E-mail отправит.:", QStringLiteral("shop@example.ru")),
        pair("Сайт налог. органа:", QStringLiteral("www.nalog.gov.ru")),
        pair("Версия ФФД:", QStringLiteral("ФФД 1.05")),
        pair("Имя ОФД:", QStringLiteral("ОФД")),
        pair("ИНН ОФД:", QStringLiteral("7709364346")),
        pair("Сервер ОФД:", QStringLiteral("ofd.example")),
        pair("Порт ОФД:", QStringLiteral("7777")),
        QStringLiteral("Системы налогообложения"),
        QStringLiteral(" [ОСН]"),
        QStringLiteral(" [ПСН]"),
        QStringLiteral("Режим работы"),
        QStringLiteral(" [Шифрование]"),
        QStringLiteral(" [Автоматический режим]"),
        pair(" Номер автомата", QStringLiteral("A-17")),
        QStringLiteral(" [Проведение азартных игр]"),
        QStringLiteral("Признак агента"),
        QStringLiteral(" Нет"),
    };
    EXPECT_EQ(report(record(), false), expected);
}

// With the fields in this table, the reason line shows only for a re-registration that keeps its
// storage. The extended reason lines show for a re-registration or a replacement at FFD 3 or 4,
// but not at FFD 2. The КМ server and port show only at FFD 4.
TEST(RegistrationReport, LinesThatDependOnTheKindOfWork)
{
    const QString reason = QStringLiteral("Причина перерегистр.:");
    const QString ex = QStringLiteral("Расширенные коды причин изменения сведений о ККТ:");
    auto has = [](const QStringList& lines, const QString& start) {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(start); });
    };
    struct Case {
        const char* name;
        bool firstTime, newFN;
        int ffd;
        bool reasonLine, exLines, km;
    } const cases[] = {
        {"registration 1.2", true, false, 4, false, false, true},
        {"re-registration 1.05", false, false, 2, true, false, false},
        {"re-registration 1.2", false, false, 4, true, true, true},
        {"replacement 1.2: extended reasons, no reason line", false, true, 4, false, true, true},
        {"replacement 1.1", false, true, 3, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRegParams p = record();
        p.FirstTime = c.firstTime;
        p.NewFN = c.newFN;
        p.FFD = c.ffd;
        p.ReasonCode = 3;
        p.ReasonCodesEx = 1;
        p.ServerKM = QStringLiteral("km");
        const QStringList lines = report(p, false);
        EXPECT_EQ(has(lines, reason), c.reasonLine);
        EXPECT_EQ(has(lines, ex), c.exLines);
        EXPECT_EQ(has(lines, QStringLiteral("Сервер КМ:")), c.km);
        EXPECT_EQ(has(lines, QStringLiteral("Порт КМ:")), c.km);
    }
    // The OFD site and cashier INN lines appear only when their values are non-empty.
    TRegParams p = record();
    p.OFDUrl.clear();
    p.CashierINN.clear();
    EXPECT_FALSE(has(report(p, false), QStringLiteral("Сайт ОФД:")));
    EXPECT_FALSE(has(report(p, false), QStringLiteral("ИНН кассира:")));
    p.OFDUrl = QStringLiteral("ofd.example");
    p.CashierINN = QStringLiteral("500100732259");
    EXPECT_TRUE(has(report(p, false), QStringLiteral("Сайт ОФД:")));
    EXPECT_TRUE(has(report(p, false), QStringLiteral("ИНН кассира:")));
    // Agent 0x41 has two bits set and gives exactly two bracketed lines after the heading, and
    // these end the report.
    p.Agent = 0x41;
    const QStringList agents = report(p, false);
    EXPECT_EQ(agents.mid(agents.indexOf(QStringLiteral("Признак агента"))),
              (QStringList{QStringLiteral("Признак агента"), QStringLiteral(" [Банк. плат. агент]"),
                           QStringLiteral(" [Агент]")}));
}

TEST(RegistrationReport, PrintedHeaderRightAligned)
{
    // At width 40 the printed heading "ОТЧЕТ О РЕГИСТРАЦИИ" (19 characters) gets (40 - 19) / 2 =
    // 10 leading blanks. The date, document number and fiscal sign then follow as right-aligned
    // pairs ending at column 40.
    TSlip s(40);
    s.RightAligned = true;
    BuildRegistrationReport(s, record(), true);
    ASSERT_GE(s.Lines.size(), 4);
    EXPECT_EQ(s.Lines[0], QString(10, QLatin1Char(' ')) + QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ"));
    const QString when = DateTimeToStr(record().DateTime);
    EXPECT_EQ(s.Lines[1], QStringLiteral("Дата, Время:") + QString(40 - 12 - when.size(), QLatin1Char(' ')) + when);
    EXPECT_EQ(s.Lines[2],
              QStringLiteral("Номер ФД:") + QString(40 - 9 - 10, QLatin1Char(' ')) + QStringLiteral("4294967294"));
    EXPECT_EQ(s.Lines[3],
              QStringLiteral("ФПД:") + QString(40 - 4 - 10, QLatin1Char(' ')) + QStringLiteral("3523457890"));
    // No line of the printed report may run past the slip width.
    for (const QString& l : s.Lines)
        EXPECT_LE(l.size(), 40) << l.toStdString();
}

} // namespace
