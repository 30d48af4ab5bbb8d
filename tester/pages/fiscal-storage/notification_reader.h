#pragma once
// Reading a whole marking notification out of the fiscal storage, block by block
// (FNReadNotificationBlock): shared by the notification export and the marking-code page.

#include <QByteArray>

#include <cstdint>
#include <functional>

class TDriver;

// The most blocks one notification is read in.
inline constexpr int kMaxNotificationBlocks = 65536;

// Reads the next whole notification into number and data; false when none starts here (its
// first block lies at an offset other than 0) or the storage has none left (8). Another code
// ends the caller silently (Check). Reading ends once the bytes collected reach the size the
// storage gives; an empty block, a block that does not continue where the last one ended, bytes
// beyond the size, a notification that ends short of it, or more than kMaxNotificationBlocks
// blocks raise UserError. afterBlock (when given) runs after each block read.
bool ReadNotification(TDriver& d, int32_t& number, QByteArray& data, const std::function<void()>& afterBlock = {});
