#pragma once
// What the register's printed reports share (the reports area, the tax inspector's reports, the
// receipt database's print-outs).

#include "driver/kelvane_types.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace emu {

class CallContext;

// "12,34": an amount with two decimals, as the register prints it.
QString amountText(kelvane::Currency amount);
// The mode and paper every report needs: no open document nor date to confirm (else
// kNotInThisMode), paper in the receipt station (else kNoReceiptPaper); 0 when it may print.
int32_t checkReportMode(CallContext& ctx);
// The lines onto the receipt tape of the linked register.
void printReport(CallContext& ctx, const QStringList& lines);

} // namespace emu
