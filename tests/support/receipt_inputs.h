#pragma once
// The inputs of a receipt item of the fiscal-data formats (FNOperation), as the tests give them:
// the price and quantity, VAT 22%, department 1, full payment, a product, no measure or status.

#include "driver/kelvane.h"

#include <QString>

namespace testsupport {

inline void itemInputs(kelvane::Kelvane& k, int checkType, kelvane::Currency price, double quantity,
                       const QString& name)
{
    k.setCheckType(checkType);
    k.setPrice(price);
    k.setQuantity(quantity);
    k.setSumm1Enabled(false);
    k.setTaxValueEnabled(false);
    k.setTax1(1);
    k.setDepartment(1);
    k.setPaymentTypeSign(4);
    k.setPaymentItemSign(1);
    k.setProductAssignedStatus(0);
    k.setMeasureUnit(0);
    k.setDivisionalQuantity(false);
    k.setStringForPrinting(name);
}

} // namespace testsupport
