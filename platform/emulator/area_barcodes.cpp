// Area: barcodes. EAN-13 by the register, barcodes drawn by the component as lines or as
// graphics, barcodes by the printer's own command, and two-dimensional barcodes from data loaded
// in blocks or given whole. The register renders them; the emulator keeps every print with its
// inputs (BarcodeState, area_barcodes.h) and puts a barcode line on the paper.
#include "platform/emulator/area_barcodes.h"
#include "common/code_pages.h"
#include "common/hex_text.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/printing_support.h"

#include <algorithm>
#include <optional>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

// Kinds of PrintBarcodeLine and PrintBarcodeGraph by list index: 0..2 only as lines, 3, 10 and
// 11 only as graphics.
constexpr int kLastListKind = 12;
bool linesOnly(int kind) { return kind >= 0 && kind <= 2; }
bool graphicsOnly(int kind) { return kind == 3 || kind == 10 || kind == 11; }

// Codes of the printer's own barcode command; the numeric ones take digits only.
bool printerKind(int code) { return (code >= 0 && code <= 8) || (code >= 10 && code <= 17) || code == 20; }
bool printerKindNumeric(int code) { return code == 0 || code == 1 || code == 2 || code == 3 || code == 5; }

// Two-dimensional symbologies: PDF417, DATAMATRIX, AZTEC, QR Code, and the QR Code of the alcohol
// register (131).
bool symbology2D(int code) { return (code >= 0 && code <= 3) || code == 131; }

constexpr int kMaxHeight = 1200; // lines of the graphics memory a barcode drawn as graphics may take

BarcodeState& barcodes(CallContext& ctx) { return ctx.device().state<BarcodeState>(); }

bool digitsOnly(const QByteArray& data)
{
    return !data.isEmpty() && std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Records the print and puts its line on the paper.
int32_t printed(CallContext& ctx, const PaperLine& stations, BarcodePrint print)
{
    PaperLine paper = stations;
    paper.kind = PaperLine::Kind::Barcode;
    paper.text = QStringLiteral("%1 %2 %3")
                     .arg(QLatin1String(kelvane::info(ctx.method()).name))
                     .arg(print.type)
                     .arg(cp1251::toUnicode(print.data));
    ctx.addRequest({uint8_t(print.type)});
    ctx.addRequest(print.data);
    print.method = ctx.method();
    barcodes(ctx).prints.push_back(std::move(print));
    ctx.device().print(std::move(paper));
    return codes::kOk;
}

// EAN-13 of up to 12 digits (zeros in front) with the check digit the register adds, or of 13
// digits whose last is the right check digit.
std::optional<QByteArray> ean13(const QByteArray& digits)
{
    if (!digitsOnly(digits) || digits.size() > 13)
        return std::nullopt;
    const QByteArray body = digits.left(12).rightJustified(12, '0');
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (body[i] - '0') * (i % 2 == 0 ? 1 : 3);
    const char check = char('0' + (10 - sum % 10) % 10);
    if (digits.size() == 13 && digits[12] != check)
        return std::nullopt;
    return body + check;
}

int32_t printBarCode(CallContext& ctx)
{
    PaperLine stations;
    if (const int32_t r = receiptStation(ctx, stations); r != codes::kOk)
        return r;
    const std::optional<QByteArray> code = ean13(cp1251::fromUnicode(ctx.getString(Prop::BarCode)));
    if (!code)
        return codes::kInvalidValue;
    BarcodePrint print;
    print.type = 2; // EAN-13
    print.data = *code;
    return printed(ctx, stations, std::move(print));
}

// What every linear barcode command takes: the kind, the data, the height and the bar width.
BarcodePrint linearInputs(CallContext& ctx)
{
    BarcodePrint print;
    print.type = ctx.getInt(Prop::BarcodeType);
    print.data = cp1251::fromUnicode(ctx.getString(Prop::BarCode));
    print.height = ctx.getInt(Prop::LineNumber);
    print.barWidth = ctx.getInt(Prop::BarWidth);
    return print;
}

// The inputs PrintBarcodeLine and PrintBarcodeGraph share; none when one is out of range.
std::optional<BarcodePrint> drawnBarcode(CallContext& ctx)
{
    BarcodePrint print = linearInputs(ctx);
    print.alignment = ctx.getEnum(Prop::BarcodeAlignment);
    print.textPosition = ctx.getInt(Prop::PrintBarcodeText);
    print.swapBytes = ctx.getBool(Prop::LineSwapBytes);
    if (print.type < 0 || print.type > kLastListKind || print.data.isEmpty() || print.height < 1 ||
        print.height > kMaxHeight || print.barWidth < 1 || print.barWidth > 255 || print.alignment < 0 ||
        print.alignment > 2 || print.textPosition < 0 || print.textPosition > 3)
        return std::nullopt;
    return print;
}

// A barcode the component draws as lines or as graphics (from FirstLineNumber, within the
// graphics memory); each refuses the kinds only the other draws.
int32_t printDrawnBarcode(CallContext& ctx, bool asGraphics)
{
    PaperLine stations;
    if (const int32_t r = selectStations(ctx, stations); r != codes::kOk)
        return r;
    std::optional<BarcodePrint> print = drawnBarcode(ctx);
    if (!print || (asGraphics ? linesOnly(print->type) : graphicsOnly(print->type)))
        return codes::kInvalidValue;
    if (asGraphics) {
        print->firstLine = ctx.getInt(Prop::FirstLineNumber);
        if (print->firstLine < 0 || print->firstLine + print->height - 1 > kMaxHeight)
            return codes::kInvalidValue;
    }
    return printed(ctx, stations, std::move(*print));
}

int32_t printBarcodeLine(CallContext& ctx) { return printDrawnBarcode(ctx, false); }
int32_t printBarcodeGraph(CallContext& ctx) { return printDrawnBarcode(ctx, true); }

int32_t printBarcodeUsingPrinter(CallContext& ctx)
{
    PaperLine stations;
    if (const int32_t r = receiptStation(ctx, stations); r != codes::kOk)
        return r;
    BarcodePrint print = linearInputs(ctx);
    print.hriPosition = ctx.getInt(Prop::HRIPosition);
    print.hriFont = ctx.getInt(Prop::FontType);
    if (!printerKind(print.type) || print.data.isEmpty() ||
        (printerKindNumeric(print.type) && !digitsOnly(print.data)) || print.height < 1 || print.height > 255 ||
        print.barWidth < 1 || print.barWidth > 255 || print.hriPosition < 0 || print.hriPosition > 3)
        return codes::kInvalidValue;
    return printed(ctx, stations, std::move(print));
}

int32_t loadBlockData(CallContext& ctx)
{
    const int type = ctx.getInt(Prop::BlockType);
    const int number = ctx.getInt(Prop::BlockNumber);
    const std::optional<QByteArray> data = parseHexBytes(ctx.getString(Prop::BlockDataHex));
    if (!data)
        return ctx.fail(codes::kBadParameter, QStringLiteral("Неверные шестнадцатеричные данные блока"));
    if (type != 0 || number < 0 || number >= BarcodeState::kBlocks || data->isEmpty() ||
        data->size() > BarcodeState::kBlockBytes)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(type), uint8_t(number & 0xFF), uint8_t(number >> 8)});
    ctx.addRequest(*data);
    barcodes(ctx).blocks[number] = *data;
    return codes::kOk;
}

// The settings of a two-dimensional print; none when one is out of range.
std::optional<BarcodePrint> print2DSettings(CallContext& ctx)
{
    BarcodePrint print;
    print.type = ctx.getInt(Prop::BarcodeType);
    print.parameters = {ctx.getInt(Prop::BarcodeParameter1), ctx.getInt(Prop::BarcodeParameter2),
                        ctx.getInt(Prop::BarcodeParameter3), ctx.getInt(Prop::BarcodeParameter4),
                        ctx.getInt(Prop::BarcodeParameter5)};
    print.alignment = ctx.getEnum(Prop::BarcodeAlignment);
    print.delayedPrint = ctx.getBool(Prop::DelayedPrint);
    const bool parametersFit =
        std::all_of(print.parameters.begin(), print.parameters.end(), [](int32_t p) { return p >= 0 && p <= 255; });
    if (!symbology2D(print.type) || !parametersFit || print.alignment < 0 || print.alignment > 2)
        return std::nullopt;
    return print;
}

// The data of the loaded blocks from the start block on: block i is taken at byte 64i, and every
// byte of the length must have been loaded.
std::optional<QByteArray> blockData(const BarcodeState& st, int startBlock, int length)
{
    QByteArray data;
    const int bytes = BarcodeState::kBlockBytes;
    for (int block = startBlock; data.size() < length; ++block) {
        const auto it = st.blocks.find(block);
        const qsizetype wanted = std::min<qsizetype>(bytes, length - data.size());
        if (it == st.blocks.end() || it->second.size() < wanted)
            return std::nullopt;
        data += it->second.left(wanted);
    }
    return data;
}

int32_t print2DBarcode(CallContext& ctx)
{
    PaperLine stations;
    if (const int32_t r = receiptStation(ctx, stations); r != codes::kOk)
        return r;
    std::optional<BarcodePrint> print = print2DSettings(ctx);
    const int length = ctx.getInt(Prop::BarcodeDataLength);
    const int start = ctx.getInt(Prop::BarcodeStartBlockNumber);
    if (!print || length < 1 || length > BarcodeState::kBlocks * BarcodeState::kBlockBytes || start < 0 ||
        start >= BarcodeState::kBlocks)
        return codes::kInvalidValue;
    const std::optional<QByteArray> data = blockData(barcodes(ctx), start, length);
    if (!data)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Данные штрихкода не загружены"));
    print->source = BarcodePrint::Source::Blocks;
    print->startBlock = start;
    print->data = *data;
    return printed(ctx, stations, std::move(*print));
}

// The data given whole: BarCode or BlockDataHex, whichever the caller wrote last (BarCode when
// neither was written since the previous call).
int32_t loadAndPrint2DBarcode(CallContext& ctx)
{
    PaperLine stations;
    if (const int32_t r = receiptStation(ctx, stations); r != codes::kOk)
        return r;
    std::optional<BarcodePrint> print = print2DSettings(ctx);
    if (!print)
        return codes::kInvalidValue;
    if (lastWritten(ctx, Prop::BarCode, Prop::BlockDataHex, Prop::BarCode) == Prop::BlockDataHex) {
        const std::optional<QByteArray> data = parseHexBytes(ctx.getString(Prop::BlockDataHex));
        if (!data)
            return ctx.fail(codes::kBadParameter, QStringLiteral("Неверные шестнадцатеричные данные штрихкода"));
        print->source = BarcodePrint::Source::BlockDataHex;
        print->data = *data;
    } else {
        print->data = cp1251::fromUnicode(ctx.getString(Prop::BarCode));
    }
    if (print->data.isEmpty() || print->data.size() > BarcodeState::kBlocks * BarcodeState::kBlockBytes)
        return codes::kInvalidValue;
    return printed(ctx, stations, std::move(*print));
}

} // namespace

void registerBarcodesArea(MethodTable& t)
{
    t.add(Method::PrintBarCode, printBarCode, 0xC2, printing());
    t.add(Method::PrintBarcodeLine, printBarcodeLine, 0x56, printing());
    t.add(Method::PrintBarcodeGraph, printBarcodeGraph, 0x58, printing());
    t.add(Method::PrintBarcodeUsingPrinter, printBarcodeUsingPrinter, 0xFF1C, printing());
    t.add(Method::LoadBlockData, loadBlockData, 0xDD);
    t.add(Method::Print2DBarcode, print2DBarcode, 0xDE, printing());
    t.add(Method::LoadAndPrint2DBarcode, loadAndPrint2DBarcode, 0xDE,
          printing({.sharedCommand = "loads the blocks, then prints them with the 2D barcode command (Print2DBarcode)"}));
}

} // namespace emu
