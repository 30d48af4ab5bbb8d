/*
 * Builds the print-buffer page. The one-shot handlers clear the memo, set the driver inputs, check
 * the call and write its answer. The whole-buffer read runs through run_ and adds each line to the
 * memo as it arrives. The stop check in that read calls run_.checkStop, and events are pumped by
 * LongRun::processEvents. EnableButtons turns "Прервать" off each time the buttons are turned back
 * on.
 */
#include "tester/pages/status-print/fmu_print_buffer.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/status-print/text_printing.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

TfmPrintBuffer::TfmPrintBuffer(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintBuffer;
    PageForm f(this, "fmPrintBuffer", "Буфер", Texts::Resource);
    // The inputs and the buttons above the listing, which takes the rest of the page.
    f.form([&] {
        // The line number to read, from 0 to 65535.
        seLineNumber = f.spin("seLineNumber", "Номер строки:", 0, 0, 65535);
        // The index is sent as PrintBufferFormat, so the item order must follow the driver's
        // format numbers.
        cbPrintBufferFormat =
            f.combo("cbPrintBufferFormat", "Формат строки:", {"Без изменений", "Только текст", "Все символы"}, 0);
    });
    f.flow([&] {
        btnReadPrintBufferLineNumber = f.button("btnReadPrintBufferLineNumber", "Получить количество строк",
                                                "ReadPrintBufferLineNumber", &T::btnReadPrintBufferLineNumberClick);
        btnReadPrintBufferLine = f.button("btnReadPrintBufferLine", "Получить строку по номеру", "ReadPrintBufferLine",
                                          &T::btnReadPrintBufferLineClick);
        btnReadPrintBuffer = f.button("btnReadPrintBuffer", "Получить весь буфер", {}, &T::btnReadPrintBufferClick);
        btnClearPrintBuffer =
            f.button("btnClearPrintBuffer", "Очистить буфер печати", "ClearPrintBuffer", &T::btnClearPrintBufferClick);
        btnClear = f.button("btnClear", "Очистить", {}, &T::btnClearClick);
        btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
    });
    Memo = f.listing("Memo", ScrollBars::Vertical);
    // Gives the run btnStop; the first slot of the style stays null.
    run_.setStyle({nullptr, btnStop});
}

void TfmPrintBuffer::EnableButtons(bool value)
{
    TPage::EnableButtons(value);
    // This runs after the base call, so "Прервать" ends up disabled whatever the base set.
    if (value)
        btnStop->setEnabled(false);
}

void TfmPrintBuffer::btnReadPrintBufferLineNumberClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    TDriver& d = Driver();
    Check(d.ReadPrintBufferLineNumber());
    // LineCountText turns both counts the driver returned into the memo's lines.
    for (const QString& line : fmuPrintBuffer::LineCountText(d.PrintBufferLineNumber(), d.LineNumber()))
        memoAdd(Memo, line);
}

void TfmPrintBuffer::btnReadPrintBufferLineClick()
{
    OperationScope scope(this);
    memoClear(Memo);
    TDriver& d = Driver();
    d.setLineNumber(seLineNumber->value());
    // The number and the format must be set before ReadPrintBufferLine reads them.
    d.setPrintBufferFormat(cbPrintBufferFormat->currentIndex());
    Check(d.ReadPrintBufferLine());
    memoAdd(Memo, d.StringForPrinting());
}

void TfmPrintBuffer::btnReadPrintBufferClick()
{
    // Stopped or failed, the run ends without a word (the memo holds the lines read).
    run_.run([this] {
        // Clearing inside the run means each read starts from an empty memo.
        memoClear(Memo);
        fmuPrintBuffer::ReadWholeBuffer(
            Driver(), cbPrintBufferFormat->currentIndex(),
            [this] {
                run_.checkStop();
                // The lambda always returns false, so any stop comes from run_.checkStop itself.
                return false;
            },
            &LongRun::processEvents, [this](const QString& line) { memoAdd(Memo, line); });
    });
}

void TfmPrintBuffer::btnClearPrintBufferClick()
{
    OperationScope scope(this);
    Check(Driver().ClearPrintBuffer());
}

// Clears only the memo; the register's buffer is left alone.
void TfmPrintBuffer::btnClearClick() { memoClear(Memo); }

// Only the whole-buffer read checks run_; the one-shot handlers do not look at it.
void TfmPrintBuffer::btnStopClick() { run_.stop(); }
