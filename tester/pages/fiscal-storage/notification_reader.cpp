/*
 * Reads one notification by calling the driver's block read repeatedly and appending each block to
 * data, while checking that the block's offset equals the bytes already collected. It stops once
 * the collected length reaches the size the driver reports. Every failure goes through fail, which
 * throws UserError and never returns.
 */
#include "tester/pages/fiscal-storage/notification_reader.h"

#include "common/code_pages.h"
#include "common/errors.h"
#include "driver/untdriver.h"

namespace {

constexpr int32_t kNoMoreData = 8;

[[noreturn]] void fail(const QString& message) { throw UserError(message); }

[[noreturn]] void sizeMismatch(int32_t number, qsizetype read, int32_t size)
{
    fail(QStringLiteral("Уведомление %1: прочитано %2 байт, размер уведомления %3 байт")
             .arg(number)
             .arg(read)
             .arg(size));
}

} // namespace

bool ReadNotification(TDriver& d, int32_t& number, QByteArray& data, const std::function<void()>& afterBlock)
{
    data.clear();
    int32_t size = 0;
    for (int blocks = 0; blocks < kMaxNotificationBlocks; ++blocks) {
        const int32_t code = d.FNReadNotificationBlock();
        // A code 8 after some blocks means the notification ended short of the size given with the
        // last block; for example, 256 bytes read against a size of 300 reports "read 256, size
        // 300".
        if (code == kNoMoreData) {
            if (data.isEmpty())
                return false;
            sizeMismatch(number, data.size(), size);
        }
        Check(code);
        const int32_t offset = d.DataOffset();
        // A first block at a non-zero offset means reading starts inside a notification; false is
        // returned with data still empty.
        if (data.isEmpty() && offset != 0)
            return false;
        size = d.NotificationSize();
        number = d.NotificationNumber();
        const QByteArray block = textToBytes(d.DataBlock());
        if (block.isEmpty())
            fail(QStringLiteral("Уведомление %1: пустой блок данных").arg(number));
        // Blocks must join without gap or overlap: after 256 bytes the next block must carry
        // offset 256.
        if (offset != data.size())
            fail(QStringLiteral("Уведомление %1: блок со смещением %2 не продолжает прочитанные %3 байт")
                     .arg(number)
                     .arg(offset)
                     .arg(data.size()));
        data += block;
        if (afterBlock)
            afterBlock();
        // The size is taken again from each block, so the latest one decides; with a size of 300,
        // blocks of 256 and 44 bytes end at exactly 300 and succeed, while 256 + 64 bytes
        // overshoot and throw.
        if (data.size() >= size) {
            if (data.size() > size)
                sizeMismatch(number, data.size(), size);
            return true;
        }
    }
    fail(QStringLiteral("Уведомление %1: больше %2 блоков данных").arg(number).arg(kMaxNotificationBlocks));
}
