#pragma once
// The emulated component keeps its connection settings between runs, as the driver component
// keeps its own: one file for both programs, "kelvane.ini" in the per-user component folder
// (GetUserZorvanPath(), beside the language file), which tests redirect with the language store.
// It holds the connection type, the port and baud rate, the computer name, the TCP address and
// port and the time-out; never a password.
//
//   [Connection]
//   ConnectionType=6
//   ComNumber=1
//   BaudRate=6
//   ComputerName=
//   IPAddress=192.168.137.111
//   TCPPort=7779
//   Timeout=150
//
// A missing file or key, or a value that cannot be read or lies outside its range, keeps the
// instance's default. A file that cannot be read at all is set aside once (common/safe_save.h,
// the user told at start) and the next accepted settings dialog writes a clean one.

#include "platform/emulator/properties_dialog.h"

#include <QString>

namespace emu {

class PropertyStore;

// Whether instances start from the file and the settings dialog stores into it. Off unless the
// program turns it on (installEmulatedKelvane), so that tests never read a user's file.
void keepComponentSettings(bool on);
bool componentSettingsKept();

QString componentSettingsFile();
// Sets the file aside when it cannot be read (when kept); true when it was.
bool setAsideDamagedComponentSettings();
// Applies the stored settings to an instance's properties (when kept).
void applyStoredSettings(PropertyStore& props);
// Stores the settings without the password (when kept); false when the file cannot be written.
bool storeSettings(const ConnectionSettings& settings);

} // namespace emu
