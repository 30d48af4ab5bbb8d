#pragma once
// The text slip on which the registration pages lay out their report, and the report itself.

#include "wizard/reg_params.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace wizard {

class TSlip {
public:
    explicit TSlip(int width = 0) : Width(width) {}

    QStringList Lines;
    int Width = 0;             // line width in characters
    int Width2 = 0;            // label column of the two-column layout
    bool RightAligned = false; // pairs: value pushed to the right edge instead of a label column

    void Clear() { Lines.clear(); }
    // Centred: one line, padded on the left. Otherwise cut into lines of Width characters (an
    // empty text adds none); a width below 1 cuts at kDefaultWidth.
    void AddStr(const QString& str, bool centered);
    // Right-aligned: label, at least one blank, value, wrapped at Width; otherwise AddPair2.
    void AddPair(const QString& label, const QString& value);
    // The label padded to Width2, ": " and the value; never wrapped.
    void AddPair2(const QString& label, const QString& value);

    // The width taken when none below 1 can be used.
    static constexpr int kDefaultWidth = 40;
};

// Appends the report of the registration record to the slip; printed adds the document's header.
void BuildRegistrationReport(TSlip& slip, const TRegParams& p, bool printed);
// The header and one line per set extended reason.
void AddReasonCodesEx(TSlip& slip, uint32_t mask);

} // namespace wizard
