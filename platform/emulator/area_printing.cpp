// Area: printing lines onto the paper log, feeding, cutting, the end of a document, waiting for
// printing, font metrics (of the fonts in area_fonts.h).
#include "common/code_pages.h"
#include "platform/emulator/area_fonts.h"
#include "platform/emulator/area_receipt_runs.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/printing_support.h"

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

int32_t printLine(CallContext& ctx, int font, int maxChars, bool sendsFont = false)
{
    PaperLine line;
    if (const int32_t r = selectStations(ctx, line); r != codes::kOk)
        return r;
    line.text = ctx.getString(Prop::StringForPrinting).left(maxChars);
    line.font = font;
    ctx.addRequest({stationFlags(line)});
    if (sendsFont)
        ctx.addRequest({uint8_t(font)});
    ctx.addRequest(cp1251::fromUnicode(line.text));
    ctx.device().print(std::move(line));
    return codes::kOk;
}

int32_t printString(CallContext& ctx) { return printLine(ctx, 1, printerFonts(ctx.device()).lineLength(1)); }
int32_t printWideString(CallContext& ctx) { return printLine(ctx, 2, printerFonts(ctx.device()).lineLength(2)); }

int32_t printStringWithFont(CallContext& ctx)
{
    const FontsState& fonts = printerFonts(ctx.device());
    const int font = ctx.getInt(Prop::FontType);
    if (!fonts.valid(font))
        return codes::kInvalidValue;
    return printLine(ctx, font, fonts.lineLength(font), true);
}

int32_t feedDocument(CallContext& ctx)
{
    PaperLine feed;
    feed.kind = PaperLine::Kind::Feed;
    if (const int32_t r = selectStations(ctx, feed); r != codes::kOk)
        return r;
    const int lines = ctx.getInt(Prop::StringQuantity);
    if (lines < 1 || lines > 255)
        return codes::kInvalidValue;
    ctx.addRequest({stationFlags(feed), uint8_t(lines)});
    for (int i = 0; i < lines; ++i)
        ctx.device().print(feed);
    return codes::kOk;
}

int32_t cutCheck(CallContext& ctx)
{
    PaperLine cut;
    if (const int32_t r = receiptStation(ctx, cut); r != codes::kOk)
        return r;
    const bool partial = ctx.getBool(Prop::CutType);
    ctx.addRequest({uint8_t(partial ? 1 : 0)});
    cut.kind = PaperLine::Kind::Cut;
    cut.text = partial ? QStringLiteral("partial") : QStringLiteral("full");
    ctx.device().print(std::move(cut));
    return codes::kOk;
}

// The component polls the register until its printer is done or the caller's ConnectionTimeout
// (milliseconds) has passed; without one (0) it waits kLongestPrinterWait. The caller waits for
// it after the call (the pace). A print that lasts longer than the wait answers 80 (still
// printing), and so does a held printer at once; without paper the wait fails.
int32_t waitForPrinting(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const int advanced = d.ecrAdvancedMode();
    if (advanced == 1 || advanced == 2)
        return codes::kNoReceiptPaper;
    if (const int32_t timeout = ctx.getInt(Prop::ConnectionTimeout); timeout > 0)
        ctx.printerWaitLimit = std::chrono::milliseconds(timeout);
    return d.printer().freeWithin(ctx.printerWaitLimit) ? codes::kOk : codes::kPrinterBusy;
}

int32_t getFontMetrics(CallContext& ctx)
{
    if (ctx.getInt(Prop::Password) != ctx.device().sysAdminPassword)
        return codes::kWrongPassword;
    const FontsState& fonts = printerFonts(ctx.device());
    const int font = ctx.getInt(Prop::FontType);
    if (!fonts.valid(font))
        return codes::kInvalidValue;
    const PrinterFont& m = fonts.font(font);
    ctx.setInt(Prop::PrintWidth, FontsState::kPrintWidth);
    ctx.setInt(Prop::CharWidth, m.charWidth);
    ctx.setInt(Prop::CharHeight, m.charHeight);
    ctx.setInt(Prop::FontCount, fonts.count());
    ctx.addRequest({uint8_t(font)});
    ctx.addAnswerLe16(uint16_t(FontsState::kPrintWidth));
    ctx.addAnswer({uint8_t(m.charWidth), uint8_t(m.charHeight), uint8_t(fonts.count())});
    return codes::kOk;
}

} // namespace

void registerPrintingArea(MethodTable& t)
{
    t.add(Method::PrintString, printString, 0x17, printing());
    t.add(Method::PrintWideString, printWideString, 0x12, printing());
    t.add(Method::PrintStringWithFont, printStringWithFont, 0x2F, printing());
    t.add(Method::FeedDocument, feedDocument, 0x29, printing());
    t.add(Method::CutCheck, cutCheck, 0x25, printing());
    t.add(Method::WaitForPrinting, waitForPrinting, 0x10,
          {.sharedCommand = "polls the short status (GetShortECRStatus) until the print ends"});
    t.add(Method::GetFontMetrics, getFontMetrics, 0x26);
}

} // namespace emu
