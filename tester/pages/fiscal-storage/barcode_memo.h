#pragma once
// The code field of the marking page: the group separator (GS, 0x1D) of a marking code is kept
// in it as the text "<0x1D>". A paste replaces every GS of the clipboard's text by "<0x1D>",
// leaves the clipboard holding the rewritten text and inserts it; Ctrl+] (or a GS typed by a
// scanner) inserts "<0x1D>" with the caret after it.

#include <QPlainTextEdit>

class TBarcodeMemo : public QPlainTextEdit {
public:
    // Tab goes on to the next control, as from the pages' other memos.
    explicit TBarcodeMemo(QWidget* parent = nullptr) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

    // "<0x1D>" for every GS of the text.
    static QString WithGSMarks(QString text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
};
