#pragma once
// TfmFont ("Шрифты"): the metrics of one printer font or of all of them, a sample print in a
// font, a user font file loaded into the register (a chosen file or the small font delivered
// beside the program), the hash of the loaded font and the reset of the fonts.

#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace fmuFont {

// The small font delivered with the program: Fonts/font_9.spf beside the program's folder, the
// path written as it is built (not normalised).
QString GetSmallFontFileName();

} // namespace fmuFont

class TfmFont : public TPage {
    Q_OBJECT
public:
    explicit TfmFont(QWidget* parent = nullptr);

    void btnGetFontMetricsClick();
    void btnGetFontsMetricsClick();
    void btnTestPrintClick();
    void btnLoadFontClick();
    void btnLoadSmallFontClick();
    void btnReadFontHashClick();
    void btnResetFontClick();

    QSpinBox* seFontType = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnGetFontMetrics = nullptr;
    QPushButton* btnGetFontsMetrics = nullptr;
    QPushButton* btnTestPrint = nullptr;
    QPushButton* btnLoadFont = nullptr;
    QPushButton* btnLoadSmallFont = nullptr;
    QPushButton* btnReadFontHash = nullptr;
    QPushButton* btnResetFont = nullptr;

private:
    // The metrics block of the font the driver answered for, with the font count after the
    // character height when asked.
    void AddFontMetrics(bool withFontCount);
    void LoadFont(const QString& fileName);

    MemoListing listing_{24, 24, 33};
};
