/*
 * Splits a tables file into records one line at a time. readLine takes one raw line, strips a
 * leading byte-order mark, checks that the line is UTF-8 and counts lines. next runs a quote state
 * machine over that text and pulls further lines while a quoted field is open. badLine_ records
 * where a failure happened, and tablesNumber parses one numeric field.
 */
#include "platform/emulator/tables_file.h"

#include <QIODevice>

namespace emu {

bool TablesFileReader::readLine(QString& text)
{
    if (atEnd_)
        return false;
    QByteArray bytes = in_.readLine();
    // An empty read ends the input, but on the first line it still yields one empty line, which
    // next skips, so an empty file gives End.
    if (bytes.isEmpty()) {
        atEnd_ = true;
        if (line_ > 0)
            return false;
    }
    if (line_ == 0 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    ++line_;
    if (!bytes.endsWith('\n'))
        atEnd_ = true; // the last line, without a break
    text = QString::fromUtf8(bytes);
    // fromUtf8 substitutes invalid bytes, so re-encoding differs from the input for any line that
    // is not UTF-8.
    if (text.toUtf8() != bytes) {
        badLine_ = line_;
        return false;
    }
    return true;
}

TablesFileReader::Status TablesFileReader::next(TablesRecord& record)
{
    for (;;) {
        record = TablesRecord{};
        QString text;
        if (!readLine(text))
            return badLine_ ? Status::NotUtf8 : Status::End;
        record.line = line_;
        QString field;
        bool inQuotes = false, wasQuoted = false, afterQuote = false;
        const auto endField = [&] {
            record.fields.push_back(field);
            record.quotedField.push_back(wasQuoted);
            field.clear();
            wasQuoted = afterQuote = false;
        };
        for (;;) {
            bool recordEnds = false;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar ch = text[i];
                if (inQuotes) {
                    if (ch != QLatin1Char('"')) {
                        field += ch;
                    } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                        field += ch;
                        ++i;
                    } else {
                        inQuotes = false;
                        afterQuote = true;
                    }
                } else if (ch == QLatin1Char(';')) {
                    endField();
                } else if (ch == QLatin1Char('\n') ||
                           (ch == QLatin1Char('\r') && i + 2 == text.size() && text[i + 1] == QLatin1Char('\n'))) {
                    recordEnds = true;
                    break;
                } else if (ch == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
                    inQuotes = wasQuoted = true;
                } else if (afterQuote || ch == QLatin1Char('"')) {
                    badLine_ = line_;
                    return Status::BadFormat;
                } else {
                    field += ch;
                }
            }
            // Inside quotes the line break was kept in the field, so a quote still open at the end
            // of the text continues the record on the next line.
            if (recordEnds || !inQuotes)
                break;
            // A quoted field goes on on the next line.
            if (!readLine(text)) {
                if (badLine_)
                    return Status::NotUtf8;
                // Input that ends inside quotes is reported at the line the record began on.
                badLine_ = record.line;
                return Status::BadFormat;
            }
        }
        endField();
        // A bare line break leaves one empty unquoted field and is skipped, while a line holding
        // only "" is a record.
        if (record.fields.size() == 1 && record.fields[0].isEmpty() && !record.quotedField[0])
            continue; // an empty line
        return Status::Record;
    }
}

std::optional<qint64> tablesNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')))
        ++i;
    if (i == text.size())
        return std::nullopt;
    for (qsizetype k = i; k < text.size(); ++k)
        if (text[k] < QLatin1Char('0') || text[k] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    // toLongLong fails past the 64-bit range, which gives none.
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace emu
