#pragma once
// Device memory dumps: the device list of the dump page, the lines of one data block, the worker
// that reads a whole dump block by block, the dump file and its comparison with a reference
// file, and the viewer's grid (offset and byte texts, a virtual table model).

#include "tester/pages/service/driver_worker.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <vector>

namespace kelvane {
class Kelvane;
}

// The device a dump was read of (shown by the viewer's owner, kept by the viewer).
struct TDeviceRec {
    int32_t Code = 0;
    QString Description;
};

namespace fmuReadDump {

struct DeviceItem {
    int32_t code;
    QString item; // "00h Стационарная проверка ФП"
};

// The twelve devices of the list, in order: the codes 0 to 10 and 134.
const std::vector<DeviceItem>& DeviceCodes();

// The lines of one data block (the bytes of DataBlock): 16 bytes per line, each byte as two
// upper-case hexadecimal digits followed by a blank. The first line is always there, so an empty
// block gives one empty line.
QStringList BlockLines(const QByteArray& block);

// The warning after a failed block: "Ошибка %d: %s" with the code and description, then LF and CR.
QString ErrorText(int32_t code, const QString& description);

// The dump file: the bytes of the dump and nothing else, written whole or not at all.
void SaveDump(const QString& fileName, const QByteArray& dump);

} // namespace fmuReadDump

// Reads a whole dump on a worker thread: GetData for blocks 1 to count while not stopped, each
// DataBlock appended to the dump (one byte per character). A non-zero code keeps the code and
// its description and ends the reading; otherwise (all read, or stopped) InterruptDataStream ends
// the stream. The blocks read before a failure or a stop stay in the dump.
class DumpReadWorker : public DriverWorker {
    Q_OBJECT
public:
    explicit DumpReadWorker(QObject* parent = nullptr);
    ~DumpReadWorker() override;

    // Waits for a previous worker, then empties the dump and the result and starts reading
    // count blocks (the count the dump request announced) from the driver object given.
    void start(kelvane::Kelvane& driver, int count);

    int count() const { return count_; }
    // The number of the last block appended; any thread may read it while the worker runs.
    int blockNumber() const { return blockNumber_.load(); }

    // Once completed() has come (the worker writes them until it ends):
    const QByteArray& dump() const { return dump_; }
    int32_t resultCode() const { return resultCode_; }
    const QString& resultCodeDescription() const { return resultCodeDescription_; }

private:
    void run();

    int count_ = 0;
    std::atomic<int> blockNumber_{0};
    QByteArray dump_;
    int32_t resultCode_ = 0;
    QString resultCodeDescription_;
};

namespace fmuDump {

inline constexpr int kBytesPerRow = 16;

// Rows of the grid below its header: one per 16 bytes, at least one.
qint64 RowCount(qint64 dumpSize);
// The offset of a row (from 0) as at least six upper-case hexadecimal digits: "000010".
QString OffsetText(qint64 row);
// The header of a byte column 1 to 16: "00" to "0F"; empty for column 0 (the offset).
QString HeaderText(int column);
// A byte of the grid (row from 0, column 1 to 16) as two upper-case hexadecimal digits; empty
// past the end of the dump.
QString CellText(const QByteArray& dump, qint64 row, int column);

// Equal exactly when the lengths and every byte are equal.
bool SameAsReference(const QByteArray& dump, const QByteArray& reference);
// Reads the reference file whole and compares: "Прошивка совпадает с эталонной." or "Прошивка не
// совпадает с эталонной.". A file of another length than the dump is not read: it does not match.
// A file that cannot be read (or is no regular file) raises UserError.
QString CompareWithFile(const QByteArray& dump, const QString& fileName);

// The viewer's grid as a virtual model: column 0 the offset, columns 1 to 16 the bytes, the
// horizontal header "" and "00".."0F", no vertical header text. Only the visible cells are made.
class DumpTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DumpTableModel(QByteArray dump, QObject* parent = nullptr);

    const QByteArray& dump() const { return dump_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QByteArray dump_;
};

} // namespace fmuDump
