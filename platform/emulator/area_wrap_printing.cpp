// Area: printing a text of any length with the component's own line breaking (PrintStringWithWrap).
// The component cuts the text into lines at its line breaks and at the width of the standard
// font, and prints each piece as a line of its own onto the selected stations.
#include "common/code_pages.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/printing_support.h"

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

constexpr int kStandardFont = 1;
constexpr int kStandardWidth = 48; // characters of the standard font on the 576-dot head

int32_t printStringWithWrap(CallContext& ctx)
{
    PaperLine proto;
    proto.font = kStandardFont;
    if (const int32_t r = selectStations(ctx, proto); r != codes::kOk)
        return r;
    const QStringList lines = wrapLines(ctx.getString(Prop::StringForPrinting), kStandardWidth);
    ctx.addRequest({stationFlags(proto)});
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
    t.add(Method::PrintStringWithWrap, printStringWithWrap, 0x17,
          printing({.sharedCommand = "prints each wrapped line with the string command (PrintString)"}));
}

} // namespace emu
