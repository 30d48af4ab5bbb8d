// The font page against the emulated register: the metrics of one font and of all of them (the
// characters per line only with a character width, the listing ending at the first font that
// fails), the sample print with its control characters, loading a user font (chosen, cancelled,
// failed, the small font beside the program), its hash and the reset.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_fonts.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/service/fmu_font.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSpinBox>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

// Fixture for the font page; page() calls open<TfmFont>() on each use instead of keeping the
// pointer, so each test takes the page once and works on that.
class FontPageTest : public PageTest {
protected:
    TfmFont* page() { return open<TfmFont>(); }

    // Builds one memo line as the page writes it: a leading space, the name padded with spaces to
    // 24 characters (never cut), then ": " and the value; for example metric("Количество шрифтов",
    // "9") gives " Количество шрифтов" padded to 24 characters, followed by ": 9".
    static QString metric(const char* name, const QString& value)
    {
        return QStringLiteral(" ") + QString::fromUtf8(name).leftJustified(24, QLatin1Char(' ')) +
               QStringLiteral(": ") + value;
    }
    // Gives the metric lines of one font: width, character width and height, then characters per
    // line as width / charWidth in integer division, so 576 / 12 gives 48 and 576 / 8 gives 72.
    static QStringList fontBlock(int width, int charWidth, int charHeight)
    {
        QStringList block = {metric("Ширина печати в точках", QString::number(width)),
                             metric("Ширина символа в точках", QString::number(charWidth)),
                             metric("Высота символа в точках", QString::number(charHeight))};
        // A zero character width drops the characters-per-line line, which also keeps the helper
        // from dividing by zero.
        if (charWidth > 0)
            block << metric("Символов в строке", QString::number(width / charWidth));
        return block;
    }
    // Writes data to user.spf in the test's folder and returns its path; each call reuses the one
    // name and overwrites it, and the QFile closes when the function returns, so the bytes are on
    // disk before the dialog hands the path over.
    QString fontFile(const QByteArray& data) const
    {
        const QString name = dir_.filePath(QStringLiteral("user.spf"));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return name;
    }
    // Reads the user font hash straight from the emulated device's font state rather than through
    // a page button, so the test can compare it with what the page shows.
    static QString hash()
    {
        QString h;
        EmulatorControl::withDevice([&h](emu::EmulatedDevice& d) { h = emu::printerFonts(d).userFontHash(); });
        return h;
    }
};

TEST_F(FontPageTest, MetricsOfOneFont)
{
    TfmFont* p = page();
    // On the one-font listing the characters-per-line line comes after the font count, so the
    // block is cut to its first three lines and that line is appended last.
    const QStringList one = QStringList{QString()} + fontBlock(576, 12, 24).mid(0, 3) +
                            QStringList{metric("Количество шрифтов", "9"), metric("Символов в строке", "48")};
    EXPECT_EQ(press(p->btnGetFontMetrics, p->Memo), one);
    EXPECT_EQ(written(0, Prop::FontType), DriverVariant(1));

    // fonts[1] is the font the page calls number 2, which is why the spin box is set to 2 on the
    // next line.
    device([](emu::EmulatedDevice& d) { emu::printerFonts(d).fonts[1].charWidth = 0; });
    p->seFontType->setValue(2);
    const QStringList noWidth =
        QStringList{QString()} + fontBlock(576, 0, 45) + QStringList{metric("Количество шрифтов", "9")};
    EXPECT_EQ(press(p->btnGetFontMetrics, p->Memo), noWidth) << "no characters per line without a character width";

    // There are nine emulated fonts, so font 10 leaves the memo empty and shows the invalid-value
    // code on the panel.
    p->seFontType->setValue(10);
    EXPECT_TRUE(press(p->btnGetFontMetrics, p->Memo).isEmpty());
    EXPECT_EQ(panel(), panelText(emu::codes::kInvalidValue));
}

TEST_F(FontPageTest, MetricsOfAllFontsEndAtTheFirstFontThatFails)
{
    TfmFont* p = page();
    const QString rule = QStringLiteral(" ") + QString(33, QLatin1Char('-'));
    const QStringList all = press(p->btnGetFontsMetrics, p->Memo);
    // A blank line and the count line, then six lines per font (rule, number and four metric
    // lines), so 2 + 9 * 6 = 56; every emulated font has a character width, since each block holds
    // characters per line.
    ASSERT_EQ(all.size(), 2 + 9 * 6);
    const QStringList first =
        QStringList({QString(), metric("Количество шрифтов", "9"), rule, metric("Номер шрифта", "1")}) +
        fontBlock(576, 12, 24);
    EXPECT_EQ(all.mid(0, 8), first);
    const QStringList last = QStringList({rule, metric("Номер шрифта", "9")}) + fontBlock(576, 8, 14);
    // The ninth block starts at 2 + 8 * 6 = 50.
    EXPECT_EQ(all.mid(50), last);
    EXPECT_EQ(p->Memo->textCursor().position(), 0);

    EmulatorControl::script(Method::GetFontMetrics, [](emu::CallContext& ctx) {
        // Font 4 fails, so fonts 1 to 3 are listed (2 + 3 * 6 = 20 lines) and nothing of font 4
        // appears, not even its rule.
        return ctx.getInt(Prop::FontType) == 4 ? emu::codes::kNotInThisMode : ctx.runDefault();
    });
    const QStringList partial = press(p->btnGetFontsMetrics, p->Memo);
    EXPECT_EQ(partial, all.mid(0, 2 + 3 * 6));
    EXPECT_EQ(panel(), panelText(emu::codes::kNotInThisMode));
}

TEST_F(FontPageTest, SamplePrintShowsEveryCodeOfTheFontWithLowerCaseRowLabels)
{
    TfmFont* p = page();
    p->seFontType->setValue(2);
    p->btnTestPrint->click();
    EXPECT_EQ(panel(), panelText(0));
    // One heading line and sixteen rows of sixteen codes give 17 prints, followed by a single
    // paper feed.
    QStringList calls(17, QStringLiteral("PrintStringWithFont"));
    EXPECT_EQ(called(), calls + QStringList{"FeedDocument"});
    const QStringList paper = EmulatorControl::paperLines();
    ASSERT_EQ(paper.size(), 17);
    EXPECT_EQ(paper[0], QStringLiteral("Шрифт 2"));
    QString first = QStringLiteral("0x00 ");
    for (char16_t c = 0; c < 16; ++c)
        first += QChar(c);
    EXPECT_EQ(paper[1], first) << "character 0 and the control characters kept";
    EXPECT_TRUE(paper[16].startsWith(QStringLiteral("0xf0 ")));
    EXPECT_EQ(paper[16].back(), QChar(0x00FF));
    // Entry 17 is the FeedDocument that follows the 17 prints at 0 to 16, and it is written 15
    // lines.
    EXPECT_EQ(written(17, Prop::StringQuantity), DriverVariant(15));
}

TEST_F(FontPageTest, UserFontLoadedHashedAndReset)
{
    TfmFont* p = page();
    const QString factory = hash();

    // An empty file name is how the scripted dialog answers as cancelled.
    dialogs_.answerFiles({QString()});
    p->btnLoadFont->click();
    EXPECT_TRUE(called().isEmpty()) << "a cancelled dialog does nothing";
    ASSERT_EQ(dialogs_.count(testsupport::ScriptedDialogs::Kind::Open), 1);
    EXPECT_EQ(dialogs_.shown().last().request.defaultSuffix, QStringLiteral("spf"));

    // Not a font file: the register refuses it and keeps its font.
    dialogs_.answerFiles({fontFile("user font data")});
    EXPECT_EQ(press(p->btnLoadFont, p->Memo), QStringList{"Ошибка загрузки шрифта"});
    EXPECT_EQ(panel(), QStringLiteral("(114) Неверный формат файла шрифта"));
    EXPECT_EQ(hash(), factory);
    // The journal is cleared so that written(0, ...) below refers to the next LoadFont.
    EmulatorControl::clearJournal();

    // The small font the program ships.
    const QString name = QStringLiteral(QV_TEST_DATA_DIR "/../../tester/app/Fonts/font_9.spf");
    ASSERT_TRUE(QFile::exists(name));
    dialogs_.answerFiles({name});
    EXPECT_EQ(press(p->btnLoadFont, p->Memo), QStringList{"Шрифт загружен"});
    // The chosen path reaches the driver unchanged.
    EXPECT_EQ(written(0, Prop::FileName), DriverVariant(name));
    EXPECT_NE(hash(), factory);

    EXPECT_EQ(press(p->btnReadFontHash, p->Memo), QStringList{hash()});
    p->btnResetFont->click();
    // After the reset the hash is the factory value read before any load.
    EXPECT_EQ(press(p->btnReadFontHash, p->Memo), QStringList{factory});
    EXPECT_EQ(called(), (QStringList{"LoadFont", "ReadFontHash", "ResetFont", "ReadFontHash"}));
}

TEST_F(FontPageTest, AFontThatCannotBeLoadedSaysSo)
{
    TfmFont* p = page();
    // The file is never created, so the open fails inside the load.
    const QString missing = dir_.filePath(QStringLiteral("missing.spf"));
    dialogs_.answerFiles({missing});
    EXPECT_EQ(press(p->btnLoadFont, p->Memo), QStringList{"Ошибка загрузки шрифта"});
    EXPECT_EQ(panel(), QStringLiteral("(-30) Не удалось открыть файл \"%1\": Нет такого файла или каталога")
                           .arg(QDir::toNativeSeparators(missing)));
    // The failure shows only in the memo and on the panel, with no message box.
    EXPECT_EQ(dialogs_.messageCount(), 0);

    // The small font: Fonts/font_9.spf beside the program's folder, as written.
    EmulatorControl::clearJournal();
    p->btnLoadSmallFont->click();
    // Compared as a raw string, with the ".." left in rather than resolved.
    const QString small = QCoreApplication::applicationDirPath() + QStringLiteral("/../Fonts/font_9.spf");
    EXPECT_EQ(fmuFont::GetSmallFontFileName(), small);
    EXPECT_EQ(written(0, Prop::FileName), DriverVariant(small));
}

TEST_F(FontPageTest, FailuresShowTheirCode)
{
    TfmFont* p = page();
    // The metrics and hash buttons are checked with Memo named as the memo that gets cleared; the
    // print, reset and small-font buttons are checked without that option.
    checkFailures(p,
                  {{&TfmFont::btnGetFontMetrics, Method::GetFontMetrics},
                   {&TfmFont::btnGetFontsMetrics, Method::GetFontMetrics},
                   {&TfmFont::btnReadFontHash, Method::ReadFontHash}},
                  {.clearedMemo = &TfmFont::Memo});
    checkFailures(p, {{&TfmFont::btnTestPrint, Method::PrintStringWithFont},
                      {&TfmFont::btnResetFont, Method::ResetFont},
                      {&TfmFont::btnLoadSmallFont, Method::LoadFont}});
    // The single load-error line is what remains from the failing small-font load, the only load
    // button in the second list.
    EXPECT_EQ(lines(p->Memo), QStringList{"Ошибка загрузки шрифта"});
}

} // namespace
