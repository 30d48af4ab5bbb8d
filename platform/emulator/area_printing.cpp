// Area: printing lines onto the paper log, feeding, cutting, the end of a document, waiting for
// printing, font metrics (of the fonts in area_fonts.h).
#include "common/code_pages.h"
#include "platform/emulator/area_fonts.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

// The stations a print command goes to, as a real register checks them: at least one selected,
// and paper in each selected one. A journal or slip selection counts only on a printer with that
// station.
struct Stations {
    bool receipt = false;
    bool journal = false;
    bool slip = false;
    uint8_t flags() const { return uint8_t((journal ? 1 : 0) | (receipt ? 2 : 0) | (slip ? 4 : 0)); }
};

int32_t selectStations(CallContext& ctx, Stations& st)
{
    const DeviceSensors& s = ctx.device().sensors;
    st.receipt = ctx.getBool(Prop::UseReceiptRibbon);
    st.journal = ctx.getBool(Prop::UseJournalRibbon) && s.hasJournalStation;
    st.slip = ctx.getBool(Prop::UseSlipDocument) && s.hasSlipStation;
    if (!st.receipt && !st.journal && !st.slip)
        return codes::kNoStation;
    if (st.receipt && !s.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    if (st.journal && !s.journalRibbonPresent)
        return codes::kNoJournalPaper;
    if (st.slip && !s.slipDocumentPresent)
        return codes::kNotInThisMode;
    return codes::kOk;
}

int32_t printLine(CallContext& ctx, int font, int maxChars)
{
    Stations st;
    if (const int32_t r = selectStations(ctx, st); r != codes::kOk)
        return r;
    const QString text = ctx.getString(Prop::StringForPrinting).left(maxChars);
    ctx.addRequest({st.flags()});
    ctx.addRequest(cp1251::fromUnicode(text));
    PaperLine line;
    line.text = text;
    line.font = font;
    line.receipt = st.receipt;
    line.journal = st.journal;
    line.slip = st.slip;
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
    return printLine(ctx, font, fonts.lineLength(font));
}

int32_t feedDocument(CallContext& ctx)
{
    Stations st;
    if (const int32_t r = selectStations(ctx, st); r != codes::kOk)
        return r;
    const int lines = ctx.getInt(Prop::StringQuantity);
    if (lines < 1 || lines > 255)
        return codes::kInvalidValue;
    ctx.addRequest({st.flags(), uint8_t(lines)});
    for (int i = 0; i < lines; ++i) {
        PaperLine feed;
        feed.kind = PaperLine::Kind::Feed;
        feed.receipt = st.receipt;
        feed.journal = st.journal;
        feed.slip = st.slip;
        ctx.device().print(std::move(feed));
    }
    return codes::kOk;
}

int32_t cutCheck(CallContext& ctx)
{
    if (!ctx.device().sensors.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    const bool partial = ctx.getBool(Prop::CutType);
    ctx.addRequest({uint8_t(partial ? 1 : 0)});
    PaperLine cut;
    cut.kind = PaperLine::Kind::Cut;
    cut.text = partial ? QStringLiteral("partial") : QStringLiteral("full");
    ctx.device().print(std::move(cut));
    return codes::kOk;
}

// Printing is immediate in the emulator: waiting ends at once unless the paper is out.
int32_t waitForPrinting(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    const int advanced = d.ecrAdvancedMode();
    if (advanced == 1 || advanced == 2)
        return codes::kNoReceiptPaper;
    return codes::kOk;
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
    ctx.addAnswer(le16(uint16_t(FontsState::kPrintWidth)));
    ctx.addAnswer({uint8_t(m.charWidth), uint8_t(m.charHeight), uint8_t(fonts.count())});
    return codes::kOk;
}

// The end of a document: the advertising text (table 4) when FinishDocumentMode is 1, a feed to
// the cutter and a partial cut.
int32_t finishDocument(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.sensors.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    const int mode = ctx.getEnum(Prop::FinishDocumentMode);
    if (mode != 0 && mode != 1)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(mode)});
    if (mode == 1)
        for (int row = 1; row <= 5; ++row) {
            const auto it = d.tablePresets.find({4, row, 1});
            const QString text = it != d.tablePresets.end() ? kelvane::variantText(it->second) : QString();
            if (text.isEmpty())
                continue;
            PaperLine line;
            line.text = text;
            d.print(std::move(line));
        }
    for (int i = 0; i < 3; ++i) {
        PaperLine feed;
        feed.kind = PaperLine::Kind::Feed;
        d.print(std::move(feed));
    }
    PaperLine cut;
    cut.kind = PaperLine::Kind::Cut;
    cut.text = QStringLiteral("partial");
    d.print(std::move(cut));
    return codes::kOk;
}

} // namespace

void registerPrintingArea(MethodTable& t)
{
    t.add(Method::PrintString, printString, 0x17);
    t.add(Method::PrintWideString, printWideString, 0x12);
    t.add(Method::PrintStringWithFont, printStringWithFont, 0x2F);
    t.add(Method::FeedDocument, feedDocument, 0x29);
    t.add(Method::CutCheck, cutCheck, 0x25);
    t.add(Method::WaitForPrinting, waitForPrinting, 0x10);
    t.add(Method::GetFontMetrics, getFontMetrics, 0x26);
    t.add(Method::FinishDocument, finishDocument, 0x53);
}

} // namespace emu
