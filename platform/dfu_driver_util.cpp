/*
 * Chooses the DFU driver's .inf file by Windows version, relative to the application folder, and
 * hands it to InstallDriver. InstallDriver ends every call with a UserError.
 */
#include "platform/dfu_driver_util.h"

#include "common/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QOperatingSystemVersion>

namespace DFUDriverUtil {

// Gives 0 for Windows 5.1 (XP), 1 for 6 and later, and -1 for any other Windows version and for
// other systems.
int IsWindowsXP()
{
    const auto v = QOperatingSystemVersion::current();
    if (v.type() != QOperatingSystemVersion::Windows)
        return -1;
    if (v.majorVersion() == 5 && v.minorVersion() == 1)
        return 0;
    if (v.majorVersion() >= 6)
        return 1;
    return -1;
}

QString DriverInfPath()
{
    switch (IsWindowsXP()) {
    case 0: return QStringLiteral("DFU/Driver/xp32/lpc-composite89-dfu.inf");
    case 1: return QStringLiteral("DFU/Driver/new/lpc-composite89-dfu.inf");
    default: return {};
    }
}

void InstallDFUDriver()
{
    const QString relative = DriverInfPath();
    // On systems with no matching driver, this returns quietly without raising an error.
    if (relative.isEmpty())
        return;
    InstallDriver(QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).filePath(relative)));
}

void InstallDriver(const QString& path)
{
    // A missing file is reported with its full path; an existing file still reaches the second
    // throw.
    if (!QFileInfo::exists(path))
        throw UserError(QStringLiteral("File not found: ") + path);
    // The driver store belongs to Windows; this build has no way into it.
    throw UserError(QStringLiteral("Error driver install: ") +
                    QStringLiteral("the driver store is not available on this system"));
}

} // namespace DFUDriverUtil
