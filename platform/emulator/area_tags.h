#pragma once
// What the fiscal-tag area keeps per register, for tests and for other areas to read:
// the composite (STLV) tag being built and every tag sent into a receipt, with the document it
// went to. Tags sent into a document of the fiscal storage itself (a registration report) go to
// that document (StorageDocument, fiscal_model.h); a document taken into the archive keeps the
// tags sent into it (FiscalDocument::tags).
// Read it under the emulator's lock: EmulatorControl::withDevice([](EmulatedDevice& d) {
// d.state<FiscalTagsState>() ... }).

#include "common/kelvane_types.h"

#include <QByteArray>

#include <cstdint>

#include <optional>
#include <vector>

namespace emu {

struct FiscalTag {
    int tag = 0;
    int type = 0;                   // the component's type code (8 for a composite)
    kelvane::DriverVariant value;   // integer, text, date and time, or double by type
    std::vector<FiscalTag> members; // the tags inside a composite, in order
};

struct SentFiscalTag {
    enum class Scope { Document, Operation };
    Scope scope = Scope::Document;
    int documentNumber = 0; // the document being built when the tag was sent
    int operation = 0;      // operations in that document so far (the one the tag is bound to)
    FiscalTag tag;
};

struct FiscalTagsState {
    std::optional<FiscalTag> container; // opened by FNBeginSTLVTag, filled by FNAddTag
    std::vector<SentFiscalTag> sent;
};

class CallContext;

// The tag in TagNumber with its value read from the property its TagType names (integer types
// from TagValueInt, 3 from TagValueVLN, 6 from TagValueDateTime, 7 from TagValueStr...);
// 0 or the failure code of a bad number, type or value.
int32_t readFiscalTag(CallContext& ctx, FiscalTag& tag);
// The tag as the register receives it: number and length (little-endian) and the value bytes.
QByteArray fiscalTagBytes(const FiscalTag& tag);

} // namespace emu
