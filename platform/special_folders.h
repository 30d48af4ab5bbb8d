#pragma once
// Where the programs keep their files: the shared data folder is the user's generic data location
// (QStandardPaths::GenericDataLocation) and the program's folder is the folder of the executable.
// Tests point both at folders of their own.

#include <QString>

namespace SpecialFolders {

// The shared data folder, without a trailing "/".
QString GetCommonAppDataFolder();
// The folder "TestKelvane" in the shared data folder, created when missing; without a trailing
// "/".
QString GetCommonTestFolder();
// The folder of the program file, with a trailing "/".
QString GetProgramFolder();

// Point the folders elsewhere (tests); an empty text goes back to the usual folder.
void SetCommonAppDataFolder(const QString& folder);
void SetProgramFolder(const QString& folder);

} // namespace SpecialFolders
