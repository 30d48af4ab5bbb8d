/*
 * Turns each group separator that reaches the field by a paste, a drop, a typed GS or Ctrl+] into
 * the visible mark "<0x1D>"; any other input goes on to QPlainTextEdit unchanged.
 */
#include "tester/pages/fiscal-storage/barcode_memo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace {

const QChar kGS(0x1D);
const QString kGSMark = QStringLiteral("<0x1D>");

} // namespace

QString TBarcodeMemo::WithGSMarks(QString text) { return text.replace(kGS, kGSMark); }

void TBarcodeMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Taken before the clipboard changes: a paste's source is the clipboard's own data.
    const QString text = source->text();
    const QString rewritten = WithGSMarks(text);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only a paste from the clipboard's own data rewrites the clipboard, and only when a GS was
    // replaced; a drop's data is left alone.
    if (clipboard && source == clipboard->mimeData() && rewritten != text)
        clipboard->setText(rewritten);
    insertPlainText(rewritten);
}

void TBarcodeMemo::keyPressEvent(QKeyEvent* event)
{
    const bool ctrlBracket =
        event->key() == Qt::Key_BracketRight && (event->modifiers() & Qt::ControlModifier) != Qt::NoModifier;
    // A scanner's GS arrives as the event's text, not as a key code, so both tests are needed.
    if (ctrlBracket || event->text() == QString(kGS)) {
        insertPlainText(kGSMark);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
