#pragma once
// The register's SD card, onto which the component copies a loader or a firmware file in
// numbered blocks of at most 128 bytes: block 0 starts a file of its type anew, each further
// block must follow the last one, and an empty block closes the file. The card keeps every
// block it took, in order, and the files; formatting empties it. One per register:
// sdCard(device).

#include <QByteArray>

#include <map>
#include <vector>

namespace emu {

class EmulatedDevice;

struct SdCardState {
    static constexpr int kLoader = 0;
    static constexpr int kFirmware = 1;
    static constexpr int kBlockSize = 128;

    struct Block {
        int fileType;
        int number;
        QByteArray data; // empty: the end block
    };
    struct File {
        QByteArray data;
        bool closed = false; // the end block came
    };

    bool present = true;
    std::vector<Block> blocks;
    std::map<int, File> files; // by file type
    int formats = 0;

    // The file being written and the number its next block must carry; -1: none.
    int writingType = -1;
    int nextBlock = 0;
};

SdCardState& sdCard(EmulatedDevice& device);
// The card formatted (the raw command FE 04): every file and block gone.
void formatSdCard(EmulatedDevice& device);

} // namespace emu
