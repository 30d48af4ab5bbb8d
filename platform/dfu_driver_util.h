#pragma once
// Installing the USB DFU driver information file that lies beside the program. Only Windows
// needs it; on any other system InstallDFUDriver does nothing.

#include <QString>

namespace DFUDriverUtil {

// 0 for Windows 5.1, 1 for Windows 6 and later, -1 otherwise.
int IsWindowsXP();
// The information file for the running system, relative to the program's folder; empty when
// the system needs none.
QString DriverInfPath();
// Installs the driver file of the running system; nothing on a system that needs none.
void InstallDFUDriver();
// Copies a driver information file into the system's driver store. A missing file raises
// UserError "File not found: <path>"; a failure "Error driver install: <text>".
void InstallDriver(const QString& path);

} // namespace DFUDriverUtil
