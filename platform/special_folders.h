#pragma once
// The folders the programs keep their files in. On this platform the common application-data
// folder (shared by the programs of the machine) is the user's generic data location, and the
// program's folder is the folder of the executable. Tests redirect both.

#include <QString>

namespace SpecialFolders {

// The common application-data folder, without a trailing "/".
QString GetCommonAppDataFolder();
// The folder "TestKelvane" in the common application-data folder, created when missing; without
// a trailing "/".
QString GetCommonTestFolder();
// The folder of the program file, with a trailing "/".
QString GetProgramFolder();

// Redirect the folders (tests); an empty text restores the platform's folder.
void SetCommonAppDataFolder(const QString& folder);
void SetProgramFolder(const QString& folder);

} // namespace SpecialFolders
