// Fuzzes the reading of the X5 registration parameter file (prepared outside the program).
#include "common/errors.h"
#include "common/memo_text_file.h"
#include "wizard/x5_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = memofile::decodeWholeText(bytes);
    wizard::TRegParams p;
    try {
        wizard::ReadRegParamsText(p, text);
    } catch (const UserError& e) {
        if (e.message().isEmpty())
            std::abort();
        return 0;
    }
    // A file that reads whole sets one tax system, known bits only, and the extended modes from
    // the signs.
    if (p.TaxSystem == 0 || (p.TaxSystem & (p.TaxSystem - 1)) != 0 || p.TaxSystem > 0x20)
        std::abort();
    if ((p.Agent & ~0x0F) != 0 || (p.WorkMode & ~0x3F) != 0)
        std::abort();
    const int ex =
        (p.ExciseSign ? 1 : 0) | (p.GameSign ? 2 : 0) | (p.LotterySign ? 4 : 0) | (p.PrinterInAutomat ? 8 : 0);
    if (p.WorkModeEx != ex)
        std::abort();
    // The values came from the text: none can be longer.
    for (const QString* v : {&p.User, &p.Address, &p.INN, &p.RNM, &p.PayPlace, &p.OFDName, &p.OFDINN, &p.OFDServer})
        if (v->size() > text.size())
            std::abort();
    // Reported texts in a proposed file name never name another folder.
    const QString name = wizard::X5ReportFileName(1, p.RNM, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), p.User);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || !name.endsWith(QStringLiteral(".txt")))
        std::abort();
    (void)wizard::X5RegReportLines(p);
    return 0;
}
