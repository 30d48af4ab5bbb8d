// Area: memory dumps of the register's internal devices. DampRequest opens a stream of the device
// in DeviceCode and answers its block count; GetData sends the next block (DataBlock, one
// character per byte in the shared byte-to-text mapping, and its number in DataBlockNumber);
// InterruptDataStream ends the stream. Past the last block, or without a stream, GetData answers
// 8 (no requested data).
#include "platform/emulator/area_dump.h"

#include "common/code_pages.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <algorithm>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

// DampRequest and GetData answer kWrongPassword unless the caller works as this operator number;
// InterruptDataStream checks no operator.
constexpr int kSysAdminOperator = 30;
constexpr int32_t kNoData = 8;

struct DeviceInfo {
    int32_t code;
    const char* name;
    int size;
};

constexpr DeviceInfo kDevices[] = {
    {0, "Стационарная проверка ФП", 256},  {1, "Накопитель ФП1", 4096},
    {2, "Накопитель ФП2", 4096},           {3, "Часы", 64},
    {4, "Энергонезависимая память", 2048}, {5, "Процессор ФП / Память программ ФП", 8192},
    {6, "Память программ", 16384},         {7, "Оперативная память", 4096},
    {8, "Образ файловой системы", 32768},  {9, "Образ uLinux", 65536},
    {10, "Исполняемый файл ПО", 16384},    {134, "Память программ КЯ", 8192},
};

int32_t dampRequest(CallContext& ctx)
{
    if (ctx.operatorNumber != kSysAdminOperator)
        return codes::kWrongPassword;
    DumpState& st = ctx.device().state<DumpState>();
    const int32_t code = ctx.getInt(Prop::DeviceCode);
    // The request echoes the code cut to one byte before it is checked, so a refused request still
    // carries it.
    ctx.addRequest({uint8_t(code)});
    const auto it = st.images.find(code);
    if (it == st.images.end())
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Устройство %1 не поддерживается").arg(code));
    // Opening resets the position, so a repeated request restarts at block 1. With 64-byte blocks
    // device 3 (64 bytes) answers 1 block and device 9 (65536 bytes) 1024.
    const int count = st.blockCount(it->second.size());
    st.streamDevice = code;
    st.sentBlocks = 0;
    ctx.setInt(Prop::DataBlockNumber, count);
    ctx.setString(Prop::DeviceCodeDescription, DumpState::deviceName(code));
    ctx.addAnswerLe16(uint16_t(count));
    return codes::kOk;
}

int32_t getData(CallContext& ctx)
{
    if (ctx.operatorNumber != kSysAdminOperator)
        return codes::kWrongPassword;
    DumpState& st = ctx.device().state<DumpState>();
    const auto it = st.images.find(st.streamDevice);
    if (it == st.images.end())
        return kNoData;
    const QByteArray& image = it->second;
    // With a 4096-byte image in 64-byte blocks the 65th call finds sentBlocks at 64 and answers no
    // data, as does each later call until a new request.
    if (st.sentBlocks >= st.blockCount(image.size()))
        return kNoData;
    const int number = ++st.sentBlocks;
    // Block n starts at byte (n - 1) * blockSize and mid cuts the last one short: a 100-byte image
    // in 64-byte blocks gives block 2 as bytes 64..99, 36 of them.
    const QByteArray block = image.mid(qsizetype(number - 1) * st.blockSize, st.blockSize);
    ctx.setInt(Prop::DataBlockNumber, number);
    ctx.setString(Prop::DataBlock, bytesToText(block));
    ctx.addAnswer({uint8_t(st.streamDevice)});
    ctx.addAnswerLe16(uint16_t(number));
    ctx.addAnswer(block);
    return codes::kOk;
}

int32_t interruptDataStream(CallContext& ctx)
{
    DumpState& st = ctx.device().state<DumpState>();
    // Counts only streams that were open; the reset below runs in either case, so the call always
    // succeeds.
    if (st.streamDevice >= 0)
        ++st.interruptions;
    st.streamDevice = -1;
    st.sentBlocks = 0;
    return codes::kOk;
}

} // namespace

DumpState::DumpState()
{
    for (const DeviceInfo& d : kDevices)
        images[d.code] = defaultImage(d.code, d.size);
}

int DumpState::blockCount(qsizetype imageSize) const
{
    // A block size below 1 counts as 1 so the division stays defined; 100 bytes in 64-byte blocks
    // give (100 + 63) / 64 = 2, and 0 bytes give 0, raised to 1.
    const qsizetype size = std::max<qsizetype>(blockSize, 1);
    return int(std::max<qsizetype>(1, (imageSize + size - 1) / size));
}

QByteArray DumpState::defaultImage(int32_t code, int size)
{
    QByteArray image(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        image[i] = char(uint8_t(i * 0x9D + code * 0x3B + (i >> 8)));
    return image;
}

QString DumpState::deviceName(int32_t code)
{
    // A code that exists only in images, such as one a test adds, finds no entry here and gets an
    // empty name.
    for (const DeviceInfo& d : kDevices)
        if (d.code == code)
            return QString::fromUtf8(d.name);
    return {};
}

void registerDumpArea(MethodTable& t)
{
    t.add(Method::DampRequest, dampRequest, 0x01);
    t.add(Method::GetData, getData, 0x02);
    t.add(Method::InterruptDataStream, interruptDataStream, 0x03);
}

} // namespace emu
