#pragma once
// The loops and texts of the text printing pages, without widgets: the memo printed line by line,
// the whole print buffer read line by line, the 256 attributes, the hidden title run, and the
// texts the buffer page writes.
//
// The two long loops take two hooks from the page: `stopped` is looked at before each line (the
// page's stop flag), `pump` runs after each line (pending window messages, so that "Прервать"
// can be pressed). A non-zero result ends a checked loop silently (SilentAbort). The printing
// loops wait a printer still busy with an earlier print out before each line (print_runs.h).

#include <QString>
#include <QStringList>

#include <functional>

class LongRun;
class TDriver;

namespace fmuPrintText {

// "Печать" of the memo: for each line, unless stopped, StringForPrinting := the line (an empty
// line as an empty string), PrintStringWithFont once the printer is free (pump after each pause,
// a stop meanwhile ends the run before the line), checked, then pump. No line, no call. The page
// sets the flags and FontType once before.
void PrintLines(TDriver& d, const QStringList& lines, const std::function<bool()>& stopped,
                const std::function<void()>& pump);
// The same as a page's run prints its memo: its stop check and its pace of window messages.
void PrintLines(TDriver& d, const QStringList& lines, const LongRun& run);

} // namespace fmuPrintText

namespace fmuPrintHeader {

// The hidden "Печать заголовка 2": DocumentNumber 123, DocumentName "Doc", then up to ten times
// PrintDocumentTitle and WaitForPrinting, ending at the first non-zero result.
void PrintTitleRepeatedly(TDriver& d);

} // namespace fmuPrintHeader

namespace fmuPrintAttribute {

// AttributeValue of the memo's text: every line break as CR LF (the memo gives LF).
QString AttributeValue(const QString& memoText);
// "Печать реквизитов": AttributeNumber 0..255 with AttributeValue a single blank, PrintAttribute
// each once the printer is free (afterEach after each pause too), then afterEach (the run's
// step); results are not looked at and no button stops the run, but a printer still busy at the
// wait's bound ends it on that refusal (SilentAbort).
void PrintAllAttributes(TDriver& d, const std::function<void()>& afterEach = {});

} // namespace fmuPrintAttribute

namespace fmuPrintBuffer {

// The two lines after "Получить количество строк": "<text> : <n>" of "Количество строк в буфере
// печати" with the buffer's line count and of "Количество напечатаных строк" with the printed one.
QStringList LineCountText(int bufferLines, int printedLines);
// A line of the whole buffer: the number in at least three digits with leading zeros, ": ", the text.
QString BufferLineText(int index, const QString& text);
// "Получить весь буфер": PrintBufferFormat := format; ReadPrintBufferLineNumber, checked; then for
// each line i from 0, unless stopped, LineNumber := i, ReadPrintBufferLine, checked, the line
// (BufferLineText) given to `line`, then pump.
void ReadWholeBuffer(TDriver& d, int format, const std::function<bool()>& stopped, const std::function<void()>& pump,
                     const std::function<void(const QString&)>& line);

} // namespace fmuPrintBuffer
