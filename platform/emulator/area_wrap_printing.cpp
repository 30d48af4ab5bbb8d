// Area: printing a text of any length with the component's own line breaking (PrintStringWithWrap).
// The component cuts the text into lines at its line breaks and at the width of the standard
// font, and prints each piece as a line of its own onto the selected stations.
#include "common/code_pages.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <QStringList>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

constexpr int kStandardFont = 1;
constexpr int kStandardWidth = 48; // characters of the standard font on the 576-dot head

// The stations the text goes to, as the register checks them for every print command.
int32_t selectStations(CallContext& ctx, PaperLine& proto)
{
    const DeviceSensors& s = ctx.device().sensors;
    proto.receipt = ctx.getBool(Prop::UseReceiptRibbon);
    proto.journal = ctx.getBool(Prop::UseJournalRibbon) && s.hasJournalStation;
    proto.slip = ctx.getBool(Prop::UseSlipDocument) && s.hasSlipStation;
    if (!proto.receipt && !proto.journal && !proto.slip)
        return codes::kNoStation;
    if (proto.receipt && !s.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    if (proto.journal && !s.journalRibbonPresent)
        return codes::kNoJournalPaper;
    if (proto.slip && !s.slipDocumentPresent)
        return codes::kNotInThisMode;
    return codes::kOk;
}

// The printed lines of a text: split at CR LF, CR or LF (a final break starts no line), each
// line cut at the width; an empty line, and an empty text, print one empty line.
QStringList wrap(const QString& text, int width)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normalised.endsWith(QLatin1Char('\n')))
        normalised.chop(1);
    QStringList out;
    for (const QString& line : normalised.split(QLatin1Char('\n'))) {
        QString rest = line;
        do {
            out << rest.left(width);
            rest.remove(0, width);
        } while (!rest.isEmpty());
    }
    return out;
}

int32_t printStringWithWrap(CallContext& ctx)
{
    PaperLine proto;
    proto.font = kStandardFont;
    if (const int32_t r = selectStations(ctx, proto); r != codes::kOk)
        return r;
    const uint8_t flags = uint8_t((proto.journal ? 1 : 0) | (proto.receipt ? 2 : 0) | (proto.slip ? 4 : 0));
    const QStringList lines = wrap(ctx.getString(Prop::StringForPrinting), kStandardWidth);
    ctx.addRequest({flags});
    ctx.addRequest(cp1251::fromUnicode(lines.constFirst()));
    for (const QString& text : lines) {
        PaperLine line = proto;
        line.text = text;
        ctx.device().print(std::move(line));
    }
    return codes::kOk;
}

} // namespace

void registerWrapPrintingArea(MethodTable& t)
{
    t.add(Method::PrintStringWithWrap, printStringWithWrap, 0x17);
}

} // namespace emu
