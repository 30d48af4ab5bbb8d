#pragma once
// TfmPrintText ("Текст"): one line printed in four ways, the lines of a memo printed one by one
// (a run on the main thread that "Прервать" stops), a non-fiscal document opened and closed, and
// the memo loaded from and saved to a text file.

#include "tester/long_run.h"
#include "tester/page_helpers.h"
#include "tester/pages.h"
#include "tester/pages/status-print/print_flag_boxes.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfmPrintText : public TPage {
    Q_OBJECT
public:
    explicit TfmPrintText(QWidget* parent = nullptr);

    // Every handler ends with "Прервать" off (EnableButtons2).
    void EnableButtons(bool value) override;

    void btnPrintStringClick();
    void btnPrintWideStringClick();
    void btnPrintStringWithFontClick();
    void btnPrintStringWithWrapClick();
    void btnPrintClick();
    void btnOpenFileClick();
    void btnSaveToFileClick();
    void btnStopClick();
    void btnOpenNonfiscalDocumentClick();
    void btnCloseNonFiscalDocumentClick();

    // The encoding the memo is saved in: the one of the file last loaded, ANSI before any.
    memofile::TextEncoding encoding() const { return file_.encoding(); }

    QLineEdit* edtStringForPrinting = nullptr;
    QSpinBox* seFontType = nullptr;
    PrintFlagBoxes boxes;
    QPushButton* btnPrintString = nullptr;
    QPushButton* btnPrintWideString = nullptr;
    QPushButton* btnPrintStringWithFont = nullptr;
    QPushButton* btnPrintStringWithWrap = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QLabel* lblStrCount = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnOpenFile = nullptr;
    QPushButton* btnSaveToFile = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnOpenNonfiscalDocument = nullptr;
    QPushButton* btnCloseNonFiscalDocument = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Flags and StringForPrinting of the one-line prints.
    void setLine(bool withSlipCheck);
    void updateStrCount();

    LongRun run_{this};
    MemoTextFile file_{nullptr}; // the memo's file, attached once the memo is made
};
