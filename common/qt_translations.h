#pragma once
// Qt's own texts (standard buttons, message boxes, file dialogs) in the system's language: the
// catalogue "qtbase" of that language from Qt's translations folder (Debian packages them in
// qt6-translations-l10n).

#include <QLocale>

class QTranslator;

// Installs the catalogue for the locale's languages on the application; the translator belongs
// to the application. nullptr when Qt has no catalogue for them (English needs none).
QTranslator* InstallQtTranslations(const QLocale& locale = QLocale::system());
