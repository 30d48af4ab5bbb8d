#pragma once
// What the fiscal-tag area keeps per register, for tests and for other areas to read:
// the composite (STLV) tag being built and every tag sent into a receipt, with the document it
// went to. Tags sent into a document of the fiscal storage itself (a registration report, a
// correction receipt begun in the storage) go to that document (StorageDocument, fiscal_model.h);
// a document taken into the archive keeps the tags sent into it (FiscalDocument::tags).
// Read it under the emulator's lock: EmulatorControl::withDevice([](EmulatedDevice& d) {
// d.state<FiscalTagsState>() ... }).
//
// The component's tag dictionary (tag number -> type, longest value, description) answers
// FNGetTagDescription; the types are the component's type codes (tagtype below).

#include "common/kelvane_types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

#include <optional>
#include <vector>

namespace emu {

// The component's tag type codes (TagType).
namespace tagtype {
inline constexpr int kByte = 0;
inline constexpr int kUInt16 = 1;
inline constexpr int kUInt32 = 2;
inline constexpr int kVLN = 3;
inline constexpr int kFVLNOld = 4;
inline constexpr int kBitField = 5;
inline constexpr int kUnixTime = 6;
inline constexpr int kString = 7;
inline constexpr int kSTLV = 8;
inline constexpr int kByteArray = 9;
inline constexpr int kFVLN = 11;
} // namespace tagtype

struct FiscalTag {
    int tag = 0;
    int type = 0;                   // the component's type code (tagtype::k...)
    kelvane::DriverVariant value;   // integer, text (also a VLN's decimal digits), date and time, or number
    QByteArray bytes;               // the value as the storage receives it (none for a composite)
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

// One entry of the component's tag dictionary.
struct TagInfo {
    int tag;
    int type;      // tagtype::k...
    int maxLength; // the longest value, bytes
    const char* description;
};
// The dictionary's entry of the tag; null for a tag it does not know.
const TagInfo* findTagInfo(int tag);

class CallContext;

// The tag in TagNumber with its value read from the property its TagType names and encoded:
//   0, 1, 2   TagValueInt: 1, 2 or 4 bytes little-endian (a byte above 255, a word above 65535
//             or a negative value of either refused);
//   3 (VLN)   TagValueVLN (decimal digits) or TagValueBin (the bytes themselves), whichever was
//             written later; digits go in TagValueLength bytes (1-8; 0: as few as hold them);
//   4, 11     TagValueFVLND (Double) or TagValueFVLN (Currency), whichever was written later: the
//             count of decimals, then the digits as an integer in TagValueLength - 1 bytes (0: as
//             few as hold them); negative or not finite refused;
//   5, 9      TagValueBin, its bytes;
//   6         TagValueDateTime, Unix time of the local date and time, 4 bytes;
//   7         TagValueStr in Windows-1251 (an empty text gives an empty tag).
// An empty binary value, a value too long for its length, a composite (8) and an unknown type are
// refused. 0 or the failure code (with its description set).
int32_t readFiscalTag(CallContext& ctx, FiscalTag& tag);
// A text tag (type 7) of the value.
FiscalTag stringTag(int tag, const QString& value);
// The tag as the register receives it: number and length (little-endian) and the value bytes; a
// composite's value is its members' records in order.
QByteArray fiscalTagBytes(const FiscalTag& tag);
// Sends the tag into the document open on the register: the storage's own begun document (a
// registration report, a correction receipt) when there is one, else the open receipt; with
// neither the storage refuses (kFnWrongState). Shows the tag's record in the request.
int32_t sendDocumentTag(CallContext& ctx, FiscalTag tag);

} // namespace emu
