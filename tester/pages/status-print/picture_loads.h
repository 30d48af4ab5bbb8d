#pragma once
// The loads of the picture page: a picture cut into raster lines (raster_conversion.h) and sent
// to the device's graphics memory in five ways, each with its own numbering, block size and
// answer to a failed call. The raster bytes travel in LineData one byte per character
// (bytesToText, Windows-1251, every byte kept).
//
// None of them pumps events or can be stopped. A null picture sends nothing. Model parameters
// are read through TDriver's getters, which end the load silently (SilentAbort) when unreadable.

#include "tester/pages/status-print/raster_conversion.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class TDriver;

namespace fmuPrintImage {

struct LoadHooks {
    Progress progress;
    // Asked after a failed call with the driver's ResultCode and ResultCodeDescription; true
    // goes on (what "on" means depends on the load), false ends the load. Empty: ends the load.
    std::function<bool(int32_t code, const QString& description)> askContinue;
};

// The question after a failed load: "Error <code>: <description>", a line feed, a carriage
// return, "Continue?".
QString ContinueExecutionText(int32_t code, const QString& description);

// Line load ("Загрузка изображения"): rows 0..min(height, 200) - 1, LineNumber row + 1, lines of
// the buffer type (40 or 64 bytes), LoadLineData per row. A failure asked Yes sends the row again.
void LoadImageLines(TDriver& d, const QImage& picture, int bufferType, const LoadHooks& hooks);

// Extended load ("Расширенная загрузка"): LoadBlockGraphics when the device loads blocks
// (CapLoadBlockGraphics); otherwise every row with LineNumber firstLineNumber + row, 40 bytes,
// LoadLineDataEx per row, a failure asked Yes sending the row again.
void LoadLineDataEx(TDriver& d, const QImage& picture, int firstLineNumber, const LoadHooks& hooks);

// Block load: K = (MaxCmdLength - 10) div 40 lines of 40 bytes per LoadLineDataEx, but at least
// one, so that the load always ends. Each block's LineNumber is FirstDrawLine (read again per
// block) + its first row; LineData is built by reading the property back and appending each line.
// A failure asked Yes goes on with the next block (the failed one is not sent again).
void LoadBlockGraphics(TDriver& d, const QImage& picture, const LoadHooks& hooks);

// Single-command load ("Загрузка одной командой"): every row's 40-byte line joined, LineNumber
// firstLineNumber, one WideLoadLineData. No progress, no question.
void WideLoadLineData(TDriver& d, const QImage& picture, int firstLineNumber);

// 512-buffer load ("Загрузка графики 512"): lines limited to the picture's width (L bytes),
// K = (MaxCmdLength - 12) div L lines per LoadGraphics512 (none sent when K <= 0), FirstLineNumber
// firstLineNumber + first row - 1, LineLength L, LineNumber the block's line count, GraphBufferType
// the buffer type. LineData is read back and an empty one ends the load. A failure asked Yes sends
// the same block again, except the last block, after which the load ends.
void LoadGraphics512(TDriver& d, const QImage& picture, int firstLineNumber, int bufferType, const LoadHooks& hooks);

// Opening a picture: model parameter 27 (the first line that may be drawn) read directly; on 0
// the first and last line numbers for a picture of this height, F and F + height - 1. A failed
// read gives nothing (the page keeps its numbers).
std::optional<std::pair<int, int>> DrawLineRange(TDriver& d, int pictureHeight);

} // namespace fmuPrintImage
