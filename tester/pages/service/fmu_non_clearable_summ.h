#pragma once
// TfmNonClearableSumm ("Необнуляемые суммы"): the fiscal storage's non-clearable sums, in short
// (one per receipt type), per receipt type in the extended form, or every receipt type at once.

#include "common/kelvane_types.h"
#include "tester/pages.h"

#include <QString>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace fmuNonClearableSumm {

// The receipt-type word of CheckType: 1 "прихода" ... 5 "коррекции"; empty for any other.
QString CheckTypeToStr(int checkType);

} // namespace fmuNonClearableSumm

class TfmNonClearableSumm : public TPage {
    Q_OBJECT
public:
    explicit TfmNonClearableSumm(QWidget* parent = nullptr);

    void btnFNGetNonClearableSummClick();
    void btnFNGetNonClearableSummExClick();
    void btnReadAllNonClearableSummClick();

    QComboBox* cbCheckType = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnFNGetNonClearableSumm = nullptr;
    QPushButton* btnFNGetNonClearableSummEx = nullptr;
    QPushButton* btnReadAllNonClearableSumm = nullptr;

private:
    // The extended block of one receipt type.
    void ReadNonClearableSummEx(int checkType);
    void AddSumm(const QString& label, kelvane::Currency value);
};
