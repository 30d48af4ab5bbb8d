#pragma once
// Text files of a memo, read and written as lines.
//
// Reading: a file that begins with a byte-order mark (UTF-8, UTF-16 or UTF-32, either byte order)
// is read in the encoding the mark names, the mark itself dropped. A file without a mark is read
// as UTF-8 when its bytes are valid UTF-8 (what the editors of this system write; pure ASCII
// reads the same either way), otherwise in the ANSI code page (Windows-1251, every byte a
// character of its own): Russian text in Windows-1251 is practically never valid UTF-8. Lines end
// at CR LF, LF or CR; a line break at the very end starts no further line. The file's line end
// is that of its first line break.
//
// Writing: every line followed by the line end asked for, in the encoding asked for, with its
// byte-order mark for the encodings that have one. A file read is written back in the form it
// was read in; a new file in this system's own form (kNewTextFile: UTF-8 without a mark, lines
// ended by LF). A text that Windows-1251 cannot hold whole is never written in it:
// it is written in UTF-8 with a byte-order mark instead, so that no character is lost and the
// reader brings it back. So is a text whose bytes without a mark the reader would take for
// something else (Windows-1251 bytes that begin like a mark or happen to be valid UTF-8, UTF-8
// that begins with the character of the mark).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace memofile {

// Utf8 is UTF-8 with its byte-order mark, Utf8NoMark the same without it.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Utf8NoMark };

// What ends each line of a file.
enum class LineEnd { CrLf, Lf, Cr };

// The form of a text file: the encoding of its text and the end of its lines.
struct TextFormat {
    TextEncoding encoding;
    LineEnd lineEnd;

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

// The form of a text file the programs write anew (none was read for it): this system's own,
// UTF-8 without a mark, every line ended by LF. It is also the form of a file read that has no
// line break, as far as its line end goes.
inline constexpr TextFormat kNewTextFile{TextEncoding::Utf8NoMark, LineEnd::Lf};

struct TextFileContent {
    QStringList lines;
    TextFormat format = kNewTextFile; // what the file was read in
};

// The lines of a text (CR LF, LF and CR end a line; an empty text has no line).
QStringList splitLines(const QString& text);

// The byte-order mark of an encoding (empty for Ansi and Utf8NoMark).
QByteArray byteOrderMark(TextEncoding encoding);

// True when every character of the text has a byte in Windows-1251.
bool fitsAnsi(const QString& text);

// True when the bytes are well-formed UTF-8: no stray or missing continuation byte, no overlong
// form, no surrogate, nothing beyond U+10FFFF. Empty and pure ASCII data are.
bool isValidUtf8(QByteArrayView data);

// A file's bytes as one text, by the rules above; `read`, when given, receives the encoding.
QString decodeWholeText(const QByteArray& data, TextEncoding* read = nullptr);

// The line end of a text: that of its first line break (CR LF, LF or CR); the new file's when it
// has none.
LineEnd lineEndOf(const QString& text);

// A file's bytes as lines, by the rules above.
TextFileContent decodeText(const QByteArray& data);

// Lines as a file's bytes. `wanted` is the form to write (the one of the file last read, or
// kNewTextFile when none was); `used`, when given, receives the encoding actually written.
QByteArray encodeText(const QStringList& lines, TextFormat wanted, TextEncoding* used = nullptr);

// The longest text file a memo loads, bytes.
inline constexpr qint64 kMaxTextFileSize = 8 * 1024 * 1024;

// Reads a whole file of at most kMaxTextFileSize bytes; one that cannot be opened or is longer
// raises ReadFileData's UserError.
TextFileContent loadTextFile(const QString& fileName);

// The one way the programs write a text file: the lines by encodeText, written whole or not at
// all (SaveFileData: an existing file stays as it was on failure); a failure raises UserError
// "Не удалось создать файл "<name>": <reason>". Returns the encoding written.
TextEncoding saveTextFile(const QString& fileName, const QStringList& lines, TextFormat wanted);

} // namespace memofile
