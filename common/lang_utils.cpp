#include "common/lang_utils.h"

#include "common/safe_save.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <libintl.h>

#include <memory>

namespace {
constexpr const char* kTextDomain = "pennextst";
const QString kSection = QStringLiteral("Locale");
const QString kKey = QStringLiteral("Lang");
const QString kRu = QStringLiteral("RU");
const QString kEn = QStringLiteral("EN");
} // namespace

QString GetRes(const char* text)
{
    if (!text)
        return {};
    return QString::fromUtf8(::dgettext(kTextDomain, text));
}

LanguageStore::LanguageStore(const QString& baseFolder) : base_(baseFolder.isEmpty() ? defaultBaseFolder() : baseFolder)
{
}

QString LanguageStore::defaultBaseFolder()
{
#ifdef Q_OS_WIN
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return QDir::fromNativeSeparators(appData);
#endif
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString LanguageStore::UserZorvanPath() const
{
    QDir dir;
    const QString zorvan = base_ + QStringLiteral("/ZORVAN");
    const QString kelvane = zorvan + QStringLiteral("/Kelvane");
    // A fresh account may lack the base folder itself; only the two named levels are
    // single-level creates.
    if (!QFileInfo(base_).isDir())
        dir.mkpath(base_);
    if (!QFileInfo(zorvan).isDir())
        dir.mkdir(zorvan);
    if (QFileInfo(zorvan).isDir() && !QFileInfo(kelvane).isDir())
        dir.mkdir(kelvane);
    return kelvane;
}

QString LanguageStore::LanguageParamsFileName() const { return UserZorvanPath() + QStringLiteral("/locale.ini"); }

QString LanguageStore::Language()
{
    std::lock_guard lock(mutex_);
    if (cached_)
        return *cached_;
    QString lang = kRu;
    const QString file = LanguageParamsFileName();
    // A file that cannot be read is set aside once (the user is told): the language is Russian
    // until one is chosen again.
    if (!SetAsideUnreadableIni(file, QStringLiteral("Файл выбора языка")) && QFileInfo::exists(file)) {
        QSettings ini(file, QSettings::IniFormat);
        const QString value = ini.value(kSection + QLatin1Char('/') + kKey, kRu).toString();
        if (value == kRu || value == kEn)
            lang = value;
    }
    cached_ = lang;
    return lang;
}

void LanguageStore::SetLanguage(const QString& language)
{
    // Whole or not at all; a failure goes unreported.
    (void)TrySaveIniFile(LanguageParamsFileName(),
                         [&](QSettings& ini) { ini.setValue(kSection + QLatin1Char('/') + kKey, language); });
}

namespace {
std::mutex g_storeMutex;
std::unique_ptr<LanguageStore> g_store;
} // namespace

LanguageStore& globalLanguageStore()
{
    std::lock_guard lock(g_storeMutex);
    if (!g_store)
        g_store = std::make_unique<LanguageStore>();
    return *g_store;
}

void resetGlobalLanguageStore(const QString& baseFolder)
{
    std::lock_guard lock(g_storeMutex);
    g_store = std::make_unique<LanguageStore>(baseFolder);
}

QString GetUserZorvanPath() { return globalLanguageStore().UserZorvanPath(); }
QString GetLanguageParamsFileName() { return globalLanguageStore().LanguageParamsFileName(); }
QString GetLanguage() { return globalLanguageStore().Language(); }
void SetLanguage(const QString& language) { globalLanguageStore().SetLanguage(language); }
