#pragma once
// TfmWorkTotalizer ("Операционные регистры"): lists the operation registers 0 to 255 into a
// read-only memo, joining certain pairs of 16-bit registers into 32-bit totals. Code 51 is the end
// of the device's range and ends the listing quietly. The listing runs on the main thread and can
// be stopped.

#include "tester/long_run.h"
#include "tester/pages.h"

#include <QString>

#include <cstdint>

class QPlainTextEdit;
class QPushButton;

namespace fmuWorkTotalizer {

// 0 when the register is no part of a pair, 1 for the first (low word), 2 for the second
// (high word).
int PairPart(int number, bool withFN);
// Format(" %3d.%-50s : %d").
QString OperationLine(int number, const QString& name, int32_t value);
// Format(" %3d.%-50s : %d (Total: %d)").
QString PairLine(int number, const QString& name, int32_t value, int32_t total);
// The 32-bit total: the low 16 bits of the second register above those of the first.
int32_t PairTotal(int32_t first, int32_t second);

} // namespace fmuWorkTotalizer

class TfmWorkTotalizer : public TPage {
    Q_OBJECT
public:
    explicit TfmWorkTotalizer(QWidget* parent = nullptr);

    void btnReadAllClick();
    void btnStopClick();

    bool running() const { return run_.running(); }

    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnReadAll = nullptr;
    QPushButton* btnStop = nullptr;

private:
    void AddAllRegisters();

    LongRun run_;
};
