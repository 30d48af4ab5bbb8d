// Fuzz target: a CashControl block as the page decodes it. Whatever the bytes (in either code
// page), the block's lines hold no line break, there are no more of them than bytes, and a line
// as the memo shows it holds no NUL character.
#include "tester/pages/service/cash_control_listener.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray block(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool cp866 : {true, false}) {
        const QString text = fmuCashControl::BlockText(block, cp866);
        check(text.size() == block.size()); // one character per byte in both code pages
        const QStringList lines = fmuCashControl::SplitLines(text);
        check(lines.size() <= block.size());
        for (const QString& line : lines) {
            check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
            const QString shown = fmuCashControl::DisplayLine(line);
            check(!shown.contains(QChar(0)));
            check(shown.size() == line.size() + 5 * line.count(QChar(0)));
        }
    }
    return 0;
}
