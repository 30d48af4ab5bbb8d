#include "wizard/fmu_check_rndis.h"

namespace wizard {

TfmCheckRNDIS::TfmCheckRNDIS(QWidget* parent) : TfmCheckLAN(parent) { setObjectName(QStringLiteral("fmCheckRNDIS")); }

} // namespace wizard
