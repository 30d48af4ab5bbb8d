// The program's language decides Qt's own texts and the formats of dates and numbers, whatever
// the system's locale is.
#include "common/format_settings.h"
#include "common/qt_translations.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ProgramLanguage, DecidesQtTextsDatesAndTheDecimalSeparator)
{
    struct Case {
        const char* language;
        const char* date;
        const char* time; // the long time format, less its time zone
        char separator;
        const char* cancel;
        const char* lookIn;
    };
    const Case cases[] = {
        {"RU", "15.03.2024", "14:05:09", ',', "Отмена", "Перейти к:"},
        {"", "15.03.2024", "14:05:09", ',', "Отмена", "Перейти к:"},   // nothing chosen: Russian
        {"ru", "15.03.2024", "14:05:09", ',', "Отмена", "Перейти к:"}, // not a recorded value: Russian
        {"EN", "3/15/24", "2:05:09 PM", '.', "Cancel", "Look in:"},
    };
    const QLocale previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        std::unique_ptr<QTranslator> translator(ApplyProgramLanguage(QString::fromUtf8(c.language)));
        EXPECT_EQ(DateToStr(QDate(2024, 3, 15)), QString::fromUtf8(c.date));
        EXPECT_EQ(TimeToStr(QTime(14, 5, 9)), QString::fromUtf8(c.time));
        EXPECT_EQ(formatSettings().decimalSeparator, QLatin1Char(c.separator));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8(c.lookIn));
    }
    QLocale::setDefault(previous);
    resetFormatSettings();
}

} // namespace
