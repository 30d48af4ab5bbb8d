// Area: the fiscal storage's documents read, printed and written, and the exchange with the
// fiscal data operator: a document as text or printed, a document as TLV records, TLV data sent
// into the storage, the queue of unconfirmed documents, the operator's tickets and their
// printed confirmation, the marking-code notifications' exchange. Documents come from the
// archive (fiscal_model.h).
#include "platform/emulator/area_fn_documents.h"

#include "common/code_pages.h"
#include "platform/emulator/area_fiscal_storage.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/area_tables.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/fiscal_model.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/model_param_list.h"

#include <QStringList>

namespace emu {

using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;

namespace {

// Date and time are each left empty for an invalid value, instead of being converted.
void setDateTime(CallContext& ctx, const QDateTime& at)
{
    ctx.setDate(Prop::Date, at.isValid() ? OleDateTime::fromDate(at.date()) : OleDateTime{});
    ctx.setDate(Prop::Time, at.isValid() ? OleDateTime::fromTime(at.time()) : OleDateTime{});
}

// The document asked for by number as text (RequestDocumentType 0 only).
const FiscalDocument* documentForText(CallContext& ctx, int32_t& code)
{
    // Only type 0 is served. Any other value returns kInvalidValue without a lookup or a refusal.
    if (ctx.getInt(Prop::RequestDocumentType) != 0) {
        code = codes::kInvalidValue;
        return nullptr;
    }
    const FiscalDocument* doc = findArchiveDocument(ctx, code);
    // The text is left in StringForPrinting, with tag numbers when ShowTagNumber is set.
    // fnPrintDocument reads it back from there.
    if (doc)
        ctx.setString(Prop::StringForPrinting, documentText(*doc, ctx.getBool(Prop::ShowTagNumber)));
    return doc;
}

int32_t fnPrintDocument(CallContext& ctx)
{
    int32_t code = codes::kOk;
    const FiscalDocument* doc = documentForText(ctx, code);
    if (!doc)
        return code;
    EmulatedDevice& d = ctx.device();
    // The lookup's refusal takes precedence over missing paper. With no paper, the text has
    // already been set but nothing is printed.
    if (!d.sensors.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    printLines(d, ctx.getString(Prop::StringForPrinting).split(QLatin1Char('\n')));
    return codes::kOk;
}

int32_t fnRequestFiscalDocumentTLV(CallContext& ctx)
{
    int32_t code = codes::kOk;
    const FiscalDocument* doc = findArchiveDocument(ctx, code);
    if (!doc)
        return code;
    // A new request replaces the records and rewinds the cursor, so reading restarts at the first
    // record. Three records of 10, 20 and 5 bytes give a DataLength of 35.
    DocumentReaderState& reader = documentReader(ctx.device());
    reader.records = documentRecords(*doc);
    reader.next = 0;
    int length = 0;
    for (const QByteArray& r : reader.records)
        length += int(r.size());
    ctx.setInt(Prop::DocumentType, doc->type);
    ctx.setInt(Prop::DataLength, length);
    ctx.addAnswerLe16(uint16_t(doc->type));
    ctx.addAnswerLe16(uint16_t(length));
    return codes::kOk;
}

// The next record of the requested document; past the last one (or with none requested) the
// storage has no data (8).
int32_t fnReadFiscalDocumentTLV(CallContext& ctx)
{
    DocumentReaderState& reader = documentReader(ctx.device());
    if (reader.next >= reader.records.size())
        return refuse(ctx, codes::kFnNoData);
    // The cursor advances after each record is taken. Once all records have been read, further
    // reads refuse with kFnNoData.
    const QByteArray& record = reader.records[reader.next++];
    ctx.setString(Prop::TLVData, cp1251::toUnicode(record));
    ctx.addAnswer(record);
    return codes::kOk;
}

int32_t sendTLV(CallContext& ctx, bool operation)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return refuse(ctx, codes::kFnFailure);
    // The text is encoded in cp1251. Empty data is rejected with kBadParameter before anything is
    // recorded.
    const QByteArray bytes = cp1251::fromUnicode(ctx.getString(Prop::TLVData));
    if (bytes.isEmpty())
        return codes::kBadParameter;
    ctx.addRequest(bytes);
    // Each sent block is kept in order with its operation flag, which tells whether it came
    // through the operation variant.
    documentReader(d).sent.push_back({operation, bytes});
    return codes::kOk;
}

int32_t fnSendTLV(CallContext& ctx) { return sendTLV(ctx, false); }
int32_t fnSendTLVOperation(CallContext& ctx) { return sendTLV(ctx, true); }

int32_t fnGetUnconfirmedDocCount(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return refuse(ctx, codes::kFnFailure);
    const int count = d.archive().exchange().unsent;
    ctx.setInt(Prop::DocumentCount, count);
    ctx.addAnswerLe16(uint16_t(count));
    return codes::kOk;
}

// The document by number with the operator's ticket; a document still waiting has none (8).
const FiscalDocument* ticketedDocument(CallContext& ctx, int32_t& code)
{
    const FiscalDocument* doc = findArchiveDocument(ctx, code);
    // A document that is found but has no ticket is turned into a kFnNoData refusal. A lookup
    // failure keeps its own code.
    if (doc && !doc->ticketReceived) {
        code = refuse(ctx, codes::kFnNoData);
        return nullptr;
    }
    return doc;
}

int32_t fnGetOFDTicketByDocNumber(CallContext& ctx)
{
    int32_t code = codes::kOk;
    const FiscalDocument* doc = ticketedDocument(ctx, code);
    if (!doc)
        return code;
    const QByteArray sign = operatorSign(*doc);
    const QDateTime at = ticketTime(*doc);
    ctx.setString(Prop::FiscalSignOFD, cp1251::toUnicode(sign));
    setDateTime(ctx, at);
    ctx.setInt(Prop::DocumentNumber, int32_t(doc->number));
    // The answer is the ticket time as 32-bit seconds since the epoch, then the operator's sign
    // bytes, then the 32-bit document number.
    ctx.addAnswerLe32(uint32_t(at.toSecsSinceEpoch()));
    ctx.addAnswer(sign);
    ctx.addAnswerLe32(doc->number);
    return codes::kOk;
}

int32_t fnPrintOperatorConfirm(CallContext& ctx)
{
    int32_t code = codes::kOk;
    const FiscalDocument* doc = ticketedDocument(ctx, code);
    if (!doc)
        return code;
    EmulatedDevice& d = ctx.device();
    if (!d.sensors.receiptRibbonPresent)
        return codes::kNoReceiptPaper;
    printLines(d, {QStringLiteral("ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА"), QStringLiteral("ФД: %1").arg(doc->number),
                   QStringLiteral("ФПО: ") + bytesToHex(operatorSign(*doc)),
                   ticketTime(*doc).toString(QStringLiteral("dd.MM.yyyy HH:mm"))});
    return codes::kOk;
}

int32_t fnGetKMServerExchangeStatus(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (!d.fsPresent)
        return refuse(ctx, codes::kFnFailure);
    // From the notifications the storage keeps: the one being read (else the first waiting) is
    // the current one; while one is being read the exchange is reading, while any waits it waits
    // for the tickets; the fill is that of the storage's room (notificationFillPercent).
    const MarkingState& m = markingState(d);
    const int count = int(m.notifications.size());
    // The state is 0 with no notifications, 1 once reading has moved past the start of the first,
    // and 2 while they wait unread.
    const bool reading = count > 0 && (m.readIndex > 0 || m.readOffset > 0);
    const StoredNotification* current =
        count == 0 ? nullptr : &m.notifications[std::min(m.readIndex, m.notifications.size() - 1)];
    const int state = count == 0 ? 0 : reading ? 1 : 2;
    const int32_t number = current ? current->number : 0;
    const int fill = notificationFillPercent(m);
    ctx.setInt(Prop::MessageState, state);
    ctx.setInt(Prop::MessageCount, count);
    ctx.setInt(Prop::MessageNumber, number);
    setDateTime(ctx, current ? current->at : QDateTime());
    ctx.setInt(Prop::FreeMemorySize, fill);
    ctx.addAnswer({uint8_t(state)});
    ctx.addAnswerLe16(uint16_t(count));
    ctx.addAnswerLe32(uint32_t(number));
    ctx.addAnswer({uint8_t(fill)});
    return codes::kOk;
}

} // namespace

OperatorLinkState& operatorLink(EmulatedDevice& device) { return device.state<OperatorLinkState>(); }

bool operatorReached(EmulatedDevice& device)
{
    const EmulatorProfile& p = device.profile();
    // The operator counts as reached only if the link is not set offline and the profile marks the
    // operator online.
    if (operatorLink(device).offline || !p.operatorOnline)
        return false;
    // Table 19 is used unless model parameter 73 holds an integer, which then names the table.
    int table = 19;
    if (const auto v = modelParamValue(device, 73); v && std::holds_alternative<int32_t>(*v))
        table = std::get<int32_t>(*v);
    const kelvane::DriverVariant server = tableCellValue(device, table, 1, 1);
    // Cell (1, 1) of that table must be a string. Trimmed, it must equal the profile's server
    // ignoring case, so " Host.Example " matches "host.example". Any other cell type fails.
    return std::holds_alternative<QString>(server) &&
           std::get<QString>(server).trimmed().compare(p.operatorServer, Qt::CaseInsensitive) == 0;
}

DocumentReaderState& documentReader(EmulatedDevice& device) { return device.state<DocumentReaderState>(); }

int32_t fnArchiveDocumentAsString(CallContext& ctx)
{
    int32_t code = codes::kOk;
    // Only the text property is produced; nothing is printed or answered.
    return documentForText(ctx, code) ? codes::kOk : code;
}

void registerFnDocumentsArea(MethodTable& t)
{
    t.add(Method::FNPrintDocument, fnPrintDocument, 0xFF62, printing());
    t.add(Method::FNRequestFiscalDocumentTLV, fnRequestFiscalDocumentTLV, 0xFF3A);
    t.add(Method::FNReadFiscalDocumentTLV, fnReadFiscalDocumentTLV, 0xFF3B);
    // The two TLV sends carry a sharedCommand note, since their bytes travel with the tag
    // commands.
    t.add(Method::FNSendTLV, fnSendTLV, 0xFF0C, {.sharedCommand = "TLV bytes go with the tag command (FNSendTag)"});
    t.add(Method::FNSendTLVOperation, fnSendTLVOperation, 0xFF4D,
          {.sharedCommand = "TLV bytes go with the operation's tag command (FNSendTagOperation)"});
    t.add(Method::FNGetUnconfirmedDocCount, fnGetUnconfirmedDocCount, 0xFF63);
    t.add(Method::FNGetOFDTicketByDocNumber, fnGetOFDTicketByDocNumber, 0xFF64);
    t.add(Method::FNPrintOperatorConfirm, fnPrintOperatorConfirm, 0xFF65, printing());
    t.add(Method::FNGetKMServerExchangeStatus, fnGetKMServerExchangeStatus, 0xFF50);
}

} // namespace emu
