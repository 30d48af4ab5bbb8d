#pragma once
// The memory dumps a register gives of its internal devices: one byte image per device code, sent
// in numbered blocks of kBlockSize bytes (the last one shorter) after a dump request. One per
// register: device.state<DumpState>(); tests replace an image or the block size there.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>

namespace emu {

struct DumpState {
    static constexpr int kDefaultBlockSize = 64;

    DumpState();

    // The image of each device code the register knows (the codes 0..10 and 134 by default).
    std::map<int32_t, QByteArray> images;
    int blockSize = kDefaultBlockSize;

    // The stream opened by the last dump request: its device and the number of the last block
    // sent (0 before the first). No stream while device is negative.
    int32_t streamDevice = -1;
    int sentBlocks = 0;
    int interruptions = 0; // streams ended by InterruptDataStream

    // The blocks of an image of that many bytes (an empty image still has one, empty, block).
    int blockCount(qsizetype imageSize) const;
    // The deterministic image of a device code; an image of 256 bytes or more holds every byte
    // value, 00, 98 and FF included.
    static QByteArray defaultImage(int32_t code, int size);
    // The register's name of a device code; empty for a code it does not know.
    static QString deviceName(int32_t code);
};

} // namespace emu
