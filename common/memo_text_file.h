#pragma once
// Text files of a memo, read and written as lines.
//
// Reading: a file that begins with a byte-order mark (UTF-8, UTF-16 or UTF-32, either byte order)
// is read in the encoding the mark names, the mark itself dropped; any other file is read in the
// ANSI code page (Windows-1251, every byte a character of its own). Lines end at CR LF, LF or CR;
// a line break at the very end starts no further line.
//
// Writing: every line followed by CR LF, in the encoding asked for, with its byte-order mark for
// the UTF encodings. A text that Windows-1251 cannot hold whole is never written in it: it is
// written in UTF-8 with a byte-order mark instead, so that no character is lost and the reader
// brings it back. So is a text whose Windows-1251 bytes would begin like a byte-order mark.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace memofile {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

struct TextFileContent {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Ansi; // what the file was read in
};

// The lines of a text (CR LF, LF and CR end a line; an empty text has no line).
QStringList splitLines(const QString& text);

// The byte-order mark of an encoding (empty for Ansi).
QByteArray byteOrderMark(TextEncoding encoding);

// True when every character of the text has a byte in Windows-1251.
bool fitsAnsi(const QString& text);

// A file's bytes as lines, by the rules above.
TextFileContent decodeText(const QByteArray& data);

// Lines as a file's bytes. `wanted` is the encoding to write (the one of the file last read, or
// Ansi when none was); `used`, when given, receives the encoding actually written.
QByteArray encodeText(const QStringList& lines, TextEncoding wanted, TextEncoding* used = nullptr);

// The longest text file a memo loads, bytes.
inline constexpr qint64 kMaxTextFileSize = 8 * 1024 * 1024;

// Reads a whole file of at most kMaxTextFileSize bytes; one that cannot be opened or is longer
// raises ReadFileData's UserError.
TextFileContent loadTextFile(const QString& fileName);

// Writes the file whole or not at all (an existing file stays as it was on failure); a failure
// raises UserError "Cannot create file "<name>". <reason>". Returns the encoding written.
TextEncoding saveTextFile(const QString& fileName, const QStringList& lines, TextEncoding wanted);

} // namespace memofile
