#pragma once
// What the register's printed reports share (the reports area, the tax inspector's reports, the
// receipt database's print-outs).

#include "common/kelvane_types.h"
#include "platform/emulator/area_registers.h" // amountText

#include <QString>
#include <QStringList>

#include <cstdint>

namespace emu {

class CallContext;

// The mode and paper every report needs: no open document nor date to confirm (else
// kNotInThisMode), paper in the receipt station (else kNoReceiptPaper); 0 when it may print.
int32_t checkReportMode(CallContext& ctx);
// The lines onto the receipt tape of the linked register.
void printReport(CallContext& ctx, const QStringList& lines);

} // namespace emu
