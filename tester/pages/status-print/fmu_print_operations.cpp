/*
 * Builds the operations page with three groups: paper feed and continue printing, the timed test
 * run and its interruption, and the cut and journal-tape commands. Each handler copies the
 * settings it needs from the form into the driver and then makes one driver call. The handlers
 * share no state, so they can be used in any order.
 */
#include "tester/pages/status-print/fmu_print_operations.h"

#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

TfmPrintOperations::TfmPrintOperations(QWidget* parent) : TPage(parent)
{
    using T = TfmPrintOperations;
    PageForm f(this, "fmPrintOperations", "Операции", Texts::Resource);
    f.group("Продвижение", [&] {
        // Feeds 15 lines by default.
        f.form([&] { seStringQuantity = f.spin("seStringQuantity", "Количество строк:", 15); });
        chbUseReceiptRibbon2 = f.check("chbUseReceiptRibbon2", "Чековая лента");
        chbUseJournalRibbon2 = f.check("chbUseJournalRibbon2", "Контрольная лента");
        chkUseSlipDocument = f.check("chkUseSlipDocument", "Подкладной документ");
        f.buttonRow([&] {
            btnFeedDocument =
                f.button("btnFeedDocument", "Продвинуть документ", "FeedDocument", &T::btnFeedDocumentClick);
            btnContinuePrint =
                f.button("btnContinuePrint", "Продолжить печать", "ContinuePrint", &T::btnContinuePrintClick);
        });
    });
    f.group("Тестовый прогон", [&] {
        // The spinner keeps the period within 0..99 minutes.
        f.form([&] { sePeriod = f.spin("sePeriod", "Период прогона в минутах:", 1, 0, 99); });
        f.buttonRow([&] {
            btnTest = f.button("btnTest", "Начать", "Test", &T::btnTestClick);
            btnInterruptTest = f.button("btnInterruptTest", "Прервать", "InterruptTest", &T::btnInterruptTestClick);
        });
    });
    f.group("Операции", [&] {
        f.form([&] {
            // Index 0 is a full cut and index 1 a partial cut; btnCutCheckClick sends true only
            // for index 1.
            cbCutType = f.combo("cbCutType", "Тип отрезки:", {"полная", "неполная"}, 0);
            btnCutCheck = f.button("btnCutCheck", "Отрезать чек", "CutCheck", &T::btnCutCheckClick);
            // The index itself goes to the driver as the operation type: 0 prints the journal tape
            // and 1 clears it.
            cbJrnOperationType = f.combo("cbJrnOperationType", "Тип операции:", {"Печать", "Очистка"}, 0);
            btnJournalOperation = f.button("btnJournalOperation", "Операция с контрольной лентой", "JournalOperation",
                                           &T::btnJournalOperationClick);
        });
    });
    f.stretch();
    // Feeds start with the receipt and journal tapes ticked and the slip document off.
    chbUseReceiptRibbon2->setChecked(true);
    chbUseJournalRibbon2->setChecked(true);
}

// All four settings are copied before FeedDocument, so each feed uses exactly what the form shows.
void TfmPrintOperations::btnFeedDocumentClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setUseReceiptRibbon(chbUseReceiptRibbon2->isChecked());
    d.setUseJournalRibbon(chbUseJournalRibbon2->isChecked());
    d.setUseSlipDocument(chkUseSlipDocument->isChecked());
    d.setStringQuantity(seStringQuantity->value());
    d.FeedDocument();
}

void TfmPrintOperations::btnContinuePrintClick()
{
    OperationScope scope(this);
    Driver().ContinuePrint();
}

void TfmPrintOperations::btnTestClick()
{
    OperationScope scope(this);
    // The period goes to the driver before Test starts the run.
    Driver().setRunningPeriod(sePeriod->value());
    Driver().Test();
}

void TfmPrintOperations::btnInterruptTestClick()
{
    OperationScope scope(this);
    // Sends its own command, whether or not a test was started from this page.
    Driver().InterruptTest();
}

void TfmPrintOperations::btnCutCheckClick()
{
    OperationScope scope(this);
    Driver().setCutType(cbCutType->currentIndex() == 1);
    Driver().CutCheck();
}

void TfmPrintOperations::btnJournalOperationClick()
{
    OperationScope scope(this);
    Driver().setOperationType(cbJrnOperationType->currentIndex());
    Driver().JournalOperation();
}
