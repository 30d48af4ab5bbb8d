// Fuzz target: the tables file reader, record by record, and the number rule of its fields.
#include "platform/emulator/tables_file.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    emu::TablesFileReader reader(in);
    emu::TablesRecord r;
    const qsizetype lines = bytes.count('\n') + 1;
    int lastLine = 0;
    qsizetype characters = 0;
    for (int records = 0;; ++records) {
        const emu::TablesFileReader::Status s = reader.next(r);
        if (s == emu::TablesFileReader::Status::End)
            break;
        if (s != emu::TablesFileReader::Status::Record) {
            check(reader.badLine() >= 1 && reader.badLine() <= lines);
            break;
        }
        // Records come in order, each on a line of the input, with a quoted mark per field.
        check(r.line > lastLine && r.line <= lines);
        lastLine = r.line;
        check(!r.fields.isEmpty() && size_t(r.fields.size()) == r.quotedField.size());
        for (qsizetype i = 0; i < r.fields.size(); ++i) {
            characters += r.fields[i].size();
            // A number is a number and nothing else.
            if (const auto n = emu::tablesNumber(r.fields[i])) {
                const QString t = r.fields[i].trimmed();
                check(!t.isEmpty());
                for (qsizetype k = 0; k < t.size(); ++k)
                    check((t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9')) ||
                          (k == 0 && (t[k] == QLatin1Char('+') || t[k] == QLatin1Char('-'))));
            }
        }
        check(characters <= qsizetype(size));
        check(records < qsizetype(size) + 1);
    }
    return 0;
}
