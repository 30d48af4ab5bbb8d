#pragma once
// TfmIBMPrinter ("Принтер IBM"): the short and the long status of a register working in the
// IBM-printer protocol mode, its eight status bytes decoded bit by bit.

#include "tester/pages.h"

class QPlainTextEdit;
class QPushButton;

class TfmIBMPrinter : public TPage {
    Q_OBJECT
public:
    explicit TfmIBMPrinter(QWidget* parent = nullptr);

    void btnGetShortIBMStatusClick();
    void btnGetIBMStatusClick();
    void btnClearClick();

    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnGetShortIBMStatus = nullptr;
    QPushButton* btnGetIBMStatus = nullptr;
    QPushButton* btnClear = nullptr;

private:
    // The lines in one update of the memo.
    void ShowLines(const QStringList& lines);
};
