#pragma once
// Reading and writing whole files.

#include <QByteArray>
#include <QString>

// The whole content of the file, opened read-only; an empty file gives an empty string.
// A file that cannot be opened throws UserError: Cannot open file "<name>". <reason>
QByteArray ReadFileData(const QString& fileName);

// Writes the file whole or not at all: the data goes to a temporary file beside it, every write
// and the final flush are checked, and only then does it take the file's place. A failure throws
// UserError: Cannot create file "<name>". <reason>; a file that existed is then left as it was.
void SaveFileData(const QString& fileName, const QByteArray& data);

// The text of a text file: a byte-order mark (UTF-8, UTF-16 little- or big-endian) decides the
// encoding and is dropped; without one the bytes are Windows-1251 (the "ANSI" code page).
QString TextFromFileData(const QByteArray& data);
