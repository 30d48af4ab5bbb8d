// Marking: BarCode and BarcodeHex as two views of one code, the notifications served in blocks
// and confirmed only with their own check sum, and the archive export's file.
#include "common/code_pages.h"
#include "driver/kelvane.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/emulator_control.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using emu::EmulatorControl;
using kelvane::Kelvane;
namespace codes = emu::codes;

namespace {

class EmulatorMarking : public ::testing::Test {
protected:
    emu::EmulatorScope scope;
    Kelvane k;

    // Takes a copy of the marking state inside withDevice, so the checks read a snapshot rather
    // than the live device.
    static emu::MarkingState marking()
    {
        emu::MarkingState copy;
        EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { copy = emu::markingState(d); });
        return copy;
    }
};

TEST_F(EmulatorMarking, BarcodeAndItsHexAreOneCode)
{
    k.setBarCode(QStringLiteral("01") + QChar(0x1D));
    // BarcodeHex gives the code's bytes as upper-case hex with no spaces, while setBarcodeHex
    // accepts spaces and lower case.
    EXPECT_EQ(k.BarcodeHex(), "30311D");
    k.setBarcodeHex(QStringLiteral("34 36 ff"));
    EXPECT_EQ(k.BarCode(), bytesToText(QByteArray::fromHex("3436FF")));

    // A text that is no byte string leaves the code, and the methods refuse it.
    k.setBarcodeHex(QStringLiteral("3G"));
    EXPECT_EQ(k.BarCode(), bytesToText(QByteArray::fromHex("3436FF")));
    EXPECT_EQ(k.FNSendItemBarcode(), codes::kBadParameter);
    k.setBarCode(QStringLiteral("4600000000017"));
    EXPECT_EQ(k.FNSendItemBarcode(), codes::kOk);
    EXPECT_EQ(k.MarkingType(), 17677);
}

TEST_F(EmulatorMarking, NotificationsComeInBlocksAndLeaveWithTheirCheckSum)
{
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        // One notification, number 7 of 130 bytes, is placed directly in the device's marking
        // state.
        emu::markingState(d).notifications = {{7, emu::makeNotification(7, 130)}};
    });
    ASSERT_EQ(k.FNBeginReadNotifications(), codes::kOk);
    EXPECT_EQ(k.NotificationCount(), 1);
    EXPECT_EQ(k.NotificationNumber(), 7);
    QByteArray read;
    // 130 bytes arrive as two blocks at offsets 0 and 128, and each block reports the full size. A
    // third read gives kFnNoData.
    for (const int offset : {0, 128}) {
        ASSERT_EQ(k.FNReadNotificationBlock(), codes::kOk);
        EXPECT_EQ(k.DataOffset(), offset);
        EXPECT_EQ(k.NotificationSize(), 130);
        read += textToBytes(k.DataBlock());
    }
    EXPECT_EQ(read, emu::makeNotification(7, 130));
    EXPECT_EQ(k.FNReadNotificationBlock(), codes::kFnNoData);

    const int crc = emu::notificationCrc(read);
    // The check sum equals the little-endian value held in bytes 2 and 3 of the notification.
    EXPECT_EQ(crc, uint8_t(read[2]) | (uint8_t(read[3]) << 8));
    k.setNotificationNumber(7);
    k.setCheckSum(crc ^ 1);
    // Confirmation needs both the right number and the right check sum; only 7 with the exact sum
    // removes the notification.
    EXPECT_EQ(k.FNConfirmNotificationRead(), codes::kInvalidValue);
    k.setNotificationNumber(8);
    k.setCheckSum(crc);
    EXPECT_EQ(k.FNConfirmNotificationRead(), codes::kInvalidValue);
    k.setNotificationNumber(7);
    EXPECT_EQ(k.FNConfirmNotificationRead(), codes::kOk);
    EXPECT_TRUE(marking().notifications.empty());
    ASSERT_EQ(k.FNBeginReadNotifications(), codes::kOk);
    EXPECT_EQ(k.NotificationCount(), 0);
    EXPECT_EQ(k.FNReadNotificationBlock(), codes::kFnNoData);
}

TEST_F(EmulatorMarking, ArchiveExportNeedsItsBeginningAndWritesWhatWasRead)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.crpt"));
    k.setFileName(name);
    k.setFNArchiveType(0);
    // Saving and reading items both need FNBeginReadArchive first. Document 1000 is not in the
    // archive, and archive type 2 is refused.
    EXPECT_EQ(k.FNSaveArchive(), codes::kNotInThisMode);
    EXPECT_EQ(k.FNReadArchiveItem(), codes::kNotInThisMode);
    ASSERT_EQ(k.FNBeginReadArchive(), codes::kOk);
    k.setDocumentNumber(1000);
    EXPECT_EQ(k.FNReadArchiveItem(), codes::kFnNoData);
    k.setDocumentNumber(2);
    ASSERT_EQ(k.FNReadArchiveItem(), codes::kOk);
    k.setFNArchiveType(2);
    EXPECT_EQ(k.FNSaveArchive(), codes::kBadParameter);
    k.setFNArchiveType(0);
    ASSERT_EQ(k.FNSaveArchive(), codes::kOk);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file opens with 4 little-endian bytes naming the one document read, number 2.
    EXPECT_EQ(f.read(4), QByteArray::fromHex("02000000")); // the one document read
    EXPECT_EQ(marking().archiveRead, std::vector<uint32_t>{2});

    // A file that cannot be written is a file error, and nothing is kept as saved.
    k.setFileName(dir.filePath(QStringLiteral("missing/a.crpt")));
    EXPECT_EQ(k.FNSaveArchive(), codes::kFileError);
    // The failed save to a path whose folder does not exist leaves savedFileName at the earlier
    // file.
    EXPECT_EQ(marking().savedFileName, name);
}

} // namespace
