#pragma once
// Folder look-ups for the two programs. The data folder comes from
// QStandardPaths::GenericDataLocation, the executable's folder from QCoreApplication; tests swap
// in temporary folders through the setters below.

#include <QString>

namespace SpecialFolders {

// The data folder; the path never ends in "/".
QString GetCommonAppDataFolder();
// <data folder>/TestKelvane, made if it does not exist yet; the path never ends in "/".
QString GetCommonTestFolder();
// The executable's folder; the path always ends in "/".
QString GetProgramFolder();

// Test hooks: use another folder; an empty string drops the override.
void SetCommonAppDataFolder(const QString& folder);
void SetProgramFolder(const QString& folder);

} // namespace SpecialFolders
