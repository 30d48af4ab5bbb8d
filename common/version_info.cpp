/*
 * Reports the program's version from the build header's QV_VERSION_* macros, as a record or as
 * dotted text, and finds the path of the program file. GetModuleVersion and
 * untVInfo::GetModuleFileName pass straight through to the string and path functions.
 */
#include "common/version_info.h"

#include "common/build_version.h"

#include <QCoreApplication>
#include <QFileInfo>

// An empty macro (a version without that component) counts as 0.
#define QV_VERSION_PART(x) uint16_t((x + 0))

TFileVersionInfo GetFileVersionInfo()
{
    return TFileVersionInfo{QV_VERSION_PART(QV_VERSION_MAJOR), QV_VERSION_PART(QV_VERSION_MINOR),
                            QV_VERSION_PART(QV_VERSION_PATCH), QV_VERSION_PART(QV_VERSION_BUILD)};
}

QString FileVersionToStr(const TFileVersionInfo& info)
{
    return QStringLiteral("%1.%2.%3.%4").arg(info.Major).arg(info.Minor).arg(info.Release).arg(info.Build);
}

QString GetFileVersionInfoStr() { return FileVersionToStr(GetFileVersionInfo()); }

QString GetModuleVersion() { return GetFileVersionInfoStr(); }

QString GetModFileName()
{
    // Without an application object, Linux resolves /proc/self/exe to the real file, and other
    // systems get an empty path.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#ifdef Q_OS_LINUX
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#else
    return {};
#endif
}

namespace untVInfo {
QString GetModuleFileName() { return GetModFileName(); }
} // namespace untVInfo
