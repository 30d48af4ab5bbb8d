#pragma once
// The program's language: Qt's own texts (standard buttons, message boxes, file dialogs) from the
// catalogue "qtbase" of that language in Qt's translations folder (Debian packages them in
// qt6-translations-l10n), and the date, time and number formats of that language, whatever the
// system's locale is.

#include <QLocale>
#include <QString>

class QTranslator;

// Installs the catalogue for the locale's languages on the application; the translator belongs
// to the application. In Russian it also names the file types that the catalogue leaves in
// English ("Folder": "Папка"). nullptr when Qt has no catalogue for them (English needs none).
QTranslator* InstallQtTranslations(const QLocale& locale = QLocale::system());

// The locale of a language recorded in "locale.ini": "EN" English (United States), anything else
// Russian (Russia).
QLocale ProgramLocale(const QString& language);

// Makes the language the program's: the default locale (dates, times, numbers of every widget
// and listing made afterwards, the decimal separator of amounts) and Qt's own texts. Called once
// at start-up, before the first window; gives the translator installed (nullptr: none).
QTranslator* ApplyProgramLanguage(const QString& language);
