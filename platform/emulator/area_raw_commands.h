#pragma once
// The raw commands the register answers through the byte exchange (area_exchange.cpp) besides
// those the exchange area answers itself: the service commands of the FE group (DFU mode, 100 Mbit
// Ethernet, the board's firmware version, the date of the last fiscal document) and every
// single-byte command of the protocol. One state per register: device.state<RawCommandsState>().

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace emu {

class CallContext;

struct RawCommandsState {
    bool dfuRequested = false;    // FE ED: the register was told to restart in DFU mode
    bool ethernet100Mbit = false; // FE 0E 01 01 on, FE 0E 01 00 off
    int lastFDDateSets = 0;       // FE E2 with the service password
    // The answer data of the board's firmware query (FE EB): two bytes, then the version as ASCII
    // text; empty when the register has no modernisation board (the command is not supported).
    QByteArray boardFirmwareAnswer = QByteArray("\x01\x00", 2) + QByteArray(" 3.1.20 ");
    // From this single-byte command code on, the link is lost: such a command answers
    // codes::kNoConnection (a driver failure, nothing comes back).
    std::optional<int> linkLostFromCode;
};

// The answer of a raw command (the command code, one byte or two for the FE and FF groups, and
// the data after it): the result code, and the answer data after the code. 55 for a command the
// register does not support.
int32_t answerRegisterCommand(CallContext& ctx, uint16_t command, const QByteArray& data, QByteArray& answer);

} // namespace emu
