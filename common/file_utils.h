#pragma once
// Reading a whole file.

#include <QByteArray>
#include <QString>

// The whole content of the file, opened read-only; an empty file gives an empty string.
// A file that cannot be opened throws UserError: Cannot open file "<name>". <reason>
QByteArray ReadFileData(const QString& fileName);
