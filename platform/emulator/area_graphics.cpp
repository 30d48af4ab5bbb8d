// Area: graphics. Raster lines loaded into the register's graphics memory (one line, blocks of
// 40-byte lines, a whole picture in one call, the 512-dot buffer, a picture file the component
// reads itself), pictures drawn from it, and dot lines printed. What is loaded and drawn is kept
// in GraphicsState (area_graphics.h); each drawing is a graphics line on the paper.
#include "platform/emulator/area_graphics.h"
#include "common/code_pages.h"
#include "common/file_utils.h"
#include "common/hex_text.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/printing_support.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <optional>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

constexpr int kExLineBytes = 40;       // a line of the extended loads
constexpr int kBlockOverhead = 10;     // command bytes around the data of a block load
constexpr int kBuffer512Overhead = 12; // the same for the 512-dot buffer load
constexpr int kDefaultMaxCmdLength = 256;
// The longest picture file the component reads: a longer one holds a picture Qt's reader refuses
// under its default allocation limit anyway.
constexpr qint64 kMaxImageFileSize = qint64(256) << 20;

GraphicsState& graphics(CallContext& ctx) { return ctx.device().state<GraphicsState>(); }

QByteArray lineData(CallContext& ctx) { return textToBytes(ctx.getString(Prop::LineData)); }

// A command of overhead + data bytes must fit the register's longest command (model parameter 53).
int32_t fitsCommand(CallContext& ctx, int overhead, qsizetype dataBytes)
{
    const int maxLength = modelParamInt(ctx.device(), 53, kDefaultMaxCmdLength);
    if (overhead + dataBytes > maxLength)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Команда длиннее %1 байт").arg(maxLength));
    return codes::kOk;
}

// Stores consecutive lines of `lineBytes` bytes from line `first` on; the last must not pass `lastLine`.
int32_t storeLines(CallContext& ctx, std::map<int, QByteArray>& memory, int first, const QByteArray& data,
                   int lineBytes, int lastLine)
{
    if (lineBytes < 1 || data.isEmpty() || data.size() % lineBytes != 0)
        return codes::kInvalidValue;
    const qsizetype count = data.size() / lineBytes;
    if (first < 1 || first + count - 1 > lastLine)
        return codes::kInvalidValue;
    ctx.addRequestLe16(uint16_t(first));
    for (qsizetype i = 0; i < count; ++i)
        memory[int(first + i)] = data.mid(i * lineBytes, lineBytes);
    return codes::kOk;
}

int32_t loadLineData(CallContext& ctx)
{
    const int line = ctx.getInt(Prop::LineNumber);
    const QByteArray data = lineData(ctx);
    if (line < 1 || line > GraphicsState::kStandardLines || data.isEmpty() ||
        data.size() > GraphicsState::kMaxLineBytes)
        return codes::kInvalidValue;
    ctx.addRequest({uint8_t(line - 1)});
    ctx.addRequest(data);
    graphics(ctx).memory[line] = data;
    return codes::kOk;
}

// One 40-byte line, or a block of them from LineNumber on.
int32_t loadLineDataEx(CallContext& ctx)
{
    const QByteArray data = lineData(ctx);
    if (const int32_t r = fitsCommand(ctx, kBlockOverhead, data.size()); r != codes::kOk)
        return r;
    return storeLines(ctx, graphics(ctx).memory, ctx.getInt(Prop::LineNumber), data, kExLineBytes,
                      GraphicsState::kMemoryLines);
}

// A whole picture of 40-byte lines from LineNumber on; the component sends it in as many
// commands as it needs.
int32_t wideLoadLineData(CallContext& ctx)
{
    return storeLines(ctx, graphics(ctx).memory, ctx.getInt(Prop::LineNumber), lineData(ctx), kExLineBytes,
                      GraphicsState::kMemoryLines);
}

// LineNumber lines of LineLength bytes from FirstLineNumber on into buffer GraphBufferType: 0 the
// graphics memory (lines of at most 40 bytes), 1 the 512-dot buffer (at most 64).
int32_t loadGraphics512(CallContext& ctx)
{
    const int buffer = ctx.getInt(Prop::GraphBufferType);
    const int lineLength = ctx.getInt(Prop::LineLength);
    const int count = ctx.getInt(Prop::LineNumber);
    const QByteArray data = lineData(ctx);
    if (buffer != 0 && buffer != 1)
        return codes::kInvalidValue;
    if (lineLength < 1 || lineLength > (buffer == 0 ? kExLineBytes : 64) || count < 1 ||
        data.size() != qsizetype(lineLength) * count)
        return codes::kInvalidValue;
    if (const int32_t r = fitsCommand(ctx, kBuffer512Overhead, data.size()); r != codes::kOk)
        return r;
    ctx.addRequest({uint8_t(buffer), uint8_t(lineLength), uint8_t(count)});
    GraphicsState& st = graphics(ctx);
    return storeLines(ctx, buffer == 0 ? st.memory : st.buffer512, ctx.getInt(Prop::FirstLineNumber), data, lineLength,
                      GraphicsState::kMemoryLines);
}

// Draws FirstLineNumber..LastLineNumber of a buffer; every line of the range must be loaded.
int32_t drawLines(CallContext& ctx, const PaperLine& stations, int buffer, int lastAllowed, int vertScale = 1,
                  int horizScale = 1)
{
    const int first = ctx.getInt(Prop::FirstLineNumber);
    const int last = ctx.getInt(Prop::LastLineNumber);
    if (first < 1 || last < first || last > lastAllowed)
        return codes::kInvalidValue;
    GraphicsState& st = graphics(ctx);
    const std::map<int, QByteArray>& memory = buffer == 0 ? st.memory : st.buffer512;
    GraphicsPrint print;
    print.method = ctx.method();
    print.buffer = buffer;
    print.firstLine = first;
    print.lastLine = last;
    print.vertScale = vertScale;
    print.horizScale = horizScale;
    for (int line = first; line <= last; ++line) {
        const auto it = memory.find(line);
        if (it == memory.end())
            return ctx.fail(codes::kInvalidValue, QStringLiteral("Строка графики %1 не загружена").arg(line));
        print.lines.push_back(it->second);
    }
    ctx.addRequestLe16(uint16_t(first));
    ctx.addRequestLe16(uint16_t(last));
    PaperLine paper = stations;
    paper.kind = PaperLine::Kind::Graphics;
    paper.text = QStringLiteral("%1 %2-%3").arg(QLatin1String(kelvane::info(ctx.method()).name)).arg(first).arg(last);
    st.prints.push_back(std::move(print));
    ctx.device().print(std::move(paper));
    return codes::kOk;
}

// The scales of a scaled drawing, 1..255 each.
std::optional<std::pair<int, int>> scales(CallContext& ctx)
{
    const int v = ctx.getInt(Prop::VertScale), h = ctx.getInt(Prop::HorizScale);
    if (v < 1 || v > 255 || h < 1 || h > 255)
        return std::nullopt;
    return std::make_pair(v, h);
}

int32_t draw(CallContext& ctx)
{
    PaperLine stations;
    if (const int32_t r = receiptStation(ctx, stations); r != codes::kOk)
        return r;
    return drawLines(ctx, stations, 0, GraphicsState::kStandardLines);
}

int32_t drawEx(CallContext& ctx)
{
    PaperLine stations;
    if (const int32_t r = selectStations(ctx, stations); r != codes::kOk)
        return r;
    return drawLines(ctx, stations, 0, GraphicsState::kMemoryLines);
}

int32_t drawScale(CallContext& ctx)
{
    PaperLine stations;
    if (const int32_t r = selectStations(ctx, stations); r != codes::kOk)
        return r;
    const auto s = scales(ctx);
    if (!s)
        return codes::kInvalidValue;
    return drawLines(ctx, stations, 0, GraphicsState::kMemoryLines, s->first, s->second);
}

// Draws from the buffer the instance names in GraphBufferType.
int32_t printGraphics512(CallContext& ctx)
{
    PaperLine stations;
    if (const int32_t r = selectStations(ctx, stations); r != codes::kOk)
        return r;
    const auto s = scales(ctx);
    const int buffer = ctx.getInt(Prop::GraphBufferType);
    if (!s || (buffer != 0 && buffer != 1))
        return codes::kInvalidValue;
    return drawLines(ctx, stations, buffer, GraphicsState::kMemoryLines, s->first, s->second);
}

// The component reads the picture file itself: a dot is printed where the pixel is dark (grey
// below 128) and not transparent (alpha 128 or more); the picture is cut at the print head's
// width and, with CenterImage, centred on it. Lines from LineNumber on; FirstLineNumber and
// LastLineNumber report where the picture went.
int32_t loadImage(CallContext& ctx)
{
    const QString fileName = ctx.getString(Prop::FileName);
    QFile file(fileName);
    if (const QString refusal = OpenFileForReading(file, kMaxImageFileSize); !refusal.isEmpty())
        return ctx.refuseUnsent(codes::kFileError, refusal);
    QImageReader reader(&file);
    const int first = ctx.getInt(Prop::LineNumber);
    const QSize size = reader.size();
    // Everything up to the lines' loading is the component's own: a refusal sends nothing.
    if (first < 1 || (size.isValid() && first + size.height() - 1 > GraphicsState::kMemoryLines))
        return ctx.refuseUnsent(codes::kInvalidValue, QStringLiteral("Изображение не помещается в память графики"));
    QImage picture;
    if (!reader.read(&picture))
        return ctx.refuseUnsent(codes::kFileFormat,
                                QStringLiteral("Неверный формат изображения: %1").arg(reader.errorString()));
    const int last = first + picture.height() - 1;
    if (last > GraphicsState::kMemoryLines)
        return ctx.refuseUnsent(codes::kInvalidValue, QStringLiteral("Изображение не помещается в память графики"));
    const int width = std::min(picture.width(), kPrintHeadDots);
    picture = picture.copy(0, 0, width, picture.height()).convertToFormat(QImage::Format_ARGB32);
    const int offset = ctx.getBool(Prop::CenterImage) ? (kPrintHeadDots - width) / 2 : 0;
    GraphicsState& st = graphics(ctx);
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* px = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        QByteArray line(kPrintHeadBytes, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(px[x]) >= 128 && qGray(px[x]) < 128) {
                const int dot = offset + x;
                line[dot >> 3] = char(uint8_t(line[dot >> 3]) | (1u << (dot & 7)));
            }
        }
        st.memory[first + y] = line;
    }
    st.lastImageFile = fileName;
    ctx.addRequestLe16(uint16_t(first));
    ctx.setInt(Prop::FirstLineNumber, first);
    ctx.setInt(Prop::LastLineNumber, last);
    return codes::kOk;
}

// A row of dots from LineDataHex or LineData (whichever the caller wrote last), printed
// LineNumber times. LineSwapBytes is recorded; what it changes is the printer's.
int32_t printLine(CallContext& ctx)
{
    PaperLine paper;
    if (const int32_t r = selectStations(ctx, paper); r != codes::kOk)
        return r;
    DotLinePrint print;
    print.fromHex = lastWritten(ctx, Prop::LineDataHex, Prop::LineData, Prop::LineData) == Prop::LineDataHex;
    if (print.fromHex) {
        const std::optional<QByteArray> bytes = parseHexBytes(ctx.getString(Prop::LineDataHex));
        if (!bytes)
            return ctx.refuseUnsent(codes::kBadParameter, QStringLiteral("Неверные шестнадцатеричные данные линии"));
        print.data = *bytes;
    } else {
        print.data = lineData(ctx);
    }
    print.repeat = ctx.getInt(Prop::LineNumber);
    print.swapBytes = ctx.getBool(Prop::LineSwapBytes);
    // The widest line is the model's (parameter 55, in bytes), else the print head's.
    const int maxWidth = modelParamInt(ctx.device(), 55, 0);
    if (print.data.isEmpty() || print.data.size() > (maxWidth > 0 ? maxWidth : kPrintHeadBytes) || print.repeat < 1 ||
        print.repeat > 65535)
        return codes::kInvalidValue;
    ctx.addRequest({stationFlags(paper)});
    ctx.addRequestLe16(uint16_t(print.repeat));
    ctx.addRequest(print.data);
    paper.kind = PaperLine::Kind::Graphics;
    paper.text = QStringLiteral("PrintLine %1x%2").arg(print.data.size()).arg(print.repeat);
    graphics(ctx).dotLines.push_back(std::move(print));
    ctx.device().print(std::move(paper));
    return codes::kOk;
}

} // namespace

void registerGraphicsArea(MethodTable& t)
{
    t.add(Method::LoadLineData, loadLineData, 0xC0);
    t.add(Method::LoadLineDataEx, loadLineDataEx, 0xC4);
    t.add(Method::WideLoadLineData, wideLoadLineData, 0x57);
    t.add(Method::LoadGraphics512, loadGraphics512, 0x4D);
    t.add(Method::Draw, draw, 0xC1, printing());
    t.add(Method::DrawEx, drawEx, 0xC3, printing());
    t.add(Method::DrawScale, drawScale, 0x4B, printing());
    t.add(Method::PrintGraphics512, printGraphics512, 0x4A, printing());
    t.add(Method::LoadImage, loadImage, 0x55);
    t.add(Method::PrintLine, printLine, 0xC5, printing());
}

} // namespace emu
