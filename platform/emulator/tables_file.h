#pragma once
// The tables file's records, read one at a time from a device, so that memory follows the
// longest record and not the file's size.
//
// A record is one line of fields separated by ";"; a field in double quotes may hold ";" and
// line breaks, with a quote inside doubled. A line ends with LF or CR LF; an empty line is no
// record. The text is UTF-8; a byte-order mark may start the file.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

class QIODevice;

namespace emu {

struct TablesRecord {
    int line = 0; // the line the record starts on, from 1
    QStringList fields;
    std::vector<bool> quotedField;
};

class TablesFileReader {
public:
    enum class Status { Record, End, BadFormat, NotUtf8 };

    explicit TablesFileReader(QIODevice& in) : in_(in) {}

    // The next record; BadFormat for a quote left open or text after a closing quote (badLine()
    // names the line), NotUtf8 for a line that is not UTF-8.
    Status next(TablesRecord& record);
    int badLine() const { return badLine_; }

private:
    bool readLine(QString& text);

    QIODevice& in_;
    int line_ = 0; // lines read so far
    int badLine_ = 0;
    bool atEnd_ = false;
};

// A whole number as a tables file writes it: blanks around it allowed, a sign, decimal digits,
// nothing else. None for anything else or a number past 64 bits.
std::optional<qint64> tablesNumber(QStringView text);

} // namespace emu
