#pragma once
// What the printing areas share: the stations a print command goes to, the component's line
// breaking of long texts, the print head's width, and reading the register's model parameters.

#include "driver/kelvane_meta.h"
#include "platform/emulator/emulated_device.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace emu {

class CallContext;

// The print head: 576 dots, 72 bytes of a dot line.
inline constexpr int kPrintHeadDots = 576;
inline constexpr int kPrintHeadBytes = kPrintHeadDots / 8;

// The stations of a print command from UseReceiptRibbon, UseJournalRibbon and UseSlipDocument, as
// the register checks them: a journal or slip selection counts only on a printer with that
// station; at least one station must remain, with paper (or a document) in each. Sets the
// stations of `line`; 0 or the register's code. (A busy printer refused the command before its
// handler ran: MethodOptions::prints.)
int32_t selectStations(CallContext& ctx, PaperLine& line);
// A command that prints on the receipt tape only: its paper must be in. Sets the station of
// `line`.
int32_t receiptStation(CallContext& ctx, PaperLine& line);
// The station flags byte of a command (bit 0 journal, bit 1 receipt, bit 2 slip).
uint8_t stationFlags(const PaperLine& line);

// The printed lines of a text: split at CR LF, CR or LF (a final break starts no line), each
// line cut at the width; an empty line, and an empty text, print one empty line.
QStringList wrapLines(const QString& text, int width);

// Of two properties, the one written later on the instance since its previous call; `fallback`
// when neither was written since.
kelvane::Prop lastWritten(const CallContext& ctx, kelvane::Prop a, kelvane::Prop b, kelvane::Prop fallback);

// An integer model parameter of the register (a preset first); `fallback` when the model does
// not know the number or its value is not an integer.
int32_t modelParamInt(EmulatedDevice& device, int number, int32_t fallback);

} // namespace emu
