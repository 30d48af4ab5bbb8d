#pragma once
// What the two receipt areas share (area_receipts.cpp: the receipts of the fiscal-data formats,
// cash in and out, subtotal, copies; area_receipts_legacy.cpp: the older protocol's item
// operations and closings): opening a receipt, adding a line, closing with payments, and the
// register's money registers that a receipt moves.
//
// A receipt is the open document of the fiscal model (OpenDocument, fiscal_model.h): opened in
// one of the four types, filled line by line, closed into the archive as a fiscal document with
// its lines, payments, VAT sums and change, or cancelled. A closed session is opened first, with
// its own report, as the register does on the first receipt of a session.

#include "common/kelvane_types.h"
#include "platform/emulator/fiscal_model.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace emu {

class CallContext;
class EmulatedDevice;

// Departments 1 to 16 (0: no department, counted in the first).
inline constexpr int kReceiptDepartments = 16;

// The calculation sign (1 sale, 2 return of sale, 3 buy, 4 return of buy) of a receipt type
// (ECRMode8Status: 0 sale, 1 buy, 2 return of sale, 3 return of buy), and back; -1 outside.
int operationOfType(int type);
int typeOfOperation(int operation);

// Opens a receipt of the type (0 to 3), opening a closed session first. Refuses an open
// document (kNotInThisMode), a storage not working (kFnWrongState) or with a document of its
// own begun, a session over 24 hours (kSessionExpired), no paper (kNoReceiptPaper).
int32_t openReceipt(CallContext& ctx, int type, ReceiptKind kind = {});

// The refusal of a step inside the open receipt: none open (kNotInThisMode), no paper; 0 when
// the step may go on.
int32_t receiptStepRefused(CallContext& ctx);

// Adds the line to the open receipt and prints it; the caller has checked the receipt.
int32_t addReceiptLine(CallContext& ctx, ReceiptLine line);

// An amount the register takes: not negative, at most 10^12 kopecks.
bool validAmount(kelvane::Currency amount);

// The line's amount: price times quantity in kopecks, halves away from zero; false when it
// does not fit.
bool lineAmount(kelvane::Currency price, long double quantity, kelvane::Currency& amount);

// The closing of a receipt: the payments by type (index 0 is type 1, cash), the VAT sums given
// by rate (0: computed from the items), the taxation system (0: the registered one), the rounding
// in kopecks, a discount and a charge on the whole receipt, the text printed at the end.
struct Closing {
    std::array<kelvane::Currency, 16> payments{};
    std::array<kelvane::Currency, 10> taxes{};
    int taxSystem = 0;
    int rounding = 0;
    kelvane::Currency discount;
    kelvane::Currency charge;
    QString text;
};

// Closes the open receipt: answers Change, DocumentNumber and FiscalSign, moves the money and
// operation registers and prints the end of the receipt. Refuses no open receipt or no lines
// (kNotInThisMode), a rounding outside 0-99 kopecks, a negative payment or cashless payments
// above the total (kInvalidValue), payments below the total (kPaymentShort), too little cash
// for a payout (kNoCash), a storage not working (kFnWrongState), no paper.
int32_t closeReceipt(CallContext& ctx, const Closing& closing);

// Five bytes of kopecks, little-endian, as amounts travel in the protocol.
QByteArray money5(kelvane::Currency amount);
// The same five bytes appended to the request or the answer of the call.
void addMoney5Request(CallContext& ctx, kelvane::Currency amount);
void addMoney5Answer(CallContext& ctx, kelvane::Currency amount);

// Prints a line of the receipt tape.
void printLine(EmulatedDevice& d, QString text);

// The line that ends a fiscal document on paper: "ФД: <number> ФП: <fiscal sign>".
QString documentLine(const FiscalDocument& doc);

} // namespace emu
