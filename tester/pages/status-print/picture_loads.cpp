/*
 * Sends a picture's raster lines to the device's graphics memory through TDriver. Each load sets
 * the driver's line properties, calls one load method per row or per block, and reports progress
 * through the hooks. A failed call goes to askContinue, whose answer decides whether the row is
 * sent again, the next block follows, or the load stops. rowByRow holds the resend loop that the
 * two per-row loads share.
 */
#include "tester/pages/status-print/picture_loads.h"

#include "common/code_pages.h"
#include "common/util.h"
#include "driver/untdriver.h"

#include <algorithm>

namespace fmuPrintImage {

namespace {

// The line load's row cap: a taller picture has only its first 200 rows sent.
constexpr int kLineLoadRows = 200;

// After a failed call: the user's answer to the question, or false when nobody is asked.
bool askContinue(TDriver& d, const LoadHooks& hooks)
{
    // Without a question hook, any failure ends the load.
    if (!hooks.askContinue)
        return false;
    return hooks.askContinue(d.ResultCode(), d.ResultCodeDescription());
}

void progressStart(const LoadHooks& hooks, int maximum)
{
    if (hooks.progress.start)
        hooks.progress.start(maximum);
}

void progressAt(const LoadHooks& hooks, int position)
{
    if (hooks.progress.position)
        hooks.progress.position(position);
}

// One call per row, rows 0..rows-1; a failure asked Yes sends the row again.
template <typename Send>
void rowByRow(TDriver& d, int rows, const LoadHooks& hooks, Send send)
{
    progressStart(hooks, rows);
    int i = 0;
    // i advances only on a 0 answer, so a Yes answer sends row i again; with 0 rows, progress
    // still starts at 0 and nothing is sent.
    while (i < rows) {
        progressAt(hooks, i);
        if (send(i) == 0)
            ++i;
        else if (!askContinue(d, hooks))
            return;
    }
}

} // namespace

QString ContinueExecutionText(int32_t code, const QString& description)
{
    return FormatRes(QStringLiteral("Error %d: %s\n\rContinue?"), {QString::number(code), description});
}

void LoadImageLines(TDriver& d, const QImage& picture, int bufferType, const LoadHooks& hooks)
{
    if (picture.isNull())
        return;
    rowByRow(d, std::min(picture.height(), kLineLoadRows), hooks, [&](int i) {
        d.setLineNumber(i + 1);
        d.setLineData(bytesToText(GetLineData(picture, i, bufferType, false)));
        return d.LoadLineData();
    });
}

void LoadLineDataEx(TDriver& d, const QImage& picture, int firstLineNumber, const LoadHooks& hooks)
{
    if (picture.isNull())
        return;
    // Devices that load blocks take their LineNumber from FirstDrawLine, so firstLineNumber is not
    // used on that path.
    if (d.CapLoadBlockGraphics()) {
        LoadBlockGraphics(d, picture, hooks);
        return;
    }
    rowByRow(d, picture.height(), hooks, [&](int i) {
        d.setLineNumber(i + firstLineNumber);
        d.setLineData(bytesToText(GetLineData(picture, i, 0, false)));
        return d.LoadLineDataEx();
    });
}

void LoadBlockGraphics(TDriver& d, const QImage& picture, const LoadHooks& hooks)
{
    if (picture.isNull())
        return;
    // Below 50 no whole line fits a command; one line per block still ends the load, and the
    // device's answer to the long command goes to the question like any failure.
    const int perBlock = std::max(1, (d.MaxCmdLength() - 10) / 40);
    const int h = picture.height();
    progressStart(hooks, h);
    int i = 0;
    while (i < h) {
        progressAt(hooks, i);
        d.setLineNumber(i + d.FirstDrawLine());
        d.setLineData(QString());
        // i advances as rows are packed, so a failed block is never resent. For example,
        // MaxCmdLength 210 gives perBlock 5, and a 12-row picture goes as rows 0-4, 5-9 and 10-11.
        for (int k = 0; k < perBlock && i < h; ++k, ++i)
            d.setLineData(d.LineData() + bytesToText(GetLineData(picture, i, 0, false)));
        if (d.LoadLineDataEx() != 0 && !askContinue(d, hooks))
            return;
    }
}

void WideLoadLineData(TDriver& d, const QImage& picture, int firstLineNumber)
{
    if (picture.isNull())
        return;
    d.setLineNumber(firstLineNumber);
    d.setLineData(bytesToText(GetAllLines(picture)));
    d.WideLoadLineData();
}

void LoadGraphics512(TDriver& d, const QImage& picture, int firstLineNumber, int bufferType, const LoadHooks& hooks)
{
    if (picture.isNull())
        return;
    const int h = picture.height();
    progressStart(hooks, h);
    progressAt(hooks, 0);
    // L is the limited line length, min(buffer size, ceil(width / 8)); a width of 100 gives 13
    // bytes.
    const int lineLength = int(GetLineData(picture, 0, bufferType, true).size());
    // For example, MaxCmdLength 512 and L 13 give 500 / 13 = 38 rows per block. A perBlock of 0 or
    // less yields an empty block, which ends the load at the isEmpty check.
    const int perBlock = (d.MaxCmdLength() - 12) / lineLength;
    progressStart(hooks, h);
    int position = 0;
    // k is the block's first row, counted from 1 as GetBlockData takes it, so FirstLineNumber is
    // firstLineNumber + k - 1.
    int k = 1;
    bool isLast = false;
    do {
        d.setFirstLineNumber(k + firstLineNumber - 1);
        d.setLineLength(lineLength);
        int count = 0;
        d.setLineData(bytesToText(GetBlockData(picture, bufferType, k, perBlock, isLast, count)));
        if (d.LineData().isEmpty())
            return;
        d.setLineNumber(count);
        d.setGraphBufferType(bufferType);
        if (d.LoadGraphics512() == 0) {
            position += count;
            progressAt(hooks, position);
            k += count;
        } else if (!askContinue(d, hooks)) {
            return;
        }
    } while (!isLast);
}

std::optional<std::pair<int, int>> DrawLineRange(TDriver& d, int pictureHeight)
{
    d.setModelParamNumber(27);
    if (d.ReadModelParamValue() != 0)
        return std::nullopt;
    const int first = StrToInt(kelvane::variantText(d.ModelParamValue()));
    return std::make_pair(first, first + pictureHeight - 1);
}

} // namespace fmuPrintImage
