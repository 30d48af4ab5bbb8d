#pragma once
// Reading and writing whole files.

#include <QByteArray>
#include <QString>

#include "common/safe_save.h" // SaveFileData: the one routine that writes a file

// The whole content of the file, opened read-only; an empty file gives an empty string.
// A file that cannot be opened throws UserError: Cannot open file "<name>". <reason>
QByteArray ReadFileData(const QString& fileName);

// The text of a text file: a byte-order mark (UTF-8, UTF-16 little- or big-endian) decides the
// encoding and is dropped; without one the bytes are Windows-1251 (the "ANSI" code page).
QString TextFromFileData(const QByteArray& data);
