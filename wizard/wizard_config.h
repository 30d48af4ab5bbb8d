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
// Longest announced serial number accepted.
inline constexpr int kMaxAnnouncedSerialLength = 20;
// Datagrams longer than this are not announcements.
inline constexpr int kMaxAnnounceDatagramSize = 512;

// Register's TCP port offered before the driver's own setting is read.
inline constexpr const char* kDefaultTcpPort = "7779";
// Connection check timeout, ms.
inline constexpr int kTcpConnectionTimeoutMs = 2000;

// PLACEHOLDERS: the owner has to supply these two constants of the program.
// Default web address of the tax authority (operator page default and comparison, X5 reports).
inline constexpr const char* kTaxOfficeUrl = "TAX-OFFICE-URL-PLACEHOLDER";
// Receipt-sender e-mail address of the X5 chain.
inline constexpr const char* kX5SenderEmail = "SENDER-EMAIL-PLACEHOLDER";

} // namespace wizard
