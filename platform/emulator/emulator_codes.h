#pragma once
// Result codes of the emulated component. Negative codes are the driver's own (no link, a method
// it does not offer); positive ones are what the register answers. Codes the pages give a meaning
// to (0, 8, 51, 75, 80, 93) are never used here for a generic failure.

#include <QString>

#include <cstdint>

namespace emu::codes {

inline constexpr int32_t kOk = 0;

// Driver-side codes.
inline constexpr int32_t kNoConnection = -1;     // the register does not answer on these settings
inline constexpr int32_t kPortUnavailable = -3;  // the port does not exist or cannot be opened
inline constexpr int32_t kBadParameter = -6;     // a property holds a value the method refuses
inline constexpr int32_t kNotSupported = -12;    // the method is not offered by this component
inline constexpr int32_t kPortLocked = -14;      // another instance holds the port locked
inline constexpr int32_t kWaitTimedOut = -16;    // a wait ran out of its time-out (ConnectionTimeout)
inline constexpr int32_t kNoLogicalDevice = -21; // no logical device of that number or index
inline constexpr int32_t kFileError = -30;       // a file the method names cannot be opened, read or written
inline constexpr int32_t kFileFormat = -31;      // a file the method reads is not in its format
inline constexpr int32_t kNoMoreDocuments = -41; // the receipt database holds no (further) such document

// Register answers.
inline constexpr int32_t kPaymentShort = 0x45;   // 69: the payments do not cover the receipt
inline constexpr int32_t kNoCash = 0x46;         // 70: less cash in the drawer than to pay out
inline constexpr int32_t kSessionExpired = 0x4E; // 78: the session has run over 24 hours
inline constexpr int32_t kWrongPassword = 0x4F;  // 79
inline constexpr int32_t kNoReceiptPaper = 0x6B; // 107
inline constexpr int32_t kNoJournalPaper = 0x6C; // 108
inline constexpr int32_t kNoStation = 0x6F;      // 111: no paper station selected
inline constexpr int32_t kNotInThisMode = 0x73;  // 115
inline constexpr int32_t kInvalidValue = 0x72;   // 114: a command parameter out of range
inline constexpr int32_t kHostUnreachable = 0xE6; // 230: the register's network does not reach the host

// Fiscal-storage answers (their texts: refuse() in fiscal_model.h).
inline constexpr int32_t kFnWrongState = 0x02; // the command needs another state of the storage
inline constexpr int32_t kFnFailure = 0x03;    // no storage answers
inline constexpr int32_t kFnNoData = 0x08;     // the storage holds no such data

// COM status codes of component failures (DriverComError).
inline constexpr int32_t kComFailure = -2147467259;            // E_FAIL
inline constexpr int32_t kComTypeMismatch = -2147352571;       // DISP_E_TYPEMISMATCH
inline constexpr int32_t kComReadOnly = -2147352567;           // DISP_E_EXCEPTION
inline constexpr int32_t kComClassNotRegistered = -2147221164; // REGDB_E_CLASSNOTREG

// The component's text for a result code; a code it does not know gets a generic text.
QString describe(int32_t code);

} // namespace emu::codes
