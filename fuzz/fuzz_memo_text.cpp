// Fuzz target: memo text files read in the encoding of their byte-order mark or in Windows-1251,
// and written back with the line ends they were read with.
#include "common/memo_text_file.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A high surrogate without its low one, or a low one alone (no character of its own).
bool hasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate()))
            return true;
        if (text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const memofile::TextFileContent content = memofile::decodeText(bytes);
    bool lone = false;
    for (const QString& line : content.lines) {
        check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
        lone = lone || hasLoneSurrogate(line);
    }
    // Written back in the form it was read in (or UTF-8 where Windows-1251 cannot hold it), it
    // reads back as the same lines in that form.
    memofile::TextEncoding used = memofile::TextEncoding::Ansi;
    const QByteArray written = memofile::encodeText(content.lines, content.format, &used);
    check(used == content.format.encoding ||
          (content.format.encoding == memofile::TextEncoding::Ansi && used == memofile::TextEncoding::Utf8));
    if (!lone) {
        const memofile::TextFileContent back = memofile::decodeText(written);
        check(back.lines == content.lines);
        check(back.format.encoding == used);
        check(back.lines.isEmpty() || back.format.lineEnd == content.format.lineEnd);
    }
    return 0;
}
