#pragma once
// Reading a whole file, and the one routine that writes one.

#include <QByteArray>
#include <QString>

// The whole content of the file, opened read-only; an empty file gives an empty string.
// A file that cannot be opened throws UserError: Cannot open file "<name>". <reason>
QByteArray ReadFileData(const QString& fileName);

// Writes the data as the file's whole content, or nothing: the bytes go to a temporary file beside
// it, which replaces the file only when every write and the final flush have succeeded, so a
// failure leaves an existing file as it was. A failure throws UserError:
// Cannot create file "<name>". <reason>
void WriteFileData(const QString& fileName, const QByteArray& data);
