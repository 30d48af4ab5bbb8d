#pragma once
// Resource texts and the interface language recorded in the per-user "locale.ini".

#include <QString>

#include <mutex>
#include <optional>

// A resource text of the program (its own Russian text, UTF-8) through the run-time
// translation lookup (gettext, domain "pennextst", UTF-8), whose catalogues are looked for beside
// the program (ResourceCatalogueFolder). No catalogue is delivered, so the text itself comes back.
QString GetRes(const char* text);
// The folder of the translation catalogues: "locale" in the program's folder, holding
// "<language>/LC_MESSAGES/pennextst.mo".
QString ResourceCatalogueFolder();

// The per-user data folder ("ZORVAN/Kelvane" under a base folder) and the language recorded in
// its "locale.ini" (section "Locale", key "Lang": "RU" or "EN").
//
// The language read first is kept for the life of the store: SetLanguage writes the file but does
// not change what Language() returns. The section and the key are found whatever their case
// ("[locale]", "lang="), as the Windows reader finds them; the value must be "RU" or "EN" exactly.
class LanguageStore {
public:
    // baseFolder empty: the user's roaming application-data folder (APPDATA on Windows, the
    // generic configuration folder elsewhere).
    explicit LanguageStore(const QString& baseFolder = {});

    QString baseFolder() const { return base_; }
    // The per-user folder without a trailing separator. The base is made with its parents when
    // missing; "ZORVAN" and then "Kelvane" are each made with a single-level create, the second
    // only when the first exists. Failures are not reported.
    QString UserZorvanPath() const;
    QString LanguageParamsFileName() const;
    QString Language();
    // Writes "Lang" of section "Locale", creating the file, whole or not at all; a failure goes
    // unreported.
    void SetLanguage(const QString& language);

    static QString defaultBaseFolder();

private:
    QString base_;
    std::mutex mutex_;
    std::optional<QString> cached_;
};

// The process-wide store behind the free functions below.
LanguageStore& globalLanguageStore();
// Replaces the process-wide store by a fresh one over the given base folder (tests, start-up).
void resetGlobalLanguageStore(const QString& baseFolder = {});

QString GetUserZorvanPath();
QString GetLanguageParamsFileName();
QString GetLanguage();
void SetLanguage(const QString& language);
