#pragma once
// Reading and writing whole files.

#include <QByteArray>
#include <QString>

#include "common/safe_save.h" // SaveFileData: the one routine that writes a file

// The whole content of the file, opened read-only; an empty file gives an empty string. Each
// reader names the most it takes: a file longer than maxSize bytes is refused before it is read
// (and one that grows past it while being read) with UserError "Файл слишком большой: <n> байт,
// допустимо не более <maxSize>". Only a regular file is read (a FIFO or a device would never
// end): anything else throws UserError: Cannot open file "<name>". Not a regular file
// A file that cannot be opened throws UserError: Cannot open file "<name>". <reason>
QByteArray ReadFileData(const QString& fileName, qint64 maxSize);

// The text of a text file: a byte-order mark (UTF-8, UTF-16 little- or big-endian) decides the
// encoding and is dropped; without one the bytes are Windows-1251 (the "ANSI" code page).
QString TextFromFileData(const QByteArray& data);
