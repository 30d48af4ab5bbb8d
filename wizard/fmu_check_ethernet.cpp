/*
 * The base link check page, under the object name fmCheckEthernet.
 */
#include "wizard/fmu_check_ethernet.h"

namespace wizard {

TfmCheckEthernet::TfmCheckEthernet(QWidget* parent) : TfmCheckLAN(parent)
{
    setObjectName(QStringLiteral("fmCheckEthernet"));
}

} // namespace wizard
