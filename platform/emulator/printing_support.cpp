/*
 * Helpers shared by the printing areas. They choose and check the stations a print line goes to,
 * and record each check's code on the device for the short status. They also break text into
 * head-width lines, find which of two properties was written last, and read integer model
 * parameters. selectStations and receiptStation fill a PaperLine's flags and then pass it to
 * stationsOf. stationsOf checks in a fixed order, so the first missing station decides the code.
 */
#include "platform/emulator/printing_support.h"

#include "platform/emulator/area_receipt_runs.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/model_param_list.h"

#include <variant>

namespace emu {

using kelvane::Prop;

namespace {

// The register keeps the outcome of its last print for the short status.
int32_t printOutcome(EmulatedDevice& d, int32_t code)
{
    // Only the low byte is kept on the device; the full code still goes back to the caller.
    d.lastPrintResult = code & 0xFF;
    return code;
}

int32_t stationsOf(const DeviceSensors& s, const PaperLine& line)
{
    if (!line.receipt && !line.journal && !line.slip)
        return codes::kNoStation;
    // The checks run in order. Example: a line for receipt and journal with both out of paper
    // reports kNoReceiptPaper.
    if (line.receipt && !s.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    if (line.journal && !s.journalRibbonPresent)
        return codes::kNoJournalPaper;
    if (line.slip && !s.slipDocumentPresent)
        return codes::kNotInThisMode;
    return codes::kOk;
}


} // namespace

int32_t selectStations(CallContext& ctx, PaperLine& line)
{
    const DeviceSensors& s = ctx.device().sensors;
    line.receipt = ctx.getBool(Prop::UseReceiptRibbon);
    // A journal or slip request on a printer without that station is dropped silently. That can
    // leave no station, and then yields kNoStation.
    line.journal = ctx.getBool(Prop::UseJournalRibbon) && s.hasJournalStation;
    line.slip = ctx.getBool(Prop::UseSlipDocument) && s.hasSlipStation;
    return printOutcome(ctx.device(), stationsOf(s, line));
}

int32_t receiptStation(CallContext& ctx, PaperLine& line)
{
    line.receipt = true;
    line.journal = false;
    line.slip = false;
    return printOutcome(ctx.device(), stationsOf(ctx.device().sensors, line));
}

uint8_t stationFlags(const PaperLine& line)
{
    // Example: receipt and slip give 2|4 = 6.
    return uint8_t((line.journal ? 1 : 0) | (line.receipt ? 2 : 0) | (line.slip ? 4 : 0));
}

QStringList wrapLines(const QString& text, int width)
{
    QString normalised = text;
    // CR LF is replaced before lone CRs, so a CR LF pair makes one break, not two.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normalised.endsWith(QLatin1Char('\n')))
        normalised.chop(1);
    QStringList out;
    for (const QString& line : normalised.split(QLatin1Char('\n'))) {
        QString rest = line;
        // The do/while emits at least one piece, so an empty line still prints. Example: a
        // 10-character line at width 4 gives pieces of 4, 4 and 2.
        do {
            out << rest.left(width);
            rest.remove(0, width);
        } while (!rest.isEmpty());
    }
    return out;
}

kelvane::Prop lastWritten(const CallContext& ctx, kelvane::Prop a, kelvane::Prop b, kelvane::Prop fallback)
{
    if (!ctx.writes)
        return fallback;
    // The scan runs from the newest write backwards, so the first match is whichever of a and b
    // was written later.
    for (auto it = ctx.writes->rbegin(); it != ctx.writes->rend(); ++it)
        if (it->first == a || it->first == b)
            return it->first;
    return fallback;
}

int32_t modelParamInt(EmulatedDevice& device, int number, int32_t fallback)
{
    const std::optional<kelvane::DriverVariant> v = modelParamValue(device, number);
    // A known number whose value is not an int32_t also falls back.
    if (v && std::holds_alternative<int32_t>(*v))
        return std::get<int32_t>(*v);
    return fallback;
}

} // namespace emu
