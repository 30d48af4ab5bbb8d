#pragma once
// State of the barcode area: the blocks of two-dimensional barcode data loaded into the register
// and every barcode printed, with the inputs the printing method took. One per register:
// device.state<BarcodeState>().

#include "driver/kelvane_meta.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace emu {

struct BarcodePrint {
    // Where the data came from: the BarCode text (in Windows-1251), the BlockDataHex text, or the
    // loaded blocks.
    enum class Source { BarCode, BlockDataHex, Blocks };

    kelvane::Method method{};
    Source source = Source::BarCode;
    int32_t type = 0;   // BarcodeType: the list index, the printer's code or the 2D symbology
    QByteArray data;    // the data printed (PrintBarCode: the 13 digits with the check digit)
    int32_t height = 0; // LineNumber
    int32_t barWidth = 0;
    int32_t alignment = 0;               // BarcodeAlignment
    int32_t textPosition = 0;            // PrintBarcodeText
    int32_t firstLine = 0;               // FirstLineNumber (as graphics)
    bool swapBytes = false;              // LineSwapBytes
    int32_t hriPosition = 0;             // HRIPosition (the printer's command)
    int32_t hriFont = 0;                 // FontType (the printer's command)
    int32_t startBlock = 0;              // BarcodeStartBlockNumber (from the blocks)
    std::array<int32_t, 5> parameters{}; // BarcodeParameter1..5 (2D)
    bool delayedPrint = false;
};

struct BarcodeState {
    // Block i holds data bytes 64i..64i+63; numbers 0..kBlocks-1 (64 KiB in all).
    static constexpr int kBlocks = 1024;
    static constexpr int kBlockBytes = 64;

    std::map<int, QByteArray> blocks;
    std::vector<BarcodePrint> prints;
};

} // namespace emu
