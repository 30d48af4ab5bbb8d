/*
 * Page that drives a CashControlListener. The open and close buttons pass it the protocol and port
 * and swap which button is enabled. Its signals come back as blocks, a line count and error lines.
 * Blocks are shown only while the data box is checked, but error lines always are. Every append
 * goes through AppendToMemo, which keeps the memo near kMemoLimit characters by replacing the
 * oldest lines with one line that counts what was dropped. dropped_ carries that count until Clear
 * resets it.
 */
#include "tester/pages/service/fmu_cash_control.h"

#include "common/guard.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/service/cash_control_listener.h"
#include "tester/settings_persistence.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace fmuCashControl;

TfmCashControl::TfmCashControl(QWidget* parent) : TPage(parent)
{
    using T = TfmCashControl;
    PageForm f(this, "fmCashControl", "CashControl", Texts::Resource);
    f.row([&] {
        f.form(
            [&] {
                f.field("Протокол:", "lblProtocol", [&] {
                    rbTCP = f.radio("rbTCP", "TCP");
                    rbUDP = f.radio("rbUDP", "UDP");
                });
                edtPort = f.edit("edtPort", "Порт:", QString::number(kDefaultPort));
                f.field("Количество пакетов: ", "lblLineCountCaption",
                        [&] { lblLineCount = f.label("lblLineCount", "0"); });
            },
            1);
        f.column([&] {
            chbShowData = f.check("chbShowData", "Отображать данные");
            chbCP866 = f.check("chbCP866", "Кодировка CP866");
        });
        f.buttonColumn([&] {
            btnOpenPort = f.button("btnOpenPort", "Открыть порт", {}, &T::btnOpenPortClick);
            btnClosePort = f.button("btnClosePort", "Закрыть порт", {}, &T::btnClosePortClick);
        });
    });
    Memo = f.listing("Memo", ScrollBars::Both);
    Memo->setReadOnly(false);
    // No undo: the document would keep every text ever shown for it, even what the memo has
    // dropped, and a flood would fill the memory however little the memo holds.
    Memo->setUndoRedoEnabled(false);
    // Whatever a peer sent must not reach the settings store.
    settings::setNoPersist(Memo);
    f.buttonRow([&] {
        btnClear = f.button("btnClear", "Очистить", {}, &T::btnClearClick);
        btnSaveData = f.button("btnSaveData", "Сохранить", {}, &T::btnSaveDataClick);
    });
    rbTCP->setChecked(true);
    chbShowData->setChecked(true);
    chbCP866->setChecked(true);
    btnClosePort->setEnabled(false);

    listener_ = new CashControlListener(this);
    // The encoding is passed once here, because the change handler reacts only to later changes of
    // the box.
    listener_->setCp866(chbCP866->isChecked());
    f.onChange(chbCP866, &T::chbCP866Click);
    connect(listener_, &CashControlListener::blockReceived, this, guarded(this, &T::ShowBlock));
    connect(listener_, &CashControlListener::lineCountChanged, this,
            [this](qint64 count) { lblLineCount->setText(QString::number(count)); });
    connect(listener_, &CashControlListener::errorLine, this, guarded(this, &T::ShowLine));
}

void TfmCashControl::btnOpenPortClick()
{
    listener_->open(rbTCP->isChecked() ? CashControlListener::Protocol::Tcp : CashControlListener::Protocol::Udp,
                    PortFromText(edtPort->text(), FieldName(edtPort)));
    // The buttons swap only after open has returned.
    btnOpenPort->setEnabled(false);
    btnClosePort->setEnabled(true);
    btnClosePort->setFocus();
}

void TfmCashControl::btnClosePortClick()
{
    listener_->close();
    btnClosePort->setEnabled(false);
    btnOpenPort->setEnabled(true);
    btnOpenPort->setFocus();
}

void TfmCashControl::btnClearClick()
{
    Memo->clear();
    // Reset because the emptied memo no longer starts with a dropped-data line.
    dropped_ = 0;
}

void TfmCashControl::btnSaveDataClick()
{
    memoSaveAs(
        this, Memo,
        {QString(), QStringLiteral("CashControl"), QStringLiteral("Текстовый файл (*.txt)"), QStringLiteral("txt")});
}

void TfmCashControl::chbCP866Click() { listener_->setCp866(chbCP866->isChecked()); }

void TfmCashControl::ShowBlock(const QStringList& lines)
{
    if (chbShowData->isChecked())
        AppendToMemo(lines.join(QLatin1Char('\n')));
}

void TfmCashControl::ShowLine(const QString& line) { AppendToMemo(line); }

void TfmCashControl::AppendToMemo(const QString& text)
{
    Memo->appendPlainText(text);
    QTextDocument* doc = Memo->document();
    const qint64 size = doc->characterCount();
    // Trimming waits for a sixteenth over the limit, so not every append rewrites the start. With
    // a limit of 1600, nothing is cut until the text exceeds 1700 characters.
    if (size <= kMemoLimit + kMemoLimit / 16)
        return;
    // Whole lines are dropped up to the first one that starts within the last kMemoLimit
    // characters; the line about the dropped part, if there is one, is replaced.
    const int from = dropped_ > 0 ? doc->firstBlock().length() : 0;
    QTextBlock keep = doc->findBlock(int(size - kMemoLimit));
    // A position inside a line moves to the next line, so only whole lines are cut; the last line
    // is kept even if it alone is longer.
    if (keep.position() < size - kMemoLimit && keep.next().isValid())
        keep = keep.next();
    if (keep.position() <= from)
        return;
    // Only data characters are added. With from at 20 and keep at 520, dropped_ grows by 500.
    dropped_ += keep.position() - from;
    QTextCursor cut(doc);
    // The selection runs from the start to the first kept line, and the insert replaces it with
    // one new count line.
    cut.setPosition(keep.position(), QTextCursor::KeepAnchor);
    cut.insertText(DroppedLine(dropped_) + QLatin1Char('\n'));
}
