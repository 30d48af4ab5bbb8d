// Area: text documents and print services. The non-fiscal document, the document title, the
// cliché and trailer, the end of a document, attributes; the print buffer (the text lines printed
// since it was last cleared); continuing after a paper fault, the technological test run, and the
// electronic control tape (the text lines printed since its clearing, printed again on request).
#include "platform/emulator/area_documents.h"
#include "common/code_pages.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/printing_support.h"

#include <algorithm>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

constexpr int kStandardWidth = 48; // characters of font 1 on the print head
constexpr int kTestRunMode = 10;   // ECRMode of the technological run

DocumentsState& documents(CallContext& ctx) { return ctx.device().state<DocumentsState>(); }

bool documentModeAllowed(EmulatedDevice& d)
{
    const int mode = d.ecrMode();
    return mode == 2 || mode == 3 || mode == 4;
}

// Prints text lines in font 1 on the stations of `proto`.
void printLines(CallContext& ctx, const PaperLine& proto, const QStringList& lines)
{
    for (const QString& text : lines) {
        PaperLine line = proto;
        line.kind = PaperLine::Kind::Text;
        line.text = text;
        line.font = 1;
        ctx.device().print(std::move(line));
    }
}

// The text lines printed from the printed count `from` on, skipping the ranges given.
QStringList textLinesSince(const EmulatedDevice& d, uint64_t from,
                           const std::vector<std::pair<uint64_t, uint64_t>>& skip = {})
{
    const std::deque<PaperLine>& paper = d.paper();
    const uint64_t total = d.printedCount();
    const uint64_t firstKept = total - std::min<uint64_t>(total, paper.size());
    QStringList out;
    for (uint64_t c = std::max(from, firstKept); c < total; ++c) {
        const bool skipped =
            std::any_of(skip.begin(), skip.end(), [c](const auto& r) { return c >= r.first && c < r.second; });
        const PaperLine& line = paper[size_t(c - firstKept)];
        if (!skipped && line.kind == PaperLine::Kind::Text)
            out << line.text;
    }
    return out;
}

int32_t openNonfiscalDocument(CallContext& ctx)
{
    DocumentsState& st = documents(ctx);
    if (st.nonfiscalOpen || !documentModeAllowed(ctx.device()))
        return codes::kNotInThisMode;
    st.nonfiscalOpen = true;
    return codes::kOk;
}

int32_t closeNonFiscalDocument(CallContext& ctx)
{
    DocumentsState& st = documents(ctx);
    if (!st.nonfiscalOpen)
        return codes::kNotInThisMode;
    st.nonfiscalOpen = false;
    ++ctx.device().documentNumber;
    return codes::kOk;
}

// The title of a document: its name and number on one line; the register counts the document
// and answers its through number.
int32_t printDocumentTitle(CallContext& ctx)
{
    PaperLine proto;
    if (const int32_t r = receiptStation(ctx, proto); r != codes::kOk)
        return r;
    const int number = ctx.getInt(Prop::DocumentNumber);
    if (number < 0 || number > 65535)
        return codes::kInvalidValue;
    const QString name = ctx.getString(Prop::DocumentName).left(30);
    ctx.addRequest(cp1251::fromUnicode(name).leftJustified(30, '\0'));
    ctx.addRequestLe16(uint16_t(number));
    printLines(ctx, proto, {QStringLiteral("%1 № %2").arg(name).arg(number, 4, 10, QLatin1Char('0'))});
    EmulatedDevice& d = ctx.device();
    ++d.documentNumber;
    ctx.setInt(Prop::OpenDocumentNumber, d.documentNumber);
    ctx.addAnswerLe16(uint16_t(d.documentNumber));
    return codes::kOk;
}

// Lines of the register's own text on the receipt tape.
int32_t printOnReceipt(CallContext& ctx, const QStringList& lines)
{
    PaperLine proto;
    if (const int32_t r = receiptStation(ctx, proto); r != codes::kOk)
        return r;
    printLines(ctx, proto, lines);
    return codes::kOk;
}

int32_t printCliche(CallContext& ctx) { return printOnReceipt(ctx, documents(ctx).cliche); }
int32_t printTrailer(CallContext& ctx) { return printOnReceipt(ctx, documents(ctx).trailer); }

// The end of a document: the trailer when the mode asks for it (1), then a full cut.
int32_t finishDocument(CallContext& ctx)
{
    PaperLine proto;
    if (const int32_t r = receiptStation(ctx, proto); r != codes::kOk)
        return r;
    const int mode = ctx.getEnum(Prop::FinishDocumentMode);
    if (mode != 0 && mode != 1)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(mode)});
    if (mode == 1)
        printLines(ctx, proto, documents(ctx).trailer);
    PaperLine cut;
    cut.kind = PaperLine::Kind::Cut;
    cut.text = QStringLiteral("full");
    ctx.device().print(std::move(cut));
    return codes::kOk;
}

int32_t printAttribute(CallContext& ctx)
{
    PaperLine proto;
    if (const int32_t r = receiptStation(ctx, proto); r != codes::kOk)
        return r;
    const int number = ctx.getInt(Prop::AttributeNumber);
    if (number < 0 || number > 255)
        return codes::kInvalidValue;
    const QString value = ctx.getString(Prop::AttributeValue);
    ctx.addRequest({uint8_t(number)});
    ctx.addRequest(cp1251::fromUnicode(value));
    documents(ctx).attributes.emplace_back(number, value);
    printLines(ctx, proto, wrapLines(value, kStandardWidth));
    return codes::kOk;
}

// The buffer's line count (PrintBufferLineNumber) and how many of them are printed (LineNumber):
// the register prints every buffered line at once.
int32_t readPrintBufferLineNumber(CallContext& ctx)
{
    const int count = int(textLinesSince(ctx.device(), documents(ctx).bufferStart).size());
    ctx.setInt(Prop::PrintBufferLineNumber, count);
    ctx.setInt(Prop::LineNumber, count);
    ctx.addAnswerLe16(uint16_t(count));
    ctx.addAnswerLe16(uint16_t(count));
    return codes::kOk;
}

// Line LineNumber (from 0) of the buffer into StringForPrinting. Format 0 gives the line as it
// stands, 1 its text only (control characters dropped), 2 every character.
int32_t readPrintBufferLine(CallContext& ctx)
{
    const int format = ctx.getInt(Prop::PrintBufferFormat);
    const int index = ctx.getInt(Prop::LineNumber);
    const QStringList lines = textLinesSince(ctx.device(), documents(ctx).bufferStart);
    if (format < 0 || format > 2 || index < 0 || index >= lines.size())
        return codes::kInvalidValue;
    ctx.addRequestLe16(uint16_t(index));
    ctx.addRequest({uint8_t(format)});
    QString text = lines[index];
    if (format == 1)
        text.removeIf([](QChar c) { return c.unicode() < 0x20; });
    ctx.setString(Prop::StringForPrinting, text);
    ctx.addAnswer(cp1251::fromUnicode(text));
    return codes::kOk;
}

int32_t clearPrintBuffer(CallContext& ctx)
{
    documents(ctx).bufferStart = ctx.device().printedCount();
    return codes::kOk;
}

// Printing goes on after the paper was put back; with no paper it cannot.
int32_t continuePrint(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const int advanced = d.ecrAdvancedMode();
    if (advanced == 1 || advanced == 2)
        return codes::kNoReceiptPaper;
    if (advanced == 3)
        d.advancedModeOverride.reset();
    return codes::kOk;
}

int32_t runTest(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const int period = ctx.getInt(Prop::RunningPeriod);
    if (period < 1 || period > 99)
        return codes::kInvalidValue;
    if (!documentModeAllowed(d) || documents(ctx).nonfiscalOpen)
        return codes::kNotInThisMode;
    ctx.addRequest({uint8_t(period)});
    documents(ctx).testPeriod = period;
    d.modeOverride = kTestRunMode;
    return codes::kOk;
}

int32_t interruptTest(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (d.ecrMode() != kTestRunMode)
        return codes::kNotInThisMode;
    d.modeOverride.reset();
    documents(ctx).testPeriod = 0;
    return codes::kOk;
}

// Operation 0 prints the control tape again on the receipt tape (the copies stay off the tape);
// operation 1 clears it.
int32_t journalOperation(CallContext& ctx)
{
    const int operation = ctx.getInt(Prop::OperationType);
    if (operation != 0 && operation != 1)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(operation)});
    EmulatedDevice& d = ctx.device();
    DocumentsState& st = documents(ctx);
    if (operation == 1) {
        st.journalStart = d.printedCount();
        st.journalCopies.clear();
        return codes::kOk;
    }
    PaperLine proto;
    if (const int32_t r = receiptStation(ctx, proto); r != codes::kOk)
        return r;
    const QStringList lines = textLinesSince(d, st.journalStart, st.journalCopies);
    const uint64_t from = d.printedCount();
    printLines(ctx, proto, lines);
    st.journalCopies.emplace_back(from, d.printedCount());
    return codes::kOk;
}

} // namespace

void registerDocumentsArea(MethodTable& t)
{
    t.add(Method::OpenNonfiscalDocument, openNonfiscalDocument, 0xE2);
    t.add(Method::CloseNonFiscalDocument, closeNonFiscalDocument, 0xE3);
    t.add(Method::PrintDocumentTitle, printDocumentTitle, 0x18, printing());
    t.add(Method::PrintCliche, printCliche, 0x52, printing());
    t.add(Method::PrintTrailer, printTrailer, 0x54, printing());
    t.add(Method::FinishDocument, finishDocument, 0x53, printing());
    t.add(Method::PrintAttribute, printAttribute, 0xE4, printing());
    t.add(Method::ReadPrintBufferLineNumber, readPrintBufferLineNumber, 0xFF47);
    t.add(Method::ReadPrintBufferLine, readPrintBufferLine, 0xFF48);
    t.add(Method::ClearPrintBuffer, clearPrintBuffer, 0xFF49);
    t.add(Method::ContinuePrint, continuePrint, 0xB0);
    t.add(Method::Test, runTest, 0x19);
    t.add(Method::InterruptTest, interruptTest, 0x1D);
    t.add(Method::JournalOperation, journalOperation, 0x1C, printing());
}

} // namespace emu
