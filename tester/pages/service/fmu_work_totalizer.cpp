/*
 * Lists the operation registers for the "Операционные регистры" page. btnReadAllClick hands the
 * listing to LongRun, whose checkStop lets Stop end it between registers. AddAllRegisters reads
 * each number from 0 up to 255 and writes one line per register. PairPart marks a register as the
 * first or second of a pair. firstOfPair carries the first register's low word to the second
 * register's line, where PairTotal joins the two into the total shown.
 */
#include "tester/pages/service/fmu_work_totalizer.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace fmuWorkTotalizer {

namespace {
// The device's end of the register range.
constexpr int32_t kEndOfRange = 51;
} // namespace

// Registers 185 and 186 pair in both layouts. With FN, 196 and 198 are first and 197 and 199
// second; without FN, 195 and 197 are first and 196 and 198 second. Example: 196 returns 1 with FN
// and 2 without.
int PairPart(int number, bool withFN)
{
    if (number == 185)
        return 1;
    if (number == 186)
        return 2;
    if (withFN) {
        if (number == 196 || number == 198)
            return 1;
        if (number == 197 || number == 199)
            return 2;
    } else {
        if (number == 195)
            return 1;
        if (number == 196)
            return 2;
        if (number == 197)
            return 1;
        if (number == 198)
            return 2;
    }
    return 0;
}

QString OperationLine(int number, const QString& name, int32_t value)
{
    return RegisterLine(number, name, 50, QString::number(value));
}

QString PairLine(int number, const QString& name, int32_t value, int32_t total)
{
    return OperationLine(number, name, value) + QStringLiteral(" (Total: ") + QString::number(total) + QLatin1Char(')');
}

int32_t PairTotal(int32_t first, int32_t second)
{
    // Each input keeps only its low 16 bits. Example: first 0x1234 and second 0x0001 give
    // 0x00011234, that is 70196; a second word with bit 15 set gives a negative result.
    return int32_t(((uint32_t(second) & 0xFFFFu) << 16) | (uint32_t(first) & 0xFFFFu));
}

} // namespace fmuWorkTotalizer

using namespace fmuWorkTotalizer;

TfmWorkTotalizer::TfmWorkTotalizer(QWidget* parent) : TPage(parent), run_(this)
{
    using T = TfmWorkTotalizer;
    PageForm f(this, "fmWorkTotalizer", "Операционные регистры", Texts::Resource);
    Memo = f.listing("Memo", ScrollBars::Vertical);
    f.row([&] {
        btnReadAll = f.button("btnReadAll", "Прочитать все", {}, &T::btnReadAllClick);
        f.stretch();
        btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
    });
    run_.setStyle({Memo, btnStop});
}

void TfmWorkTotalizer::btnStopClick() { run_.stop(); }

void TfmWorkTotalizer::btnReadAllClick()
{
    run_.run([this] {
        memoClear(Memo);
        AddRegisterCaption(Memo, R(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
        AddAllRegisters();
    });
}

void TfmWorkTotalizer::AddAllRegisters()
{
    TDriver& d = Driver();
    // Kept across iterations; a second part whose first part was never listed is joined with 0.
    int32_t firstOfPair = 0;
    for (int n = 0; n <= 255; ++n) {
        // Checked before each request, so Stop takes effect between registers, never in the middle
        // of one.
        run_.checkStop();
        d.setRegisterNumber(n);
        // Code 51 ends the listing quietly; any other non-zero code stops it through
        // AbortWithError with the driver's description.
        if (d.GetOperationReg() != 0) {
            const int32_t code = d.ResultCode();
            if (code == kEndOfRange)
                return;
            AbortWithError(code, d.ResultCodeDescription());
        }
        // The answer is taken before messages are processed: another page's operation run from
        // them would leave its own.
        const QString name = d.NameOperationReg();
        const int32_t value = d.ContentsOfOperationRegister();
        run_.processEvents();
        // Asked anew before each register's line.
        const bool withFN = d.CapFN();
        switch (PairPart(n, withFN)) {
        case 1:
            // Only the low word is kept for the total, while the line itself shows the full value.
            firstOfPair = value & 0xFFFF;
            memoAdd(Memo, OperationLine(n, name, value));
            break;
        // The second part's line shows its own value and, in parentheses, the joined 32-bit total.
        case 2: memoAdd(Memo, PairLine(n, name, value, PairTotal(firstOfPair, value))); break;
        default: memoAdd(Memo, OperationLine(n, name, value));
        }
    }
}
