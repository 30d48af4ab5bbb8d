#pragma once
// The register's fiscal model: how its documents come to be, are numbered and are kept.
//
//   DocumentCounter  the register's own numbering of every document it makes, fiscal or not
//                    (GetECRStatus's DocumentNumber, operation register 152).
//   FiscalArchive    the fiscal storage's documents: the only source of fiscal documents.
//                    append() numbers, dates, signs and keeps a document and advances the
//                    register's counter; nothing else makes a fiscal document.
//   Session          the register's session: open, close (each a document), drop (a reset).
//   OpenDocument     the document open on the register (a receipt): open, add an operation,
//                    close (a fiscal document into the archive), cancel (a document of the
//                    register alone), drop (a reset).
//   StorageDocument  the document begun in the fiscal storage by an FNBegin... step, with the
//                    tags sent into it, until the step that builds it takes it into the archive.
//
// Each object is a member of the register (EmulatedDevice::session, ...). Session, OpenDocument
// and StorageDocument keep their state in the register's fields that tests preset (sessionOpen,
// documentOpen, FiscalStatusState::currentDocument, ...); areas read and change that state only
// through these objects. Everything runs under the emulator's lock.

#include "platform/emulator/area_tags.h"

#include "common/kelvane_types.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

namespace emu {

class CallContext;
class EmulatedDevice;

// DocumentType of the archive's documents, as FNFindDocument reports it.
namespace doctype {
inline constexpr int kRegistration = 1;
inline constexpr int kOpenSession = 2;
inline constexpr int kReceipt = 3;
inline constexpr int kForm = 4; // a strict-reporting form
inline constexpr int kCloseSession = 5;
inline constexpr int kCloseArchive = 6;
inline constexpr int kReregistration = 11;
inline constexpr int kCalculationReport = 21;
inline constexpr int kCorrectionReceipt = 31;
inline constexpr int kCorrectionForm = 41;
} // namespace doctype

// FNCurrentDocument: the document open in the fiscal storage.
namespace fncurrent {
inline constexpr int kNone = 0x00;
inline constexpr int kRegistrationReport = 0x01;
inline constexpr int kOpenSessionReport = 0x02;
inline constexpr int kReceipt = 0x04; // a receipt open on the register
inline constexpr int kCloseSessionReport = 0x08;
inline constexpr int kCloseArchiveReport = 0x10;
inline constexpr int kCorrectionReceipt = 0x14;
inline constexpr int kCalculationReport = 0x17;
} // namespace fncurrent

// One line of a receipt: an item (a sale, a buy or a return, by its calculation sign), the storno
// of an item, a discount or a charge, or the storno of one of those.
struct ReceiptLine {
    enum class Kind { Item, Storno, Discount, Charge, StornoDiscount, StornoCharge };
    Kind kind = Kind::Item;
    int operation = 1; // calculation sign: 1 sale, 2 return of sale, 3 buy, 4 return of buy
    QString name;
    kelvane::Currency price;
    double quantity = 1.0;
    kelvane::Currency summ; // the line's amount, never negative; signedSumm() gives its direction
    int department = 0;
    int tax = 0;                    // the VAT rate 1..10 of an item of the fiscal-data formats
    std::array<int, 4> taxGroups{}; // the tax groups 0..6 of an item of the older protocol
    kelvane::Currency taxValue;     // the item's VAT sum
    int paymentTypeSign = 0;
    int paymentItemSign = 0;
    int measureUnit = 0;
    int productAssignedStatus = 0;
    bool divisional = false; // a fractional quantity: numerator / denominator
    QString numerator;
    QString denominator;
    int exciseCode = 0;
    QString barcode;

    // What the line adds to the receipt's total: items, charges and stornos of discounts add,
    // stornos, discounts and stornos of charges take away.
    kelvane::Currency signedSumm() const;
};

// One fiscal document of the archive. The fields its type does not carry stay at their defaults.
struct FiscalDocument {
    int type = 0; // doctype::k...
    uint32_t number = 0;
    QDateTime at;
    uint32_t fiscalSign = 0;
    bool ticketReceived = true; // the operator's ticket came back
    bool sent = true;           // handed to the operator (its ticket comes at the next exchange)
    // The tags sent into the document while it was built, in order (its TLV content beyond the
    // fields below), and those bound to an operation of a receipt, with their operation.
    std::vector<FiscalTag> tags;
    std::vector<SentFiscalTag> operationTags;
    // Registration (1, 11) and the closing of the archive (6).
    QString inn;
    QString innOfd;
    QString rnm;
    int taxType = 0;
    int workMode = 0;
    int workModeEx = 0;
    int reasonCode = 0;
    uint32_t reasonCodeEx = 0;
    // Session reports (2, 5) and receipts: the session the document belongs to.
    int sessionNumber = 0;
    // Receipts and forms (3, 4, 31, 41): the calculation sign and the total paid; for receipts
    // also their lines, the payments by type (index 0 is type 1), the VAT sums by rate (index 0
    // is rate 1), the change, the rounding (kopecks) and the taxation system (in taxType).
    int operationType = 0; // 1 sale, 2 return of sale, 3 buy, 4 return of buy
    kelvane::Currency summ;
    std::vector<ReceiptLine> lines;
    std::array<kelvane::Currency, 16> payments{};
    std::array<kelvane::Currency, 10> taxes{};
    kelvane::Currency change;
    int rounding = 0;
    bool vat20 = false; // opened as a receipt "with VAT 20"
    // Correction receipts (31): 0 made on the user's own account, 1 by order of the tax authority.
    int correctionType = 0;
    // Calculation-state report (21).
    int documentCount = 0;
    QDateTime firstUnconfirmedAt;

    bool isReceipt() const; // 3, 4, 31, 41
};

// What an operation that makes a document answers: its code and, when it made a fiscal
// document, that document as the archive keeps it (none for a document of the register alone).
struct Outcome {
    int32_t code = 0;
    const FiscalDocument* fiscal = nullptr;
    bool ok() const { return code == 0; }
};

// The exchange with the fiscal data operator: documents not yet confirmed, the first of them.
struct OperatorExchange {
    int unsent = 0;
    uint32_t firstNumber = 0;
    QDateTime firstAt; // invalid when nothing waits
};

class DocumentCounter {
public:
    explicit DocumentCounter(int32_t& value) : value_(value) {}
    int32_t last() const { return value_; } // the last document made; 0 before the first
    int32_t next() const { return value_ + 1; }
    void restart() { value_ = 0; } // the general clearing

private:
    friend class FiscalArchive;
    friend class Session;
    friend class OpenDocument;
    void advance() { ++value_; }
    int32_t& value_;
};

class FiscalArchive {
public:
    explicit FiscalArchive(EmulatedDevice& device) : d_(device) {}

    const FiscalDocument* find(uint32_t number) const;
    uint32_t lastNumber() const; // 0 while the archive is empty
    const std::map<uint32_t, FiscalDocument>& documents() const { return docs_; }
    // The documents of these types in document order.
    std::vector<const FiscalDocument*> ofType(std::initializer_list<int> types) const;
    // The exchange with the operator, at a status query: the register's queue when one is set
    // (FiscalStatusState::unsentCount). Else, while the operator is reached (operatorReached),
    // the documents not yet sent go out and every ticket comes back: nothing waits. Out of
    // reach, the documents not sent wait.
    OperatorExchange exchange();
    // The non-clearable sum of a calculation sign (1 to 4): the total of every receipt and form
    // of the archive with that sign.
    kelvane::Currency nonClearableSumm(int operationType) const;
    // The operator's ticket for the document came back (so it was sent): it leaves the queue.
    // False when there is no such document.
    bool confirm(uint32_t number);

    // Keeps the document as the next one: numbered after the last, dated now unless dated,
    // signed, not yet confirmed by the operator, sent while the operator is reached; advances
    // the register's document counter.
    const FiscalDocument& append(FiscalDocument doc);

    // The fiscal sign of a document: one rule for every document of the archive.
    static uint32_t fiscalSign(uint32_t number, const QDateTime& at);

private:
    friend class EmulatedDevice;
    // Fills the archive of a storage found in fiscal mode with its history, once (the register
    // calls it on first use, after tests have set the storage's state).
    void seedOnce();
    void keep(FiscalDocument doc);

    EmulatedDevice& d_;
    bool seeded_ = false;
    std::map<uint32_t, FiscalDocument> docs_;
};

class Session {
public:
    explicit Session(EmulatedDevice& device) : d_(device) {}

    bool isOpen() const;
    int lastClosed() const; // the number of the last closed session
    int current() const;    // the open session, else the last closed one
    bool mayOpen() const;   // closed, no document open, no date waiting for confirmation
    bool mayClose() const;  // open, no document open, no date waiting for confirmation

    // Opens the session; its report is a fiscal document with a storage, else the register's
    // alone. Refuses kNotInThisMode, or kFnWrongState with a storage not in fiscal mode.
    Outcome open();
    // Closes the session (numbered then); its report as for open().
    Outcome close();
    // A reset: the session ends without a report.
    void drop();
    // The general clearing: session numbers start again.
    void restartNumbering();

private:
    // The report of a session step: with a storage a fiscal document (with the tags of the
    // step's begun document), else a document of the register alone.
    Outcome report(int type, int sessionNumber);

    EmulatedDevice& d_;
};

// What kind of receipt a document is opened as.
struct ReceiptKind {
    bool correction = false; // a correction receipt (document type 31 when closed)
    bool vat20 = false;      // "with VAT 20"
};

class OpenDocument {
public:
    explicit OpenDocument(EmulatedDevice& device) : d_(device) {}

    bool isOpen() const;
    int type() const;       // ECRMode8Status: 0 sale, 1 buy, 2 return of sale, 3 return of buy
    int operations() const; // operations added so far
    bool hasOperation() const { return isOpen() && operations() > 0; }
    int32_t number() const; // the register's number it takes when done
    ReceiptKind kind() const;
    // The lines added so far, in order, and the total they make.
    const std::vector<ReceiptLine>& lines() const;
    kelvane::Currency total() const;

    // Opens a document of the type; refuses kNotInThisMode while one is open or a date waits.
    int32_t open(int type, ReceiptKind kind = {});
    // One operation more; refuses kNotInThisMode without an open document.
    int32_t addOperation();
    // One line more, an operation of its own; refuses kNotInThisMode without an open document.
    int32_t addLine(ReceiptLine line);
    // Closes it as a fiscal document: `fiscal` carries what the caller adds (type, default a
    // receipt or, opened as one, a correction receipt; operation, sum, payments, ...); the
    // session, the lines and the tags sent into the document are added here. Without a storage
    // the register alone numbers it. Refuses kNotInThisMode without an open document,
    // kFnWrongState with a storage not in fiscal mode.
    Outcome close(FiscalDocument fiscal);
    // Cancels it: a document of the register alone. Refuses kNotInThisMode without one.
    Outcome cancel();
    // A document of the register alone outside a receipt (a cash deposit or withdrawal).
    // Refuses kNotInThisMode while a document is open or a date waits.
    Outcome registerDocument();
    // A reset: the document vanishes without a number.
    void drop();

private:
    EmulatedDevice& d_;
};

class StorageDocument {
public:
    explicit StorageDocument(EmulatedDevice& device) : d_(device) {}

    int kind() const; // fncurrent::k... of the begun document; kNone when none
    bool isOpen() const { return kind() != fncurrent::kNone; }
    const std::vector<FiscalTag>& tags() const;
    // FNCurrentDocument: the begun document, else a receipt open on the register.
    int currentDocument() const;

    void begin(int kind, int reportType = 0); // reportType: the registration report's kind
    void addTag(FiscalTag tag);
    // Ends it and hands over its tags (for the document the step builds).
    std::vector<FiscalTag> finish();
    void cancel();

private:
    EmulatedDevice& d_;
};

// The storage's state as far as documents go.
bool storageInFiscalMode(const EmulatedDevice& d); // present and registered
bool archiveClosed(const EmulatedDevice& d);
bool storageWorking(const EmulatedDevice& d); // in fiscal mode and the archive not closed

// Handler helpers: a refusal with the storage's own texts for its codes (2, 3, 8); the number and
// fiscal sign of a document into DocumentNumber, FiscalSign and the answer bytes; an outcome
// answered by both (0 or the refusal).
int32_t refuse(CallContext& ctx, int32_t code);
void answerDocument(CallContext& ctx, const FiscalDocument& doc);
int32_t answer(CallContext& ctx, const Outcome& outcome);

// ---- The archive's documents as the storage gives them out (read as text, as TLV, printed) ----

// One field of a document: its tag, its printed name, the value's bytes and its text.
struct DocumentField {
    int tag = 0;
    const char* name = "";
    QByteArray bytes;
    QString text;
};

// The fields of a document of any kind, in the order the storage keeps them.
std::vector<DocumentField> documentFields(const FiscalDocument& doc);
// The document's printed title.
QString documentTitle(const FiscalDocument& doc);
// The document as text: the title, then one "name(tag): value" line per field (the tag number
// only on request) and one per tag sent into it, joined by line feeds.
QString documentText(const FiscalDocument& doc, bool showTagNumbers);
// The document's TLV records: each field as tag and length (little-endian) and its bytes, then
// the tags sent into the document and into its operations.
std::vector<QByteArray> documentRecords(const FiscalDocument& doc);
// The operator's ticket for a document: the operator's fiscal sign (18 bytes) and its time.
QByteArray operatorSign(const FiscalDocument& doc);
QDateTime ticketTime(const FiscalDocument& doc);

} // namespace emu
