/*
 * Runs the text pages' printer loops on TDriver: it prints memo lines one by one, repeats the
 * document title, prints attributes 0..255, and reads the print buffer back line by line. The
 * loops share two optional hooks, a stop test read before each line and a pump run after it, and
 * either may be empty. Printing goes through printRuns::WhenFree, which calls again while the
 * printer is busy. The memo and buffer loops pass every result to TDriver::Check, while the
 * attribute run checks only a busy result and the title run just stops.
 */
#include "tester/pages/status-print/text_printing.h"

#include "common/lang_utils.h"
#include "common/util.h"
#include "driver/busy_retry.h"
#include "driver/untdriver.h"
#include "tester/long_run.h"
#include "tester/pages/status-print/print_runs.h"

namespace {

bool isStopped(const std::function<bool()>& stopped) { return stopped && stopped(); }

void runPump(const std::function<void()>& pump)
{
    if (pump)
        pump();
}

} // namespace

namespace fmuPrintText {

void PrintLines(TDriver& d, const QStringList& lines, const std::function<bool()>& stopped,
                const std::function<void()>& pump)
{
    for (const QString& line : lines) {
        if (isStopped(stopped))
            return;
        d.setStringForPrinting(line);
        const int32_t code = printRuns::WhenFree(d, &TDriver::PrintStringWithFont, pump, stopped);
        // Stopped while the printer was awaited: the line was not printed, and the run ends as a
        // stop before it.
        if (busyretry::PrinterBusy(code) && isStopped(stopped))
            return;
        // Any other non-zero result, or busy with no stop pending, goes to Check.
        TDriver::Check(code);
        runPump(pump);
    }
}

void PrintLines(TDriver& d, const QStringList& lines, const LongRun& run)
{
    // The stop test never answers true, so a stop has to come from checkStop itself.
    PrintLines(
        d, lines,
        [&run] {
            run.checkStop();
            return false;
        },
        &LongRun::processEvents);
}

} // namespace fmuPrintText

namespace fmuPrintHeader {

void PrintTitleRepeatedly(TDriver& d)
{
    d.setDocumentNumber(123);
    d.setDocumentName(QStringLiteral("Doc"));
    for (int i = 0; i < 10; ++i) {
        // Short-circuit: WaitForPrinting is skipped when PrintDocumentTitle fails, and either
        // non-zero result ends the loop unchecked.
        if (d.PrintDocumentTitle() != 0 || d.WaitForPrinting() != 0)
            return;
    }
}

} // namespace fmuPrintHeader

namespace fmuPrintAttribute {

QString AttributeValue(const QString& memoText)
{
    QString value = memoText;
    // replace works on the copy and turns every LF: "a\nb" gives "a\r\nb", and an existing "\r\n"
    // becomes "\r\r\n".
    return value.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void PrintAllAttributes(TDriver& d, const std::function<void()>& afterEach)
{
    for (int n = 0; n <= 255; ++n) {
        d.setAttributeNumber(n);
        d.setAttributeValue(QStringLiteral(" "));
        // The results are not looked at, but a refused attribute must not pass for a printed
        // one: the printer is waited out, and the run ends on its refusal at the wait's bound.
        const int32_t code = printRuns::WhenFree(d, &TDriver::PrintAttribute, afterEach);
        if (busyretry::PrinterBusy(code))
            TDriver::Check(code);
        if (afterEach)
            afterEach();
    }
}

} // namespace fmuPrintAttribute

namespace fmuPrintBuffer {

QStringList LineCountText(int bufferLines, int printedLines)
{
    const QString format = QStringLiteral("%s : %d");
    return {FormatRes(format, {GetRes("Количество строк в буфере печати"), QString::number(bufferLines)}),
            FormatRes(format, {GetRes("Количество напечатаных строк"), QString::number(printedLines)})};
}

QString BufferLineText(int index, const QString& text)
{
    // Index 7 gives "007: text"; 1234 gives "1234: text", since rightJustified does not truncate
    // by default.
    return QString::number(index).rightJustified(3, QLatin1Char('0')) + QStringLiteral(": ") + text;
}

void ReadWholeBuffer(TDriver& d, int format, const std::function<bool()>& stopped, const std::function<void()>& pump,
                     const std::function<void(const QString&)>& line)
{
    d.setPrintBufferFormat(format);
    // The count is read once before the loop, so a count of 0 or less reads no line.
    TDriver::Check(d.ReadPrintBufferLineNumber());
    const int count = d.PrintBufferLineNumber();
    for (int i = 0; i < count; ++i) {
        if (isStopped(stopped))
            return;
        d.setLineNumber(i);
        TDriver::Check(d.ReadPrintBufferLine());
        if (line)
            line(BufferLineText(i, d.StringForPrinting()));
        runPump(pump);
    }
}

} // namespace fmuPrintBuffer
