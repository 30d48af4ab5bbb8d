/*
 * Makes a chosen language the program's. ApplyProgramLanguage turns the recorded language into a
 * locale and sets it as the default. It then has the format settings reread and installs Qt's
 * qtbase catalogue for that locale. The translator it installs also fills in Russian file-type
 * names that the catalogue leaves empty, and it is parented to the application.
 */
#include "common/qt_translations.h"

#include "common/format_settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace {

// Qt's catalogue, and the Russian of the file-type names its Russian catalogue lacks (the "Type"
// column of the file dialogs).
class QtCatalogue : public QTranslator {
public:
    QtCatalogue(QObject* parent, bool russian) : QTranslator(parent), russian_(russian) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        // The table is used only when the catalogue returned nothing, the language is Russian and
        // the context is the file icon provider's; the null checks keep strcmp off null pointers.
        if (!text.isEmpty() || !russian_ || !context || !sourceText ||
            std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return text;
        static const struct {
            const char* source;
            const char* russian;
        } kFileTypes[] = {
            {"Drive", "Диск"},     {"Folder", "Папка"},        {"File Folder", "Папка с файлами"},
            {"Shortcut", "Ярлык"}, {"Unknown", "Неизвестный"},
        };
        for (const auto& t : kFileTypes)
            if (std::strcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.russian);
        return text;
    }

private:
    bool russian_;
};

} // namespace

QTranslator* InstallQtTranslations(const QLocale& locale)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    auto* translator = new QtCatalogue(app, locale.language() == QLocale::Russian);
    // Qt looks in its translations folder for the locale's file, such as qtbase_ru.qm; a failed
    // load or install deletes the translator, so nullptr means none is installed.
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
