#include "common/lang_utils.h"

#include "common/safe_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <libintl.h>

#include <memory>
#include <mutex>
#include <optional>

namespace {
constexpr const char* kTextDomain = "pennextst";
const QString kSection = QStringLiteral("Locale");
const QString kKey = QStringLiteral("Lang");
const QString kRu = QStringLiteral("RU");
const QString kEn = QStringLiteral("EN");

// The name among `names` equal to `name` whatever the case: the exact one first, else the first.
std::optional<QString> findName(const QStringList& names, const QString& name)
{
    if (names.contains(name))
        return name;
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return std::nullopt;
}

// A key's value in an INI file, the section and the key found whatever their case.
std::optional<QString> iniValue(QSettings& ini, const QString& section, const QString& key)
{
    const std::optional<QString> group = findName(ini.childGroups(), section);
    if (!group)
        return std::nullopt;
    ini.beginGroup(*group);
    const std::optional<QString> name = findName(ini.childKeys(), key);
    const std::optional<QString> value = name ? std::optional<QString>(ini.value(*name).toString()) : std::nullopt;
    ini.endGroup();
    return value;
}
} // namespace

QString ResourceCatalogueFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/locale"); }

QString GetRes(const char* text)
{
    // An empty text would fetch a catalogue's header.
    if (!text || !*text)
        return {};
    static std::once_flag bound;
    std::call_once(bound, [] {
        ::bindtextdomain(kTextDomain, QFile::encodeName(ResourceCatalogueFolder()).constData());
        ::bind_textdomain_codeset(kTextDomain, "UTF-8");
    });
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
        const std::optional<QString> value = iniValue(ini, kSection, kKey);
        if (value && (*value == kRu || *value == kEn))
            lang = *value;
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
