// The register's fiscal model (fiscal_model.h): the one place where documents are numbered,
// signed and kept, and where the session and the open documents change.
#include "platform/emulator/fiscal_model.h"

#include "common/code_pages.h"
#include "platform/emulator/area_fiscal_status.h"
#include "platform/emulator/area_fn_documents.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <QStringList>

#include <algorithm>

namespace emu {

using kelvane::Currency;
using kelvane::Prop;

// --- Documents.

bool FiscalDocument::isReceipt() const
{
    // Receipts, forms and both kinds of correction document count as receipts; nonClearableSumm
    // adds up only these.
    return type == doctype::kReceipt || type == doctype::kForm || type == doctype::kCorrectionReceipt ||
           type == doctype::kCorrectionForm;
}

// Items, charges and the storno of a discount add to the total; storno lines, discounts and the
// storno of a charge subtract, so a discount of 10 on an item of 100 leaves 90 in
// OpenDocument::total.
Currency ReceiptLine::signedSumm() const
{
    switch (kind) {
    case Kind::Item:
    case Kind::Charge:
    case Kind::StornoDiscount: return summ;
    case Kind::Storno:
    case Kind::Discount:
    case Kind::StornoCharge: break;
    }
    // The subtracting kinds reach here from the switch's break and are negated on the raw value.
    return Currency::fromRaw(-summ.raw);
}

namespace {

// The receipt open on the register beyond what tests preset (documentOpen, documentType,
// operationsInDocument): how it was opened and its lines.
struct OpenReceipt {
    // How the receipt was opened; close reads its correction flag to choose the document type and
    // copies its vat20 flag.
    ReceiptKind kind;
    // The lines in the order addLine took them; close moves them into the fiscal document.
    std::vector<ReceiptLine> lines;
};

} // namespace

// --- The storage's state.

bool storageInFiscalMode(const EmulatedDevice& d) { return d.fsPresent && (d.fsLifeState & 0x02) != 0; }
// Bit 0x04 of the life state marks a closed archive (7 and 15 of the profile's states); unlike
// fiscal mode, it does not look at fsPresent.
bool archiveClosed(const EmulatedDevice& d) { return (d.fsLifeState & 0x04) != 0; }
// Only a storage in fiscal mode whose archive is still open accepts sessions and documents: of the
// profile's states, only 3 passes.
bool storageWorking(const EmulatedDevice& d) { return storageInFiscalMode(d) && !archiveClosed(d); }

// --- The archive.

uint32_t FiscalArchive::fiscalSign(uint32_t number, const QDateTime& at)
{
    // The number, then the time in seconds, then a fixed constant are mixed in with the 32-bit FNV
    // offset basis and prime, so the same number and time always give the same sign.
    uint32_t h = 2166136261u ^ number;
    h = (h * 16777619u) ^ uint32_t(at.toSecsSinceEpoch());
    h = (h * 16777619u) ^ 0x5EEDu;
    // The shift binds before the OR: numbers divisible by 3 get bit 31, the others bit 30 or 29; a
    // sign made here is thus never 0, which keep reads as no sign yet.
    return h | 0x80000000u >> (number % 3); // some signs above 2^31, so the unsigned display shows
}

// The pointer points into the map and stays valid while that document is neither replaced nor
// removed.
const FiscalDocument* FiscalArchive::find(uint32_t number) const
{
    const auto it = docs_.find(number);
    return it == docs_.end() ? nullptr : &it->second;
}

// docs_ is ordered by number, so the last key is the newest; an empty archive gives 0, and the
// first appended document becomes number 1.
uint32_t FiscalArchive::lastNumber() const { return docs_.empty() ? 0 : docs_.rbegin()->first; }

// Documents of any of the given types, in ascending number order.
std::vector<const FiscalDocument*> FiscalArchive::ofType(std::initializer_list<int> types) const
{
    std::vector<const FiscalDocument*> result;
    for (const auto& [number, d] : docs_)
        if (std::find(types.begin(), types.end(), d.type) != types.end())
            result.push_back(&d);
    return result;
}

// A queue preset on the register wins; otherwise a reachable operator clears the queue, and an
// unreachable one leaves every unsent document counted.
OperatorExchange FiscalArchive::exchange()
{
    const FiscalStatusState& st = d_.state<FiscalStatusState>();
    OperatorExchange e;
    // The preset count, first number and first time are reported as they are, whatever the archive
    // holds.
    if (st.unsentCount > 0) { // a queue set on the register
        e.unsent = st.unsentCount;
        e.firstNumber = uint32_t(st.firstUnsentNumber);
        e.firstAt = st.firstUnsentAt;
        return e;
    }
    // A register that reaches its operator sends what waited and gets the tickets back: nothing
    // waits. Cut off from it, every document not sent waits in the queue.
    if (operatorReached(d_)) {
        // Reaching the operator marks every kept document sent and ticketed, including the seeded
        // correction form, so e stays with no unsent documents.
        for (auto& [number, doc] : docs_)
            doc.sent = doc.ticketReceived = true;
        return e;
    }
    for (const auto& [number, doc] : docs_) {
        if (doc.sent)
            continue;
        // The post-increment is 0 only for the first unsent document met; since the map is
        // ordered, that is the lowest number and its time.
        if (e.unsent++ == 0) {
            e.firstNumber = number;
            e.firstAt = doc.at;
        }
    }
    return e;
}

// Adds every receipt-type document of the operation type over the whole archive, in every session;
// the seeded past alone gives 1234500 raw for type 1.
Currency FiscalArchive::nonClearableSumm(int operationType) const
{
    Currency total;
    for (const auto& [number, d] : docs_)
        if (d.isReceipt() && d.operationType == operationType)
            total.raw += d.summ.raw;
    return total;
}

// An unknown number changes nothing and gives false; a known one counts as both sent and ticketed.
bool FiscalArchive::confirm(uint32_t number)
{
    const auto it = docs_.find(number);
    if (it == docs_.end())
        return false;
    it->second.ticketReceived = it->second.sent = true;
    return true;
}

// Puts a document under its own number, replacing any there; used for the seeded past, it neither
// renumbers nor advances the register's counter.
void FiscalArchive::keep(FiscalDocument doc)
{
    if (doc.fiscalSign == 0)
        doc.fiscalSign = fiscalSign(doc.number, doc.at);
    // The number is read before doc is moved into the map.
    const uint32_t number = doc.number;
    docs_.insert_or_assign(number, std::move(doc));
}

const FiscalDocument& FiscalArchive::append(FiscalDocument doc)
{
    // The seeded past comes first, so a new document follows it: number 8 on an open archive, 9 on
    // a closed one, when nothing else was appended.
    seedOnce();
    const uint32_t number = lastNumber() + 1;
    doc.number = number;
    // A document given a time keeps it; otherwise it takes the register's clock.
    if (!doc.at.isValid())
        doc.at = d_.now();
    doc.fiscalSign = fiscalSign(number, doc.at);
    doc.ticketReceived = false;
    // A document made while the operator is reachable counts as sent at once; its ticket still
    // waits until exchange or confirm.
    doc.sent = operatorReached(d_);
    // The newest number goes at the end: no search, and the document moved once.
    const auto kept = docs_.emplace_hint(docs_.end(), number, std::move(doc));
    // The register's document counter advances once per appended document, apart from the
    // archive's own numbering.
    d_.documentCounter.advance();
    return kept->second;
}

// A storage found in fiscal mode has a registration, a session with a receipt, a
// re-registration, a settlement report and a correction form; a closed one also its closing
// report. This is the storage's past: the register's own counter does not move.
void FiscalArchive::seedOnce()
{
    if (seeded_)
        return;
    // The flag is set before the mode check: a storage not in fiscal mode at the first call is
    // never seeded later, even if its life state changes.
    seeded_ = true;
    if (!storageInFiscalMode(d_))
        return;
    const EmulatorProfile& p = d_.profile();
    // A fixed registration time in UTC; every seeded time is derived from it.
    const QDateTime registered(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC);
    FiscalDocument reg;
    reg.type = doctype::kRegistration;
    reg.number = 1;
    reg.at = registered;
    reg.inn = p.inn;
    reg.innOfd = QStringLiteral("7704211201");
    reg.rnm = p.rnm;
    reg.taxType = 0x01 | 0x02;
    reg.workMode = 0x01 | 0x08;
    reg.workModeEx = 0x01;
    keep(reg);

    FiscalDocument open;
    open.type = doctype::kOpenSession;
    open.number = 2;
    open.at = registered.addSecs(600);
    open.sessionNumber = 1;
    keep(open);

    FiscalDocument receipt;
    receipt.type = doctype::kReceipt;
    receipt.number = 3;
    receipt.at = registered.addSecs(900);
    receipt.sessionNumber = 1;
    receipt.operationType = 1;
    receipt.summ = Currency::fromRaw(1234500);
    keep(receipt);

    FiscalDocument close;
    close.type = doctype::kCloseSession;
    close.number = 4;
    close.at = registered.addSecs(8 * 3600);
    close.sessionNumber = 1;
    keep(close);

    // The re-registration starts as a copy of the registration, so it carries the same INN, RNM,
    // operator INN and modes.
    FiscalDocument rereg = reg;
    rereg.type = doctype::kReregistration;
    rereg.number = 5;
    rereg.at = registered.addDays(20);
    // The copy carried the registration's sign; clearing it makes keep derive one for number 5 and
    // its own time.
    rereg.fiscalSign = 0;
    rereg.reasonCode = 4;
    rereg.reasonCodeEx = 0x80000001u; // storage replaced, and other reasons
    keep(rereg);

    FiscalDocument report;
    report.type = doctype::kCalculationReport;
    report.number = 6;
    report.at = registered.addDays(21);
    report.documentCount = 1;
    // One hour before the report itself.
    report.firstUnconfirmedAt = registered.addDays(21).addSecs(-3600);
    keep(report);

    FiscalDocument form;
    form.type = doctype::kCorrectionForm;
    form.number = 7;
    form.at = registered.addDays(22);
    form.operationType = 2;
    form.summ = Currency::fromUnits(10);
    // The form starts unsent and unticketed, so it waits in exchange's queue while the operator is
    // not reached.
    form.ticketReceived = form.sent = false;
    keep(form);

    // Only a closed archive gets the eighth document, its closing report.
    if (archiveClosed(d_)) {
        FiscalDocument closing;
        closing.type = doctype::kCloseArchive;
        closing.number = 8;
        closing.at = registered.addDays(30);
        closing.inn = p.inn;
        closing.rnm = p.rnm;
        keep(closing);
    }
    // The seeded past closed session 1, so the register's last closed session is at least 1.
    d_.sessionNumber = std::max(d_.sessionNumber, 1);
}

// --- The session.

bool Session::isOpen() const { return d_.sessionOpen; }
// sessionNumber is the last closed session; an open session is one more, so with 4 closed and one
// open, current gives 5.
int Session::lastClosed() const { return d_.sessionNumber; }
int Session::current() const { return d_.sessionOpen ? d_.sessionNumber + 1 : d_.sessionNumber; }
// A pending date blocks opening and closing as an open document does.
bool Session::mayOpen() const { return !d_.sessionOpen && !d_.documentOpen && !d_.pendingDate; }
bool Session::mayClose() const { return d_.sessionOpen && !d_.documentOpen && !d_.pendingDate; }

// Checks the mode, then the storage, seeds the archive, and only then opens the session, so a
// refusal changes nothing.
Outcome Session::open()
{
    if (!mayOpen())
        return {codes::kNotInThisMode};
    if (d_.fsPresent && !storageWorking(d_))
        return {codes::kFnWrongState};
    if (d_.fsPresent)
        d_.archive(); // the storage's history first: it holds sessions already closed
    d_.sessionOpen = true;
    d_.sessionOpenedAt = d_.now();
    countSessionOpened(d_);
    // The opening report carries the number the session will have once closed.
    return report(doctype::kOpenSession, d_.sessionNumber + 1);
}

// The number is increased before the report, so the closing report carries the same number as the
// opening one.
Outcome Session::close()
{
    if (!mayClose())
        return {codes::kNotInThisMode};
    if (d_.fsPresent && !storageWorking(d_))
        return {codes::kFnWrongState};
    d_.sessionOpen = false;
    d_.sessionNumber += 1;
    countSessionClosed(d_);
    return report(doctype::kCloseSession, d_.sessionNumber);
}

// The storage's begun document ends either way; its tags go into the report, or are dropped
// without a storage.
Outcome Session::report(int type, int sessionNumber)
{
    std::vector<FiscalTag> tags = d_.storageDocument.finish();
    // Without a storage only the counter advances; no document is kept and none is answered.
    if (!d_.fsPresent) {
        d_.documentCounter.advance();
        return {};
    }
    FiscalDocument report;
    report.type = type;
    report.sessionNumber = sessionNumber;
    report.tags = std::move(tags);
    return {codes::kOk, &d_.archive().append(std::move(report))};
}

// Leaves the session closed without a report and without moving the number.
void Session::drop() { d_.sessionOpen = false; }

// The next session opened afterwards is number 1.
void Session::restartNumbering() { d_.sessionNumber = 0; }

// --- The open document.

bool OpenDocument::isOpen() const { return d_.documentOpen; }
int OpenDocument::type() const { return d_.documentType; }
int OpenDocument::operations() const { return d_.operationsInDocument; }
// The register counter's next value; close matches sent tags against it, so it must be read before
// anything advances the counter.
int32_t OpenDocument::number() const { return d_.documentCounter.next(); }
ReceiptKind OpenDocument::kind() const { return d_.state<OpenReceipt>().kind; }
const std::vector<ReceiptLine>& OpenDocument::lines() const { return d_.state<OpenReceipt>().lines; }

// The signed sum of all lines, in the raw unit of Currency.
Currency OpenDocument::total() const
{
    Currency total;
    for (const ReceiptLine& line : lines())
        total.raw += line.signedSumm().raw;
    return total;
}

// Refused while a document is open or a date is pending; otherwise the operation count and lines
// start empty.
int32_t OpenDocument::open(int type, ReceiptKind kind)
{
    if (d_.documentOpen || d_.pendingDate)
        return codes::kNotInThisMode;
    d_.documentOpen = true;
    d_.documentType = type;
    d_.operationsInDocument = 0;
    d_.state<OpenReceipt>() = OpenReceipt{kind, {}};
    return codes::kOk;
}

// The line is kept only after addOperation succeeds, so a line is never kept without an open
// document.
int32_t OpenDocument::addLine(ReceiptLine line)
{
    if (const int32_t code = addOperation(); code != codes::kOk)
        return code;
    d_.state<OpenReceipt>().lines.push_back(std::move(line));
    return codes::kOk;
}

// Counts an operation that keeps no line.
int32_t OpenDocument::addOperation()
{
    if (!d_.documentOpen)
        return codes::kNotInThisMode;
    d_.operationsInDocument += 1;
    return codes::kOk;
}

// Refusals come before drop, so a refused close leaves the document open with its lines.
Outcome OpenDocument::close(FiscalDocument fiscal)
{
    if (!d_.documentOpen)
        return {codes::kNotInThisMode};
    if (d_.fsPresent && !storageWorking(d_))
        return {codes::kFnWrongState};
    // Read before drop and before append advances the counter, so it is the number the tags were
    // sent under.
    const int32_t number = this->number();
    // Moved out before drop, which resets the open receipt.
    OpenReceipt receipt = std::move(d_.state<OpenReceipt>());
    drop();
    if (!d_.fsPresent) {
        d_.documentCounter.advance();
        return {};
    }
    // A type the caller set is kept; type 0 is chosen from how the receipt was opened.
    if (fiscal.type == 0)
        fiscal.type = receipt.kind.correction ? doctype::kCorrectionReceipt : doctype::kReceipt;
    fiscal.vat20 = receipt.kind.vat20;
    fiscal.lines = std::move(receipt.lines);
    fiscal.sessionNumber = d_.session.current();
    // Of the tags sent during this document, the document's own go to tags, the others with their
    // operation to operationTags.
    for (const SentFiscalTag& s : d_.state<FiscalTagsState>().sent) {
        if (s.documentNumber != number)
            continue;
        if (s.scope == SentFiscalTag::Scope::Document)
            fiscal.tags.push_back(s.tag);
        else
            fiscal.operationTags.push_back(s);
    }
    return {codes::kOk, &d_.archive().append(std::move(fiscal))};
}

// No storage check: a document may be cancelled in any storage state; the counter still advances.
Outcome OpenDocument::cancel()
{
    if (!d_.documentOpen)
        return {codes::kNotInThisMode};
    drop();
    markingReceiptCancelled(d_); // its marked items are sold in no notification
    d_.documentCounter.advance();
    return {};
}

// Uses up a document number on the counter alone; the archive gains nothing.
Outcome OpenDocument::registerDocument()
{
    if (d_.documentOpen || d_.pendingDate)
        return {codes::kNotInThisMode};
    d_.documentCounter.advance();
    return {};
}

// Closes the open document and clears its operations and lines; the counter is left alone.
void OpenDocument::drop()
{
    d_.documentOpen = false;
    d_.operationsInDocument = 0;
    d_.state<OpenReceipt>() = OpenReceipt{};
}

// --- The storage's begun document.

int StorageDocument::kind() const { return d_.state<FiscalStatusState>().currentDocument; }
const std::vector<FiscalTag>& StorageDocument::tags() const { return d_.state<FiscalStatusState>().sentTags; }

// A begun storage document reports its own kind; otherwise an open register document reports as a
// receipt, and nothing open as none.
int StorageDocument::currentDocument() const
{
    if (isOpen())
        return kind();
    return d_.documentOpen ? fncurrent::kReceipt : fncurrent::kNone;
}

// Beginning a document drops tags left from one not finished.
void StorageDocument::begin(int kind, int reportType)
{
    FiscalStatusState& st = d_.state<FiscalStatusState>();
    st.currentDocument = kind;
    st.reportType = reportType;
    st.sentTags.clear();
}

void StorageDocument::addTag(FiscalTag tag) { d_.state<FiscalStatusState>().sentTags.push_back(std::move(tag)); }

// Hands the tags over and ends the document; the clear leaves the moved-from vector definitely
// empty for the next begin.
std::vector<FiscalTag> StorageDocument::finish()
{
    FiscalStatusState& st = d_.state<FiscalStatusState>();
    std::vector<FiscalTag> tags = std::move(st.sentTags);
    st.sentTags.clear();
    st.currentDocument = fncurrent::kNone;
    return tags;
}

// Ending without a report discards the tags.
void StorageDocument::cancel() { finish(); }

// --- Handler helpers.

int32_t refuse(CallContext& ctx, int32_t code)
{
    // The three storage codes get their text through ctx.fail; any other code is returned
    // unchanged.
    switch (code) {
    case codes::kFnWrongState: return ctx.fail(code, QStringLiteral("Данная команда требует другого состояния ФН"));
    case codes::kFnFailure: return ctx.fail(code, QStringLiteral("Отказ ФН"));
    case codes::kFnNoData: return ctx.fail(code, QStringLiteral("Нет запрошенных данных"));
    default: return code;
    }
}

// The number and sign go both to the properties and to the answer as little-endian 32-bit values;
// a sign above 2^31 reads as a negative property.
void answerDocument(CallContext& ctx, const FiscalDocument& doc)
{
    ctx.setInt(Prop::DocumentNumber, int32_t(doc.number));
    ctx.setInt(Prop::FiscalSign, int32_t(doc.fiscalSign));
    ctx.addAnswerLe32(doc.number);
    ctx.addAnswerLe32(doc.fiscalSign);
}

// A refused outcome is answered by refuse; a successful one without a document answers nothing
// more than success.
int32_t answer(CallContext& ctx, const Outcome& outcome)
{
    if (!outcome.ok())
        return refuse(ctx, outcome.code);
    if (outcome.fiscal)
        answerDocument(ctx, *outcome.fiscal);
    return codes::kOk;
}

} // namespace emu

namespace emu {

// --- The archive's documents as the storage gives them out.

namespace {

// Texts go out in code page 1251.
QByteArray textBytes(const QString& text) { return cp1251::fromUnicode(text); }

// Only the low byte of the value is kept.
QByteArray byteValue(int value) { return QByteArray(1, char(uint8_t(value))); }

// A sum in kopecks as the storage keeps it: the least number of little-endian bytes (at least one).
QByteArray vlnBytes(int64_t kopecks)
{
    // 12345 kopecks, 0x3039, give the bytes 0x39 0x30; zero gives one zero byte, and a negative
    // sum counts as zero.
    QByteArray bytes;
    auto v = uint64_t(kopecks < 0 ? 0 : kopecks);
    do {
        bytes.append(char(uint8_t(v & 0xFF)));
        v >>= 8;
    } while (v != 0);
    return bytes;
}

QString sumText(const kelvane::Currency& summ)
{
    // Two raw orders below a kopeck: the seeded receipt's 1234500 raw is 12345 kopecks, shown as
    // 123.45.
    const int64_t kopecks = summ.raw / 100;
    return QStringLiteral("%1.%2").arg(kopecks / 100).arg(kopecks % 100, 2, 10, QLatin1Char('0'));
}

QString dateTimeText(const QDateTime& at) { return at.toString(QStringLiteral("dd.MM.yyyy HH:mm")); }

// An invalid time is written as 0.
QByteArray unixTime(const QDateTime& at) { return le32(at.isValid() ? uint32_t(at.toSecsSinceEpoch()) : 0u); }

} // namespace

std::vector<DocumentField> documentFields(const FiscalDocument& doc)
{
    // The date and time always come first, then the fields of the type, then the document's number
    // and sign; only a re-registration adds its reason codes after those.
    std::vector<DocumentField> fields = {{1012, "ДАТА, ВРЕМЯ", unixTime(doc.at), dateTimeText(doc.at)}};
    switch (doc.type) {
    case doctype::kRegistration:
    case doctype::kReregistration:
        fields.push_back({1018, "ИНН ПОЛЬЗ.", textBytes(doc.inn), doc.inn});
        fields.push_back({1037, "РН ККТ", textBytes(doc.rnm), doc.rnm});
        fields.push_back({1017, "ИНН ОФД", textBytes(doc.innOfd), doc.innOfd});
        fields.push_back({1062, "СНО", byteValue(doc.taxType), QString::number(doc.taxType)});
        break;
    case doctype::kOpenSession:
    case doctype::kCloseSession:
        fields.push_back({1038, "СМЕНА", le32(uint32_t(doc.sessionNumber)), QString::number(doc.sessionNumber)});
        break;
    case doctype::kReceipt:
    case doctype::kForm:
    case doctype::kCorrectionReceipt:
    case doctype::kCorrectionForm:
        fields.push_back({1038, "СМЕНА", le32(uint32_t(doc.sessionNumber)), QString::number(doc.sessionNumber)});
        fields.push_back({1054, "ПРИЗН. РАСЧЕТА", byteValue(doc.operationType), QString::number(doc.operationType)});
        fields.push_back({1020, "ИТОГ", vlnBytes(doc.summ.raw / 100), sumText(doc.summ)});
        break;
    case doctype::kCloseArchive:
        fields.push_back({1018, "ИНН ПОЛЬЗ.", textBytes(doc.inn), doc.inn});
        fields.push_back({1037, "РН ККТ", textBytes(doc.rnm), doc.rnm});
        break;
    case doctype::kCalculationReport:
        fields.push_back(
            {1097, "КОЛ-ВО НЕПОДТВ. ФД", le32(uint32_t(doc.documentCount)), QString::number(doc.documentCount)});
        fields.push_back(
            {1098, "ДАТА ПЕРВОГО НЕПОДТВ. ФД", unixTime(doc.firstUnconfirmedAt), dateTimeText(doc.firstUnconfirmedAt)});
        break;
    default: break;
    }
    fields.push_back({1040, "ФД", le32(doc.number), QString::number(doc.number)});
    fields.push_back({1077, "ФП", le32(doc.fiscalSign), QString::number(doc.fiscalSign)});
    if (doc.type == doctype::kReregistration) {
        fields.push_back({1101, "КОД ПРИЧИНЫ ПЕРЕРЕГ.", byteValue(doc.reasonCode), QString::number(doc.reasonCode)});
        fields.push_back({1205, "КОДЫ ПРИЧИН ИЗМЕН.", le32(doc.reasonCodeEx), QString::number(doc.reasonCodeEx)});
    }
    return fields;
}

QString documentTitle(const FiscalDocument& doc)
{
    switch (doc.type) {
    case doctype::kRegistration: return QStringLiteral("ОТЧЕТ О РЕГ.");
    case doctype::kReregistration: return QStringLiteral("ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ");
    case doctype::kOpenSession: return QStringLiteral("ОТЧЕТ ОБ ОТКР. СМЕНЫ");
    case doctype::kCloseSession: return QStringLiteral("ОТЧЕТ О ЗАКР. СМЕНЫ");
    case doctype::kReceipt: return QStringLiteral("КАССОВЫЙ ЧЕК");
    case doctype::kForm: return QStringLiteral("БСО");
    case doctype::kCorrectionReceipt: return QStringLiteral("ЧЕК КОРРЕКЦИИ");
    case doctype::kCorrectionForm: return QStringLiteral("БСО КОРРЕКЦИИ");
    case doctype::kCloseArchive: return QStringLiteral("ОТЧЕТ О ЗАКР. ФН");
    case doctype::kCalculationReport: return QStringLiteral("ОТЧЕТ О ТЕК. СОСТ. РАСЧЕТОВ");
    default: return QStringLiteral("ДОКУМЕНТ %1").arg(doc.type);
    }
}

QString documentText(const FiscalDocument& doc, bool showTagNumbers)
{
    // With tag numbers a field reads as "ФД(1040): 3", without them as "ФД: 3".
    const auto line = [showTagNumbers](const QString& name, int tag, const QString& value) {
        return name + (showTagNumbers ? QStringLiteral("(%1)").arg(tag) : QString()) + QStringLiteral(": ") + value;
    };
    // The title is the first line, followed by the fields, the document's tags and the operation
    // tags.
    QStringList lines{documentTitle(doc)};
    for (const DocumentField& f : documentFields(doc))
        lines << line(QString::fromUtf8(f.name), f.tag, f.text);
    for (const FiscalTag& t : doc.tags)
        lines << line(QStringLiteral("ТЕГ"), t.tag, kelvane::variantText(t.value));
    for (const SentFiscalTag& t : doc.operationTags)
        lines << line(QStringLiteral("ТЕГ ОПЕРАЦИИ %1").arg(t.operation), t.tag.tag, kelvane::variantText(t.tag.value));
    return lines.join(QLatin1Char('\n'));
}

std::vector<QByteArray> documentRecords(const FiscalDocument& doc)
{
    // Each field becomes tag and length as little-endian 16-bit values, then the value bytes: the
    // number field starts 0x10 0x04 0x04 0x00.
    std::vector<QByteArray> records;
    for (const DocumentField& f : documentFields(doc))
        records.push_back(le16(uint16_t(f.tag)) + le16(uint16_t(f.bytes.size())) + f.bytes);
    // Tags kept with the document follow the fields, document tags before operation tags.
    for (const FiscalTag& t : doc.tags)
        records.push_back(fiscalTagBytes(t));
    for (const SentFiscalTag& t : doc.operationTags)
        records.push_back(fiscalTagBytes(t.tag));
    return records;
}

QByteArray operatorSign(const FiscalDocument& doc)
{
    // 18 bytes of the document's number and sign, mixed so that bytes above 0x7F occur.
    QByteArray sign;
    // Number and sign seed a linear congruential sequence, so the same document always gives the
    // same 18 bytes.
    uint32_t h = doc.fiscalSign ^ (doc.number * 2654435761u);
    for (int i = 0; i < 18; ++i) {
        h = h * 1103515245u + 12345u;
        // Odd positions get the top bit set, so every other byte is above 0x7F.
        sign.append(char(uint8_t((h >> 16) | (i % 2 ? 0x80 : 0x00))));
    }
    return sign;
}

// The operator's ticket is dated one minute after the document.
QDateTime ticketTime(const FiscalDocument& doc) { return doc.at.addSecs(60); }

} // namespace emu
