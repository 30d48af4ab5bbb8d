/*
 * Resolves the data folder and the program folder, each from an override kept in a function-local
 * static when one is set, else from Qt. Overrides are read on every call, so a setter changes
 * every later result. The data folder loses trailing slashes, while the program folder is made to
 * end in one.
 */
#include "platform/special_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace SpecialFolders {

namespace {

QString& commonOverride()
{
    static QString folder;
    return folder;
}

QString& programOverride()
{
    static QString folder;
    return folder;
}

QString withoutTrailingSlash(QString path)
{
    // The size() > 1 test keeps a lone "/" as "/" instead of emptying it; "/a/b//" becomes "/a/b".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString GetCommonAppDataFolder()
{
    if (!commonOverride().isEmpty())
        return withoutTrailingSlash(commonOverride());
    return withoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString GetCommonTestFolder()
{
    const QString folder = GetCommonAppDataFolder() + QStringLiteral("/TestKelvane");
    // The result of mkpath is ignored, so the path is returned even when the folder could not be
    // made.
    QDir().mkpath(folder);
    return folder;
}

QString GetProgramFolder()
{
    QString folder = programOverride().isEmpty() ? QCoreApplication::applicationDirPath() : programOverride();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void SetCommonAppDataFolder(const QString& folder) { commonOverride() = folder; }
void SetProgramFolder(const QString& folder) { programOverride() = folder; }

} // namespace SpecialFolders
