/*
 * Supplies the dump page's device list and block text, reads a dump on a worker thread, and shows
 * the finished dump as a hex grid built cell by cell. DumpReadWorker::start joins the previous run
 * before it clears the dump and the result that run() writes. Only the block number is atomic, so
 * the dump and the result code are read after completed(). The grid takes rows from 0; column 0
 * holds the offset.
 */
#include "tester/pages/service/dump_reader.h"

#include "common/code_pages.h"
#include "common/file_utils.h"
#include "common/lang_utils.h"
#include "common/util.h"
#include "driver/kelvane.h"

#include <QFileInfo>

#include <algorithm>

namespace fmuReadDump {

const std::vector<DeviceItem>& DeviceCodes()
{
    // Built once, on first use, so each resource text is looked up a single time.
    static const std::vector<DeviceItem> items = [] {
        const std::pair<int32_t, const char*> list[] = {
            {0, "00h Стационарная проверка ФП"}, {1, "01h Накопитель ФП1"},
            {2, "02h Накопитель ФП2"},           {3, "03h Часы"},
            {4, "04h Энергонезависимая память"}, {5, "05h Процессор ФП / Память программ ФП"},
            {6, "06h Память программ"},          {7, "07h Оперативная память"},
            {8, "08h Образ файловой системы"},   {9, "09h Образ uLinux"},
            {10, "0Ah Исполняемый файл ПО"},     {134, "86h Память программ КЯ"},
        };
        std::vector<DeviceItem> out;
        for (const auto& [code, item] : list)
            out.push_back({code, GetRes(item)});
        return out;
    }();
    return items;
}

QStringList BlockLines(const QByteArray& block)
{
    QStringList lines;
    qsizetype start = 0;
    // A do-while, so an empty block still gives one line; a 17-byte block gives two, bytes 0-15
    // and byte 16.
    do {
        lines << QString::fromLatin1(untUtil::StrToHex(block.mid(start, fmuDump::kBytesPerRow), true));
        start += fmuDump::kBytesPerRow;
    } while (start < block.size());
    return lines;
}

QString ErrorText(int32_t code, const QString& description)
{
    return FormatRes(GetRes("Ошибка %d: %s"), {QString::number(code), description}) + QStringLiteral("\n\r");
}

void SaveDump(const QString& fileName, const QByteArray& dump) { SaveFileData(fileName, dump); }

} // namespace fmuReadDump

DumpReadWorker::DumpReadWorker(QObject* parent) : DriverWorker(parent) {}

DumpReadWorker::~DumpReadWorker() { shutdown(); }

void DumpReadWorker::start(kelvane::Kelvane& driver, int count)
{
    // The previous worker ends before anything it shares is reset.
    joinPrevious();
    count_ = count;
    blockNumber_.store(0);
    dump_.clear();
    resultCode_ = 0;
    resultCodeDescription_.clear();
    launch(driver, [this] { run(); });
}

void DumpReadWorker::run()
{
    for (int i = 1; i <= count_ && !stopRequested(); ++i) {
        // The code check, the description and the append share one step, so the description
        // belongs to the call that failed.
        const bool read = step([&] {
            const int32_t code = driver().GetData();
            if (code != 0) {
                resultCode_ = code;
                resultCodeDescription_ = driver().ResultCodeDescription();
                return false;
            }
            dump_ += textToBytes(driver().DataBlock());
            return true;
        });
        if (!read)
            break;
        // Set only after the block is in the dump, so blockNumber never counts a block that has
        // not been appended yet.
        blockNumber_.store(i);
    }
    // start reset resultCode_, so zero here means no GetData of this run failed.
    if (resultCode_ == 0)
        step([&] { driver().InterruptDataStream(); });
}

namespace fmuDump {

namespace {
QString hexByte(uint8_t b)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const QChar digits[2] = {QLatin1Char(kDigits[b >> 4]), QLatin1Char(kDigits[b & 0x0F])};
    return QString(digits, 2);
}
} // namespace

// Rounds up: 0 bytes give 1 row, 16 give 1, 17 give 2.
qint64 RowCount(qint64 dumpSize) { return std::max<qint64>(1, (dumpSize + kBytesPerRow - 1) / kBytesPerRow); }

QString OffsetText(qint64 row)
{
    // Row 1 starts at byte 16, shown as "000010"; longer offsets are not cut to six digits.
    return QString::number(row * kBytesPerRow, 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

QString HeaderText(int column)
{
    return column >= 1 && column <= kBytesPerRow ? hexByte(uint8_t(column - 1)) : QString();
}

QString CellText(const QByteArray& dump, qint64 row, int column)
{
    if (column < 1 || column > kBytesPerRow)
        return {};
    const qint64 at = row * kBytesPerRow + column - 1;
    // Row 2, column 1 is byte 32; the cells of a partial last row that lie past the dump's end
    // stay empty.
    return at >= 0 && at < dump.size() ? hexByte(uint8_t(dump[at])) : QString();
}

bool SameAsReference(const QByteArray& dump, const QByteArray& reference) { return dump == reference; }

QString CompareWithFile(const QByteArray& dump, const QString& fileName)
{
    const QFileInfo info(fileName);
    // A regular file of another size counts as different without being read; otherwise
    // ReadFileData reads up to the dump's size and the bytes are compared.
    const bool same = (!info.isFile() || info.size() == dump.size()) &&
                      SameAsReference(dump, ReadFileData(fileName, dump.size()));
    return same ? GetRes("Прошивка совпадает с эталонной.") : GetRes("Прошивка не совпадает с эталонной.");
}

DumpTableModel::DumpTableModel(QByteArray dump, QObject* parent) : QAbstractTableModel(parent), dump_(std::move(dump))
{
}

int DumpTableModel::rowCount(const QModelIndex& parent) const
{
    // Clamped because the view takes an int; a dump over 32 GiB would show only its first INT_MAX
    // rows.
    return parent.isValid() ? 0 : int(std::min<qint64>(RowCount(dump_.size()), INT_MAX));
}

int DumpTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kBytesPerRow + 1; }

QVariant DumpTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return index.column() == 0 ? OffsetText(index.row()) : CellText(dump_, index.row(), index.column());
}

QVariant DumpTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Vertical sections get an empty string, so no row numbers appear beside the offsets.
    return orientation == Qt::Horizontal ? QVariant(HeaderText(section)) : QVariant(QString());
}

} // namespace fmuDump
