// Device memory dumps: the request announces the blocks of the device's image, the blocks carry
// every byte value through the text property, the end of the data and the interruption of the
// stream, and a reading on a worker thread beside the main thread's calls.
#include "common/code_pages.h"
#include "driver/kelvane.h"
#include "platform/emulator/area_dump.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <gtest/gtest.h>

#include <thread>

using emu::DumpState;
using emu::EmulatorControl;
using kelvane::Kelvane;
namespace codes = emu::codes;

namespace {

constexpr int32_t kNoData = 8;

class EmulatorDump : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // The bytes of every block of the stream, in order, and the numbers the blocks carried.
    QByteArray readAll(Kelvane& d, int count, std::vector<int>* numbers = nullptr)
    {
        QByteArray dump;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(d.GetData(), 0) << "block " << i + 1;
            dump += textToBytes(d.DataBlock());
            if (numbers)
                numbers->push_back(d.DataBlockNumber());
        }
        return dump;
    }

    DumpState state()
    {
        DumpState copy;
        EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { copy = d.state<DumpState>(); });
        return copy;
    }
};

TEST_F(EmulatorDump, EveryDeviceOfTheListAnswersItsImageInBlocks)
{
    const DumpState images = state();
    for (int32_t code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 134}) {
        SCOPED_TRACE(code);
        k.setDeviceCode(code);
        ASSERT_EQ(k.DampRequest(), 0);
        const QByteArray& image = images.images.at(code);
        const int count = k.DataBlockNumber();
        EXPECT_EQ(count, int((image.size() + DumpState::kDefaultBlockSize - 1) / DumpState::kDefaultBlockSize));
        EXPECT_EQ(k.DeviceCodeDescription(), DumpState::deviceName(code));
        EXPECT_FALSE(k.DeviceCodeDescription().isEmpty());
        std::vector<int> numbers;
        EXPECT_EQ(readAll(k, count, &numbers), image);
        EXPECT_EQ(numbers.front(), 1);
        EXPECT_EQ(numbers.back(), count);
        EXPECT_EQ(k.GetData(), kNoData) << "past the last block";
    }
    EXPECT_EQ(DumpState::deviceName(134), QStringLiteral("Память программ КЯ"));
}

TEST_F(EmulatorDump, BlocksCarryEveryByteValueAndTheLastOneIsShorter)
{
    QByteArray image;
    for (int i = 0; i < 256; ++i)
        image.append(char(i));
    image += QByteArray::fromHex("0098FF");
    EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { d.state<DumpState>().images[5] = image; });
    k.setDeviceCode(5);
    ASSERT_EQ(k.DampRequest(), 0);
    ASSERT_EQ(k.DataBlockNumber(), 5); // 4 blocks of 64 and one of 3
    EXPECT_EQ(readAll(k, 5), image);
    EXPECT_EQ(k.DataBlock().size(), 3);

    // The default images hold every byte value too.
    const QByteArray defaults = DumpState::defaultImage(9, 256);
    for (int b = 0; b < 256; ++b)
        ASSERT_TRUE(defaults.contains(char(b))) << b;

    // An empty image is one empty block.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.state<DumpState>().images[5] = QByteArray(); });
    ASSERT_EQ(k.DampRequest(), 0);
    EXPECT_EQ(k.DataBlockNumber(), 1);
    ASSERT_EQ(k.GetData(), 0);
    EXPECT_TRUE(k.DataBlock().isEmpty());
}

TEST_F(EmulatorDump, RequestFailuresAndTheEndOfTheStream)
{
    EXPECT_EQ(k.GetData(), kNoData) << "no stream yet";
    k.setDeviceCode(11);
    EXPECT_EQ(k.DampRequest(), codes::kInvalidValue);
    k.setDeviceCode(1);
    k.setPassword(1);
    EXPECT_EQ(k.DampRequest(), codes::kWrongPassword) << "the system administrator's only";
    k.setPassword(30);
    ASSERT_EQ(k.DampRequest(), 0);
    ASSERT_EQ(k.GetData(), 0);
    EXPECT_EQ(k.ECRInput().split(' ').mid(2, 1), QStringList{"02"}); // the command byte
    ASSERT_EQ(k.InterruptDataStream(), 0);
    EXPECT_EQ(k.GetData(), kNoData) << "interrupted";
    EXPECT_EQ(state().interruptions, 1);
    ASSERT_EQ(k.InterruptDataStream(), 0);
    EXPECT_EQ(state().interruptions, 1) << "no stream to interrupt";

    // A new request starts the device's blocks again.
    ASSERT_EQ(k.DampRequest(), 0);
    ASSERT_EQ(k.GetData(), 0);
    EXPECT_EQ(k.DataBlockNumber(), 1);
}

TEST_F(EmulatorDump, AWorkerThreadReadsWhileTheMainThreadCalls)
{
    k.setDeviceCode(9);
    ASSERT_EQ(k.DampRequest(), 0);
    const int count = k.DataBlockNumber();
    QByteArray dump;
    std::thread worker([&] {
        [[maybe_unused]] kelvane::ComThreadScope com;
        dump = readAll(k, count);
    });
    Kelvane other; // another instance on the same register, busy meanwhile
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(other.GetShortECRStatus(), 0);
    worker.join();
    EXPECT_EQ(dump, state().images.at(9));
}

} // namespace
