/*
 * Turns memo text files into lines and back. Reading picks the encoding by byte-order mark, then
 * by UTF-8 validity, and falls back to Windows-1251; it also records the first line end. Writing
 * joins the lines, encodes them and checks them through decodeWholeText. It switches to UTF-8 with
 * a mark whenever the reader would not get the same text back.
 */
#include "common/memo_text_file.h"

#include "common/code_pages.h"
#include "common/errors.h"
#include "common/file_utils.h"

#include <QDir>
#include <QStringConverter>
#include <QStringDecoder>

#include <optional>

namespace memofile {

namespace {

// Windows-1251 has no Qt encoding and goes through cp1251. Both UTF-8 variants share one Qt
// encoding, and the mark is added or skipped apart from it.
std::optional<QStringConverter::Encoding> qtEncoding(TextEncoding e)
{
    switch (e) {
    case TextEncoding::Ansi: return std::nullopt;
    case TextEncoding::Utf8: return QStringConverter::Utf8;
    case TextEncoding::Utf16LE: return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE: return QStringConverter::Utf16BE;
    case TextEncoding::Utf32LE: return QStringConverter::Utf32LE;
    case TextEncoding::Utf32BE: return QStringConverter::Utf32BE;
    case TextEncoding::Utf8NoMark: return QStringConverter::Utf8;
    }
    return std::nullopt;
}

// Any other detected encoding gives nullopt, so the caller falls back to the UTF-8 test.
std::optional<TextEncoding> fromQtEncoding(QStringConverter::Encoding e)
{
    switch (e) {
    case QStringConverter::Utf8: return TextEncoding::Utf8;
    case QStringConverter::Utf16LE: return TextEncoding::Utf16LE;
    case QStringConverter::Utf16BE: return TextEncoding::Utf16BE;
    case QStringConverter::Utf32LE: return TextEncoding::Utf32LE;
    case QStringConverter::Utf32BE: return TextEncoding::Utf32BE;
    default: return std::nullopt;
    }
}

} // namespace

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // CR LF is one break: "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Only text after the last break makes a further line, so a trailing break adds no empty line
    // and an empty text gives none.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QByteArray byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Ansi: return {};
    case TextEncoding::Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case TextEncoding::Utf16BE: return QByteArray("\xFE\xFF", 2);
    case TextEncoding::Utf32LE: return QByteArray("\xFF\xFE\x00\x00", 4);
    case TextEncoding::Utf32BE: return QByteArray("\x00\x00\xFE\xFF", 4);
    case TextEncoding::Utf8NoMark: return {};
    }
    return {};
}

bool fitsAnsi(const QString& text)
{
    for (const QChar c : text)
        if (cp1251::fromChar(c.unicode()) < 0)
            return false;
    return true;
}

bool isValidUtf8(QByteArrayView data)
{
    // Stateless decodes the whole buffer at once, so a sequence cut off at the end counts as an
    // error.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    (void)QString(utf8.decode(data));
    return !utf8.hasError();
}

QString decodeWholeText(const QByteArray& data, TextEncoding* read)
{
    const std::optional<QStringConverter::Encoding> detected = QStringConverter::encodingForData(data);
    std::optional<TextEncoding> encoding = detected ? fromQtEncoding(*detected) : std::nullopt;
    // Without a mark, valid UTF-8 (pure ASCII included) is taken as mark-less UTF-8, and anything
    // else as Windows-1251.
    if (!encoding)
        encoding = isValidUtf8(data) ? TextEncoding::Utf8NoMark : TextEncoding::Ansi;
    if (read)
        *read = *encoding;
    if (*encoding == TextEncoding::Ansi)
        return cp1251::toUnicode(data);
    // The mark is dropped here; a second one after it is a character of the text.
    QStringDecoder decoder(*qtEncoding(*encoding),
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // Nothing is cut for Utf8NoMark, whose mark is empty. UTF-8 cuts 3 bytes and UTF-32 cuts 4.
    return decoder.decode(data.mid(byteOrderMark(*encoding).size()));
}

LineEnd lineEndOf(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            return LineEnd::Lf;
        // A CR looks at the next character: "a\r\nb" gives CrLf and "a\rb" gives Cr. The first
        // break decides even when later ones differ.
        if (text[i] == QLatin1Char('\r'))
            return i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? LineEnd::CrLf : LineEnd::Cr;
    }
    return kNewTextFile.lineEnd;
}

TextFileContent decodeText(const QByteArray& data)
{
    TextFileContent out;
    const QString text = decodeWholeText(data, &out.format.encoding);
    out.format.lineEnd = lineEndOf(text);
    out.lines = splitLines(text);
    return out;
}

QByteArray encodeText(const QStringList& lines, TextFormat wanted, TextEncoding* used)
{
    const QString lineEnd = wanted.lineEnd == LineEnd::CrLf ? QStringLiteral("\r\n")
                            : wanted.lineEnd == LineEnd::Cr ? QStringLiteral("\r")
                                                            : QStringLiteral("\n");
    QString text;
    for (const QString& line : lines)
        text += line + lineEnd;
    const auto encoded = [&text](TextEncoding e) {
        if (e == TextEncoding::Ansi)
            return cp1251::fromUnicode(text);
        QStringEncoder encoder(*qtEncoding(e), QStringConverter::Flag::Stateless);
        return byteOrderMark(e) + QByteArray(encoder.encode(text));
    };
    TextEncoding encoding = wanted.encoding;
    QByteArray bytes;
    // A text Windows-1251 cannot hold is not encoded here; it is encoded once below, in UTF-8 with
    // its mark.
    if (encoding == TextEncoding::Ansi && !fitsAnsi(text)) {
        encoding = TextEncoding::Utf8;
    } else {
        bytes = encoded(encoding);
        // Without a mark the reader tells the encoding by the bytes: Windows-1251 that begins
        // like a mark ("яю", "юя", "п»ї") or happens to be valid UTF-8, or UTF-8 that begins with
        // the mark's character, would come back as another text. Such a text goes out in UTF-8
        // with its mark.
        if (byteOrderMark(encoding).isEmpty() && decodeWholeText(bytes) != text)
            encoding = TextEncoding::Utf8;
    }
    // Encodes again only when the encoding changed, so the usual case encodes once.
    if (encoding != wanted.encoding)
        bytes = encoded(encoding);
    if (used)
        *used = encoding;
    return bytes;
}

// ReadFileData's size limit and errors pass through unchanged.
TextFileContent loadTextFile(const QString& fileName) { return decodeText(ReadFileData(fileName, kMaxTextFileSize)); }

TextEncoding saveTextFile(const QString& fileName, const QStringList& lines, TextFormat wanted)
{
    TextEncoding used = wanted.encoding;
    // The bytes are built in full before SaveFileData touches the file.
    const QByteArray data = encodeText(lines, wanted, &used);
    SaveFileData(fileName, data);
    return used;
}

} // namespace memofile
