#include "common/qt_translations.h"

#include "common/format_settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* InstallQtTranslations(const QLocale& locale)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    auto* translator = new QTranslator(app);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

QLocale ProgramLocale(const QString& language)
{
    return language == QLatin1String("EN") ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : QLocale(QLocale::Russian, QLocale::Russia);
}

QTranslator* ApplyProgramLanguage(const QString& language)
{
    const QLocale locale = ProgramLocale(language);
    QLocale::setDefault(locale);
    resetFormatSettings(); // the decimal separator is read again, from the new default
    return InstallQtTranslations(locale);
}
