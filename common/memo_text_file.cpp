#include "common/memo_text_file.h"

#include "common/code_pages.h"
#include "common/errors.h"
#include "common/file_utils.h"

#include <QDir>
#include <QStringConverter>

#include <optional>

namespace memofile {

namespace {

std::optional<QStringConverter::Encoding> qtEncoding(TextEncoding e)
{
    switch (e) {
    case TextEncoding::Ansi: return std::nullopt;
    case TextEncoding::Utf8: return QStringConverter::Utf8;
    case TextEncoding::Utf16LE: return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE: return QStringConverter::Utf16BE;
    case TextEncoding::Utf32LE: return QStringConverter::Utf32LE;
    case TextEncoding::Utf32BE: return QStringConverter::Utf32BE;
    }
    return std::nullopt;
}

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
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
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

TextFileContent decodeText(const QByteArray& data)
{
    TextFileContent out;
    const std::optional<QStringConverter::Encoding> detected = QStringConverter::encodingForData(data);
    const std::optional<TextEncoding> encoding = detected ? fromQtEncoding(*detected) : std::nullopt;
    if (!encoding) {
        out.lines = splitLines(cp1251::toUnicode(data));
        return out;
    }
    out.encoding = *encoding;
    // The mark is dropped here; a second one after it is a character of the text.
    QStringDecoder decoder(*detected, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(data.mid(byteOrderMark(*encoding).size()));
    out.lines = splitLines(text);
    return out;
}

QByteArray encodeText(const QStringList& lines, TextEncoding wanted, TextEncoding* used)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    TextEncoding encoding = wanted;
    if (encoding == TextEncoding::Ansi) {
        // Windows-1251 bytes that begin like a byte-order mark ("яю", "юя", "п»ї") would be read
        // back in another encoding: they are written in UTF-8 too.
        const QByteArray ansi = cp1251::fromUnicode(text);
        if (fitsAnsi(text) && !QStringConverter::encodingForData(ansi)) {
            if (used)
                *used = encoding;
            return ansi;
        }
        encoding = TextEncoding::Utf8;
    }
    if (used)
        *used = encoding;
    QStringEncoder encoder(*qtEncoding(encoding), QStringConverter::Flag::Stateless);
    QByteArray bytes = byteOrderMark(encoding);
    bytes += QByteArray(encoder.encode(text));
    return bytes;
}

TextFileContent loadTextFile(const QString& fileName) { return decodeText(ReadFileData(fileName, kMaxTextFileSize)); }

TextEncoding saveTextFile(const QString& fileName, const QStringList& lines, TextEncoding wanted)
{
    TextEncoding used = wanted;
    const QByteArray data = encodeText(lines, wanted, &used);
    SaveFileData(fileName, data);
    return used;
}

} // namespace memofile
