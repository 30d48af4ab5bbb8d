#pragma once
// X5 mode's files: the registration parameter file the chain prepares, and the three text
// reports the wizard writes for the chain (register parameters, registration, archive closing).

#include "common/memo_text_file.h"
#include "wizard/reg_params.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace wizard {

// The register's parameters for the chain.
struct TX5KKTParamsRec {
    QString FactoryCode;
    QString KKTSerial;
    QString KKTModel;
    QString FNSerial;
    QString FNModel;
    QString KKTModelNumber;
    QString AutomatNumber;
};

// The archive-closing data.
struct TX5CloseFNRec {
    QString UserName;
    QString Address;
    QString PayPlace;
    QString INN;
    QString RNM;
    QString KKTSerial;
    int32_t FFD = 0;
    int32_t SessionNumber = 0;
    QString Cashier;
    QString CashierINN;
    QString FNSerial;
    QDateTime DateTime;
    int32_t DocNumber = 0;
    QString FiscalSign;
};

// Fills the record from the parameter file's text, attribute by attribute in the file's table
// order; raises UserError at the first missing or bad attribute (what was read before stays).
// The extended work modes are built from the signs: bit 0 excise goods, bit 1 games, bit 2
// lottery, bit 3 printer in an automatic device.
void ReadRegParamsText(TRegParams& p, const QString& text);
// The longest parameter file read, bytes.
inline constexpr qint64 kMaxRegParamsFileSize = 1024 * 1024;
// The same from a file of at most kMaxRegParamsFileSize bytes, read as the memos read text files
// (memofile::decodeWholeText: a byte-order mark decides the encoding, else UTF-8 when the bytes
// are valid UTF-8, else Windows-1251).
void ReadRegParams(TRegParams& p, const QString& fileName);

// The lines of the three reports. The registration report's site and sender lines are the
// record's TaxOfficeURL and SenderEmail, as the user confirmed them.
QStringList X5KKTParamsLines(const TX5KKTParamsRec& r);
QStringList X5RegReportLines(const TRegParams& p);
QStringList X5CloseReportLines(const TX5CloseFNRec& r);
// The form of the files written for the chain: the text in this system's own encoding, as every
// new text file of the programs (UTF-8 without a mark), with CR LF after every line, the line end
// the chain's programs read.
inline constexpr memofile::TextFormat kX5FileFormat{memofile::TextEncoding::Utf8NoMark, memofile::LineEnd::CrLf};
// Each writes its report in that form, through the programs' one text-file save.
void WriteX5KKTParams(const TX5KKTParamsRec& r, const QString& fileName);
void WriteX5RegReport(const TRegParams& p, const QString& fileName);
void WriteX5CloseReport(const TX5CloseFNRec& r, const QString& fileName);

// "<yyyymmdd>_<kind, two digits>_<factory code>_<serial>.txt"; in the parts that come from the
// device or the user, path separators and characters file names do not take become "_".
QString X5ReportFileName(int kind, const QString& serial, const QDateTime& dateTime, const QString& factoryCode);
// A text made fit to stand inside a file name.
QString FileNamePart(const QString& text);

// The FN model text of the register parameter file for the items "1.0", "1.05", "1.1" (0-2);
// empty for another index.
QString FNModelText(int index);

} // namespace wizard
