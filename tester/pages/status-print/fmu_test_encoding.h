#pragma once
// TfmTestEncoding ("Кодировки"): character tables generated into a memo (the first 256
// character codes, the register's numeric character references, the Armenian block) and printed
// line by line in a chosen font, exactly as the memo holds them; the memo can be loaded from and
// saved to a text file and shown in another font.

#include "tester/long_run.h"
#include "tester/page_helpers.h"
#include "tester/pages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace fmuTestEncoding {

// The tables as the memo holds them, line by line.
QStringList CodePageLines();    // 16 lines "0xNN " and sixteen characters (the first cut at U+0000)
QStringList EcrCodePageLines(); // 32 lines "0xNN " and eight references "&#n;"
QStringList ArmenianLines();    // 12 lines "0xNNNN: " and eight characters of U+0530..U+058F

} // namespace fmuTestEncoding

class TfmTestEncoding : public TPage {
    Q_OBJECT
public:
    explicit TfmTestEncoding(QWidget* parent = nullptr);

    void btnPrintClick();
    void btnStopClick();
    void btnLoadClick();
    void btnSaveClick();
    void edtFontCodepageClick();
    void edtEcrCodePageClick();
    void btnArmenianTextClick();
    void btnFontClick();
    void MemoChange();

    // The encoding the next "Сохранить" writes in.
    memofile::TextEncoding encoding() const { return file_.encoding(); }

    QPlainTextEdit* Memo = nullptr;
    QLabel* lblStrCount = nullptr;
    QSpinBox* seFontType = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* edtFontCodepage = nullptr;
    QPushButton* edtEcrCodePage = nullptr;
    QPushButton* btnArmenianText = nullptr;
    QPushButton* btnFont = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The table into the memo in place of its text.
    void SetLines(const QStringList& lines);

    LongRun run_{this};
    MemoTextFile file_{nullptr}; // the memo's file, attached once the memo is made
};
