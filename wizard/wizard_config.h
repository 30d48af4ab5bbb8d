#pragma once
// Constants of the wizard in one place.

#include <cstdint>

namespace wizard {

// Lowest driver component version the wizard works with.
inline constexpr uint32_t kMinDriverVersion[4] = {4, 13, 0, 594};

// UDP port on which registers announce themselves on the local network.
inline constexpr uint16_t kAnnouncePort = 16327;
// At most this many announced registers are listed.
inline constexpr int kMaxAnnouncedDevices = 256;
// At most this many of them announced from one sending address (a host with several registers
// behind it is listed, a host inventing serials is not let fill the list).
inline constexpr int kMaxAnnouncedPerSender = 16;
// Datagrams longer than this are not announcements.
inline constexpr int kMaxAnnounceDatagramSize = 512;

// Register's TCP port offered before the driver's own setting is read.
inline constexpr const char* kDefaultTcpPort = "7779";
// Connection check timeout, ms.
inline constexpr int kTcpConnectionTimeoutMs = 2000;

// Web address of the tax authority: the operator page's default and the address it compares
// with, and the X5 registration page's default.
inline constexpr const char* kTaxOfficeUrl = "www.nalog.gov.ru";

} // namespace wizard
