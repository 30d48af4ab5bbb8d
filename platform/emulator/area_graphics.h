#pragma once
// State of the graphics area: the register's graphics memory (raster lines by line number), the
// 512-dot buffer, what was drawn, and the dot lines printed. One per register:
// device.state<GraphicsState>().
//
// A raster line is the bytes of one row of dots: byte i holds dots 8i..8i+7, bit 0 the leftmost.

#include "driver/kelvane_meta.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace emu {

// One picture drawn from the graphics memory or the 512-dot buffer.
struct GraphicsPrint {
    kelvane::Method method{}; // Draw, DrawEx, DrawScale or PrintGraphics512
    int buffer = 0;           // 0 the graphics memory, 1 the 512-dot buffer
    int firstLine = 0;
    int lastLine = 0;
    int vertScale = 1;
    int horizScale = 1;
    std::vector<QByteArray> lines; // the raster lines drawn, in order
};

// One dot line printed by PrintLine.
struct DotLinePrint {
    QByteArray data;        // the dots as sent
    int repeat = 0;         // how many times the row is printed (LineNumber)
    bool swapBytes = false; // LineSwapBytes
    bool fromHex = false;   // taken from LineDataHex (else from LineData)
};

struct GraphicsState {
    // Line numbers of the graphics memory: 1..kMemoryLines; the plain load and draw reach the
    // first kStandardLines of them.
    static constexpr int kMemoryLines = 1200;
    static constexpr int kStandardLines = 200;
    // The longest line a single-line load takes.
    static constexpr int kMaxLineBytes = 255;

    std::map<int, QByteArray> memory;    // LoadLineData, LoadLineDataEx, WideLoadLineData,
                                         // LoadGraphics512 into buffer 0, LoadImage
    std::map<int, QByteArray> buffer512; // LoadGraphics512 into buffer 1
    std::vector<GraphicsPrint> prints;
    std::vector<DotLinePrint> dotLines;
    QString lastImageFile; // the file LoadImage read last
};

} // namespace emu
