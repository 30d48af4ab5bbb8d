// Area: the blocks of a loader or firmware file copied onto the register's SD card
// (area_sd_card.h). Formatting the card is a raw command (area_exchange.cpp).
#include "platform/emulator/area_sd_card.h"

#include "common/code_pages.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

int32_t loadBlockOnSDCard(CallContext& ctx)
{
    SdCardState& card = sdCard(ctx.device());
    const int type = ctx.getInt(Prop::FileType);
    const int number = ctx.getInt(Prop::BlockNumber);
    const QByteArray data = textToBytes(ctx.getString(Prop::BlockData));
    if (type != SdCardState::kLoader && type != SdCardState::kFirmware)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный тип файла"));
    // A block longer than kBlockSize (128 bytes), or a number outside 0 to 0xFFFF (it must fit the
    // two request bytes), is refused before any request byte is added.
    if (data.size() > SdCardState::kBlockSize || number < 0 || number > 0xFFFF)
        return codes::kInvalidValue;
    // The request (type byte, little-endian block number, data) is built before the card's
    // presence and the block order are checked, so those refusals still carry it.
    ctx.addRequest({uint8_t(type)});
    ctx.addRequestLe16(uint16_t(number));
    ctx.addRequest(data);
    if (!card.present)
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("SD-карта не установлена"));
    // Block 0 always restarts its type's file, even a closed one or while another type is
    // mid-write, so the order check below passes for it.
    if (number == 0) {
        card.files[type] = SdCardState::File{};
        card.writingType = type;
        card.nextBlock = 0;
    }
    if (type != card.writingType || number != card.nextBlock)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный номер блока"));
    card.blocks.push_back({type, number, data});
    SdCardState::File& file = card.files[type];
    // An empty block closes the file without advancing nextBlock, and writingType -1 then refuses
    // every block but a new block 0. For example, firmware blocks 0 and 1 with data, then an empty
    // block 2, leave files[1] closed.
    if (data.isEmpty()) {
        file.closed = true;
        card.writingType = -1;
        return codes::kOk;
    }
    file.data += data;
    ++card.nextBlock;
    return codes::kOk;
}

} // namespace

SdCardState& sdCard(EmulatedDevice& device) { return device.state<SdCardState>(); }

void formatSdCard(EmulatedDevice& device)
{
    SdCardState& card = sdCard(device);
    card.blocks.clear();
    card.files.clear();
    card.writingType = -1;
    card.nextBlock = 0;
    ++card.formats;
}

void registerSdCardArea(MethodTable& t) { t.add(Method::LoadBlockOnSDCard, loadBlockOnSDCard, 0xFE05); }

} // namespace emu
