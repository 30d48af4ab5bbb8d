// Area: the component's own database of the register's fiscal documents (the receipt database):
// one document found by its number, shown or printed again, and the documents of a session
// walked one by one, read or printed. The database is the register's archive as the component
// keeps it; its folder (DBFilePath) and the storage's serial number (SerialNumber) select it,
// either left empty for the component's setting and the linked register's storage.
//
// DBDocType: 1 sale (ПРИХОД), 2 buy (РАСХОД), 3 return of sale, 4 return of buy; 5 a correction
// receipt, 6 the opening and 7 the closing of a session, 8 any other report.
//
// Also here: ClearResult, the component's reset of its last result.
#include "platform/emulator/area_reports.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulated_kelvane.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <QFileInfo>
#include <QStringList>

#include <map>
#include <vector>

namespace emu {

using kelvane::Method;
using kelvane::OleDateTime;
using kelvane::Prop;

namespace {

// The documents of the session an instance asked for, and the next one to give.
struct ReceiptDbState {
    struct Cursor {
        std::vector<uint32_t> numbers;
        size_t next = 0;
    };
    std::map<uint64_t, Cursor> cursors; // by instance
};

int dbDocType(const FiscalDocument& doc)
{
    switch (doc.type) {
    case doctype::kReceipt:
    case doctype::kForm:
        switch (doc.operationType) {
        case 1: return 1;
        case 2: return 3;
        case 3: return 2;
        case 4: return 4;
        default: return 8;
        }
    case doctype::kCorrectionReceipt:
    case doctype::kCorrectionForm: return 5;
    case doctype::kOpenSession: return 6;
    case doctype::kCloseSession: return 7;
    default: return 8;
    }
}

QString title(const FiscalDocument& doc)
{
    switch (dbDocType(doc)) {
    case 1: return QStringLiteral("КАССОВЫЙ ЧЕК / ПРИХОД");
    case 2: return QStringLiteral("КАССОВЫЙ ЧЕК / РАСХОД");
    case 3: return QStringLiteral("КАССОВЫЙ ЧЕК / ВОЗВРАТ ПРИХОДА");
    case 4: return QStringLiteral("КАССОВЫЙ ЧЕК / ВОЗВРАТ РАСХОДА");
    case 5: return QStringLiteral("КАССОВЫЙ ЧЕК КОРРЕКЦИИ");
    case 6: return QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ");
    case 7: return QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ");
    default: return QStringLiteral("ОТЧЕТ");
    }
}

// The document as the register printed it, line by line.
QStringList documentLines(const FiscalDocument& doc)
{
    QStringList lines = {title(doc)};
    if (doc.sessionNumber > 0)
        lines << QStringLiteral("СМЕНА %1").arg(doc.sessionNumber);
    lines << doc.at.toString(QStringLiteral("dd.MM.yy hh:mm"));
    if (doc.isReceipt())
        lines << QStringLiteral("ИТОГ =%1").arg(amountText(doc.summ));
    lines << QStringLiteral("ФД %1 ФП %2").arg(doc.number).arg(doc.fiscalSign);
    return lines;
}

// The database the selection names: 0, or the refusal.
int32_t selectDatabase(CallContext& ctx)
{
    const QString folder = ctx.getString(Prop::DBFilePath);
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return ctx.fail(codes::kFileError, QStringLiteral("Папка БД чеков не найдена"));
    EmulatedDevice& d = ctx.device();
    const QString serial = ctx.getString(Prop::SerialNumber).trimmed();
    if ((serial.isEmpty() && !d.fsPresent) || (!serial.isEmpty() && serial != d.fsSerial))
        return ctx.fail(codes::kNoMoreDocuments, QStringLiteral("БД чеков ФН не найдена"));
    return codes::kOk;
}

void answerDbDocument(CallContext& ctx, const FiscalDocument& doc)
{
    ctx.setString(Prop::FiscalSignAsString, QString::number(doc.fiscalSign));
    ctx.setDate(Prop::Date, OleDateTime::fromDate(doc.at.date()));
    ctx.setDate(Prop::Time, OleDateTime::fromTime(doc.at.time()));
    ctx.setInt(Prop::SessionNumber, doc.sessionNumber);
    ctx.setInt(Prop::DocumentNumber, int32_t(doc.number));
    ctx.setCurrency(Prop::Summ1, doc.summ);
    ctx.setInt(Prop::DBDocType, dbDocType(doc));
    ctx.setString(Prop::StringForPrinting, documentLines(doc).join(QStringLiteral("\r\n")));
}

int32_t printDocument(CallContext& ctx, const FiscalDocument& doc)
{
    if (const int32_t code = checkReportMode(ctx); code != codes::kOk)
        return code;
    printReport(ctx, QStringList{QStringLiteral("КОПИЯ")} + documentLines(doc));
    answerDbDocument(ctx, doc);
    return codes::kOk;
}

// A document to answer or print: nullptr with the refusal in `code`.
using Finder = const FiscalDocument* (*)(CallContext& ctx, int32_t& code);

// The document of DocumentNumber in the selected database.
const FiscalDocument* findDocument(CallContext& ctx, int32_t& code)
{
    code = selectDatabase(ctx);
    if (code != codes::kOk)
        return nullptr;
    const FiscalDocument* doc = ctx.device().archive().find(uint32_t(ctx.getInt(Prop::DocumentNumber)));
    if (!doc)
        code = ctx.fail(codes::kNoMoreDocuments);
    return doc;
}

// The next document of the instance's query (-41 past the last).
const FiscalDocument* nextDocument(CallContext& ctx, int32_t& code)
{
    auto& cursors = ctx.device().state<ReceiptDbState>().cursors;
    const auto it = cursors.find(ctx.instance().id());
    if (it == cursors.end()) {
        code = ctx.fail(codes::kNotInThisMode, QStringLiteral("Документы смены не запрошены"));
        return nullptr;
    }
    ReceiptDbState::Cursor& cursor = it->second;
    while (cursor.next < cursor.numbers.size())
        if (const FiscalDocument* doc = ctx.device().archive().find(cursor.numbers[cursor.next++]))
            return doc;
    code = ctx.fail(codes::kNoMoreDocuments);
    return nullptr;
}

int32_t answerFound(CallContext& ctx, Finder find)
{
    int32_t code = codes::kOk;
    if (const FiscalDocument* doc = find(ctx, code))
        answerDbDocument(ctx, *doc);
    return code;
}

int32_t printFound(CallContext& ctx, Finder find)
{
    int32_t code = codes::kOk;
    const FiscalDocument* doc = find(ctx, code);
    return doc ? printDocument(ctx, *doc) : code;
}

int32_t dbFindDocument(CallContext& ctx) { return answerFound(ctx, findDocument); }
int32_t dbPrintDocument(CallContext& ctx) { return printFound(ctx, findDocument); }
int32_t dbGetNextDocument(CallContext& ctx) { return answerFound(ctx, nextDocument); }
int32_t dbPrintNextDocument(CallContext& ctx) { return printFound(ctx, nextDocument); }

int32_t dbQueryDocumentsInSession(CallContext& ctx)
{
    if (const int32_t code = selectDatabase(ctx); code != codes::kOk)
        return code;
    const int session = ctx.getInt(Prop::SessionNumber);
    ReceiptDbState::Cursor cursor;
    for (const auto& [number, doc] : ctx.device().archive().documents())
        if (session > 0 && doc.sessionNumber == session)
            cursor.numbers.push_back(number);
    ctx.device().state<ReceiptDbState>().cursors[ctx.instance().id()] = cursor;
    return codes::kOk;
}

int32_t clearResult(CallContext&) { return codes::kOk; }

} // namespace

void registerReceiptDbArea(MethodTable& t)
{
    // The database is the component's: found without a command to the register (but with the
    // register linked, for its storage); printing a document again goes to the register's paper.
    constexpr MethodOptions kComponent{true, false};
    t.add(Method::DBFindDocument, dbFindDocument, 0, kComponent);
    t.add(Method::DBPrintDocument, dbPrintDocument, 0, printing(kComponent));
    t.add(Method::DBQueryDocumentsInSession, dbQueryDocumentsInSession, 0, kComponent);
    t.add(Method::DBGetNextDocument, dbGetNextDocument, 0, kComponent);
    t.add(Method::DBPrintNextDocument, dbPrintNextDocument, 0, printing(kComponent));
    t.add(Method::ClearResult, clearResult, 0, {false, false});
}

} // namespace emu
