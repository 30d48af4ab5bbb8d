// The page "Данные": the document list read on a worker (range, stop, failure, the page closed
// while it reads, the "ReadEvent" messages), the list's texts, one document as text and as TLV,
// TLV sent back, the save name, the range dialog's bounds, and the failures of its operations.
#include "tests/support/page_test_fixture.h"

#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/event_bus.h"
#include "common/notify_thread.h"
#include "platform/emulator/area_fn_documents.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/fiscal_model.h"
#include "platform/emulator/method_table.h"
#include "tester/pages/fiscal-storage/fmu_fn_data.h"
#include "tester/pages/fiscal-storage/fmu_select_fn_document_range.h"
#include "tester/pages/service/fmu_print_server.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <semaphore>
#include <thread>

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;

// The range dialog answered without showing it: OK with the range given (0: as proposed).
class FnDataPageTest : public PageTest {
protected:
    // Each range dialog that the page opens goes through this runner. It records the proposed last
    // document, sets the first and last numbers the test gave, and answers with accept_. The
    // runner that was there before is kept and put back in TearDown.
    void SetUp() override
    {
        PageTest::SetUp();
        previous_ = setRangeDialogRunner([this](TfmSelectFNDocumentRange& dialog) {
            offered_ = dialog.last();
            // 0 leaves the proposed value, so startReading with no range reads whatever the dialog
            // offers.
            if (first_ > 0)
                dialog.udFirstDocumentNumber->setValue(first_);
            if (last_ > 0)
                dialog.udLastDocumentNumber->setValue(last_);
            return accept_;
        });
    }
    void TearDown() override
    {
        setRangeDialogRunner(std::move(previous_));
        PageTest::TearDown();
    }

    // Starts a reading of first..last (0: as the dialog proposes).
    void startReading(TfmFNData* p, int first = 0, int last = 0)
    {
        // Set before the click, because the runner reads them during the click.
        first_ = first;
        last_ = last;
        p->btnUpdateDocuments->click();
    }
    // Waits for the worker, then delivers what it queued on the main thread (no timing).
    static void finishReading(TfmFNData* p)
    {
        // The thread is joined first so that all of its queued reports exist, then events are
        // processed until the page leaves the reading state, with no timeouts. ReadingThread is
        // null before any reading.
        if (p->ReadingThread())
            p->ReadingThread()->wait();
        while (p->InReadingState())
            QCoreApplication::processEvents();
    }
    static QStringList column(const QTreeWidget* view, int c)
    {
        QStringList texts;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            texts << view->topLevelItem(i)->text(c);
        return texts;
    }
    static QStringList foundNumbers()
    {
        // Lists the document numbers written to each FNFindDocument call, in call order, including
        // a search that failed.
        QStringList numbers;
        for (const auto& call : EmulatorControl::journal())
            if (call.method == Method::FNFindDocument)
                numbers << kelvane::variantText(call.written(Prop::DocumentNumber).value_or(kelvane::DriverVariant{}));
        return numbers;
    }

    // 0 means "as proposed", accept_ false cancels the dialog, and offered_ stays -1 when no
    // dialog was shown.
    int first_ = 0;
    int last_ = 0;
    bool accept_ = true;
    int offered_ = -1;
    RangeDialogRunner previous_;
};

// The worker waits inside the search of document `at` until the test lets it go.
struct Gate {
    // Both semaphores start at 0. The worker releases reached when the search of `at` begins, then
    // blocks on open until the test releases it.
    std::binary_semaphore reached{0};
    std::binary_semaphore open{0};
    void install(int at)
    {
        EmulatorControl::script(Method::FNFindDocument, [this, at](emu::CallContext& ctx) {
            // Only the search of `at` waits; every other search goes straight to the default.
            if (ctx.getInt(Prop::DocumentNumber) == at) {
                reached.release();
                open.acquire();
            }
            return ctx.runDefault();
        });
    }
};

TEST_F(FnDataPageTest, ReadsTheWholeArchiveAndListsEveryKindOfDocument)
{
    TfmFNData* p = open<TfmFNData>();
    // The worker is held at the last document while the page is read: the click's end may take
    // a report of a worker that has already ended.
    Gate gate;
    // Document 7 is the last in the emulator's default archive, as offered_ confirms.
    gate.install(7);
    startReading(p);
    // Blocks until the worker is inside the search of document 7, so the page can be inspected
    // while it reads.
    gate.reached.acquire();
    EXPECT_EQ(offered_, 7); // the storage's last document
    EXPECT_TRUE(p->InReadingState());
    // While the page reads, the start button becomes the stop button and stays enabled, and
    // reading a single document is disabled.
    EXPECT_EQ(p->btnUpdateDocuments->text(), "Прервать");
    EXPECT_TRUE(p->btnUpdateDocuments->isEnabled());
    EXPECT_FALSE(p->btnReadDocument->isEnabled());
    gate.open.release();
    finishReading(p);

    EXPECT_EQ(column(p->lvDocuments, 0), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(column(p->lvDocuments, 2),
              QStringList({"регистрация ФН", "откр. смены №1", "чек прихода", "закр. смены №1",
                           "изм. парам. регистрации", "отч. о тек. сост. расч.", "БСО корр. возвр. прихода"}));
    // Only the two documents with a sum show one, with a comma as the decimal separator; the rest
    // show "-".
    EXPECT_EQ(column(p->lvDocuments, 3), QStringList({"-", "-", "123,45", "-", "-", "-", "10,00"}));
    EXPECT_EQ(column(p->lvDocuments, 1)[0], "15.01.2025 10:00:00");
    uint32_t sign = 0;
    device([&](emu::EmulatedDevice& d) { sign = d.archive().find(3)->fiscalSign; });
    // The fiscal sign is printed as unsigned, so a sign with its top bit set does not show as
    // negative.
    EXPECT_EQ(column(p->lvDocuments, 4)[2], QString::number(sign)); // unsigned
    EXPECT_FALSE(p->Documents()[6].HasOFDTicket);

    // Idle again; the first row is selected and read as text.
    EXPECT_EQ(p->btnUpdateDocuments->text(), "Обновить список");
    EXPECT_EQ(p->lblDocs->text(), "Документы ФН:");
    EXPECT_TRUE(allEnabled(p));
    EXPECT_EQ(p->edtDocumentNumber->text(), "1");
    EXPECT_EQ(lines(p->Memo).value(0), "ОТЧЕТ О РЕГ.");
    EXPECT_EQ(called().last(), "FNGetDocumentAsString");
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(FnDataPageTest, OneDocumentRangeReadsItAloneAndShowsItsProgress)
{
    TfmFNData* p = open<TfmFNData>();
    QStringList progress;
    QObject probe;
    // Records the message, the label and the page's state at the moment each ReadEvent arrives.
    EventBus::instance().subscribe("ReadEvent", &probe, [&](const QString& text) {
        progress << text + "|" + p->lblDocs->text() + "|" + (p->InReadingState() ? "reading" : "idle");
    });
    startReading(p, 5, 5);
    finishReading(p);
    EXPECT_EQ(foundNumbers(), QStringList({"5"}));
    // A single message with the document number, sent after the label is updated and while the
    // page still reads.
    EXPECT_EQ(progress, QStringList({"5|Чтение 5/5|reading"}));
    EXPECT_EQ(column(p->lvDocuments, 0), QStringList({"5"}));
    EXPECT_EQ(lines(p->Memo).value(0), "ОТЧЕТ ОБ ИЗМ. ПАРАМЕТРОВ РЕГИСТРАЦИИ");
}

TEST_F(FnDataPageTest, ProgressMessagesArriveInOrderBeforeTheEnd)
{
    device([](emu::EmulatedDevice& d) {
        // Forty receipts are added after the seven default documents, making 47, and operationType
        // cycles through 1 to 4.
        for (int i = 0; i < 40; ++i) { // the archive grows by its own operations
            emu::FiscalDocument receipt;
            receipt.type = emu::doctype::kReceipt;
            receipt.operationType = 1 + i % 4;
            receipt.summ = kelvane::Currency::fromUnits(i);
            d.archive().append(receipt);
        }
    });
    TfmFNData* p = open<TfmFNData>();
    QStringList texts;
    bool endedBefore = false;
    QObject probe;
    EventBus::instance().subscribe("ReadEvent", &probe, [&](const QString& text) {
        texts << text;
        // Becomes true if any message arrives after the page has left the reading state.
        endedBefore = endedBefore || !p->InReadingState();
    });
    startReading(p);
    finishReading(p);
    QStringList expected;
    for (int n = 1; n <= 47; ++n)
        expected << QString::number(n);
    EXPECT_EQ(texts, expected);
    EXPECT_FALSE(endedBefore);
    EXPECT_EQ(p->lvDocuments->topLevelItemCount(), 47);
    // Row 8 is document 9, the receipt added with i = 1, so its operationType is 2.
    EXPECT_EQ(p->lvDocuments->topLevelItem(8)->text(2), "чек возвр. прихода");
}

TEST_F(FnDataPageTest, TheStartButtonPressedAgainStopsAfterTheDocumentInProgress)
{
    TfmFNData* p = open<TfmFNData>();
    Gate gate;
    gate.install(3);
    startReading(p);
    gate.reached.acquire();
    // "Прервать" while the worker reads. The window stays hidden and the button is clicked
    // directly: a worker's run holds no operation on the window's thread, so the input gate has
    // nothing to drop here, and this program also runs under ThreadSanitizer, which reports Qt's
    // own painting of a shown window (its image work on Qt's thread pool, not instrumented). The
    // stop of a worker as the user clicks it, through the window system, is tested on the pages
    // of the other workers.
    p->btnUpdateDocuments->click();
    gate.open.release();
    finishReading(p);
    // No search after document 3.
    EXPECT_EQ(foundNumbers(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(p->lvDocuments, 0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(p->btnUpdateDocuments->text(), "Обновить список");
    EXPECT_TRUE(allEnabled(p));
    // A stop is not an error, so no message box is shown.
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// The worker reads through the driver object: "Удалить драйвер" waits for the reading's end and
// says which page reads and how to stop it.
TEST_F(FnDataPageTest, TheDriverObjectStaysWhileTheListIsRead)
{
    TfmFNData* p = open<TfmFNData>();
    TfmPrintServer server;
    Gate gate;
    gate.install(3);
    startReading(p);
    gate.reached.acquire();

    // Freeing the driver while the worker uses it is refused, with a message naming the page and
    // the stop button.
    server.btnFreeDriver->click();

    EXPECT_TRUE(DriverExists());
    EXPECT_EQ(errors(), QStringList{"Выполняется операция на странице \"Данные\". Новая операция не начата: "
                                    "остановите ее кнопкой \"Прервать\" или дождитесь ее окончания."});
    p->btnUpdateDocuments->click(); // "Прервать", as in the test above
    gate.open.release();
    finishReading(p);
    // Once the reading has ended, the same button frees the driver, and no second error appears.
    server.btnFreeDriver->click();
    EXPECT_FALSE(DriverExists());
    EXPECT_EQ(errors().size(), 1);
}

TEST_F(FnDataPageTest, AFailedSearchEndsTheReadingWithTheDocumentsReadSoFar)
{
    TfmFNData* p = open<TfmFNData>();
    EmulatorControl::script(Method::FNFindDocument, [](emu::CallContext& ctx) {
        // The search of document 4 fails. Documents 1 to 3 stay listed; 4 was searched but is not
        // listed, and no dialog is shown.
        return ctx.getInt(Prop::DocumentNumber) == 4 ? int32_t(115) : ctx.runDefault();
    });
    startReading(p);
    finishReading(p);
    EXPECT_EQ(foundNumbers(), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(column(p->lvDocuments, 0), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(allEnabled(p));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(FnDataPageTest, AFirstDocumentNotFoundListsNothingAndKeepsTheMemo)
{
    TfmFNData* p = open<TfmFNData>();
    p->Memo->setPlainText("прежний текст");
    // Every search answers 8, so the first document of the range 2..4 is not found. No row is
    // listed, the memo keeps its text, and the panel shows that last answer.
    EmulatorControl::forceResult(Method::FNFindDocument, 8);
    startReading(p, 2, 4);
    finishReading(p);
    EXPECT_EQ(foundNumbers(), QStringList({"2"}));
    EXPECT_EQ(p->lvDocuments->topLevelItemCount(), 0);
    EXPECT_EQ(lines(p->Memo), QStringList({"прежний текст"}));
    EXPECT_TRUE(allEnabled(p));
    EXPECT_EQ(panel(), panelText(8)); // the last driver answer
}

TEST_F(FnDataPageTest, TheRangeCancelledOrTheStatusFailedReadsNothing)
{
    TfmFNData* p = open<TfmFNData>();
    // A full read first fills seven rows, so the later starts can show that the list is kept.
    startReading(p);
    finishReading(p);
    accept_ = false;
    EmulatorControl::clearJournal();
    // The dialog is cancelled: only the status call is made, and no reading thread runs.
    startReading(p);
    EXPECT_EQ(called(), QStringList({"FNGetStatus"}));
    EXPECT_EQ(p->lvDocuments->topLevelItemCount(), 7); // the previous list stays
    EXPECT_EQ(p->ReadingThread()->isRunning(), false);

    accept_ = true;
    offered_ = -1;
    // A failed status check ends the start before any dialog opens, so offered_ stays -1.
    EmulatorControl::forceResult(Method::FNGetStatus, 115);
    EmulatorControl::clearJournal();
    startReading(p);
    EXPECT_EQ(offered_, -1); // no dialog
    EXPECT_EQ(called(), QStringList({"FNGetStatus"}));
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(FnDataPageTest, ThePageClosedWhileItReadsStopsAndWaitsForTheWorker)
{
    TfmFNData* p = open<TfmFNData>();
    // The worker holds document 2 until the closing page asks it to stop.
    std::binary_semaphore reached{0};
    // Unlike Gate, the worker waits for the page's own stop flag, which is set when the page is
    // destroyed.
    EmulatorControl::script(Method::FNFindDocument, [p, &reached](emu::CallContext& ctx) {
        if (ctx.getInt(Prop::DocumentNumber) == 2) {
            reached.release();
            while (!p->StopRequested())
                std::this_thread::yield();
        }
        return ctx.runDefault();
    });
    startReading(p);
    reached.acquire();
    // Destroying the page asks the worker to stop and waits for it, so the spinning search returns
    // and no document after 2 is searched.
    window_.reset();                   // the page goes while its worker runs
    // Reports that the worker queued are processed with the page gone and must not reach it.
    QCoreApplication::processEvents(); // what the worker queued finds no page
    EXPECT_EQ(foundNumbers(), QStringList({"1", "2"}));
}

TEST_F(FnDataPageTest, TheRangeDialogKeepsTheFirstAtOrBelowTheLast)
{
    TfmSelectFNDocumentRange dialog(10);
    EXPECT_EQ(dialog.lblFNInfo->text(), "В ФН доступно 10 документов");
    EXPECT_EQ(dialog.first(), 1);
    EXPECT_EQ(dialog.last(), 10);
    // Each spin box bounds the other: first cannot rise above last, and last cannot fall below
    // first.
    dialog.udLastDocumentNumber->setValue(3);
    dialog.udFirstDocumentNumber->setValue(5); // clamped to the last
    EXPECT_EQ(dialog.first(), 3);
    dialog.udLastDocumentNumber->setValue(1); // clamped to the first
    EXPECT_EQ(dialog.last(), 3);
    dialog.udFirstDocumentNumber->setValue(2);
    dialog.udLastDocumentNumber->setValue(7); // still free upwards
    EXPECT_EQ(dialog.first(), 2);
    EXPECT_EQ(dialog.last(), 7);

    // With no documents the range is 1..0 and the first spin box is disabled.
    TfmSelectFNDocumentRange none(0); // nothing to read: 1..0
    EXPECT_EQ(none.first(), 1);
    EXPECT_EQ(none.last(), 0);
    EXPECT_FALSE(none.udFirstDocumentNumber->isEnabled());
}

TEST_F(FnDataPageTest, AnEmptyStorageReadsNothing)
{
    device([](emu::EmulatedDevice& d) { d.fsLifeState = 1; }); // ready for fiscalisation: no documents
    TfmFNData* p = open<TfmFNData>();
    startReading(p);
    finishReading(p);
    // The dialog proposes 0 as the last document, and no search is made.
    EXPECT_EQ(offered_, 0);
    EXPECT_TRUE(foundNumbers().isEmpty());
    EXPECT_EQ(p->lvDocuments->topLevelItemCount(), 0);
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(FnDataPageTest, TypeTexts)
{
    struct Case {
        int type, operation, session;
        const char* text;
    };
    const Case cases[] = {
        {3, 2, 0, "чек возвр. прихода"},
        {2, 0, 7, "откр. смены №7"},
        {5, 0, 12, "закр. смены №12"},
        {31, 4, 0, "чек корр. возвр. расхода"},
        {4, 3, 0, "БСО расхода"},
        {3, 9, 0, "чек"},
        {6, 1, 0, "закр. фн"},
        {7, 0, 0, "подтв. оператора"},
        {99, 1, 3, "неизв."},
    };
    for (const Case& c : cases) {
        fmuFNData::TDocumentRec rec;
        rec.DocType = c.type;
        rec.CheckType = c.operation;
        rec.SessionNumber = c.session;
        // 12345678 raw shows as "1234,57": four decimal places rounded to two.
        rec.DocSum = kelvane::Currency::fromRaw(12345678);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fmuFNData::FNDocumentTypeToStr(rec), QString::fromUtf8(c.text));
        EXPECT_EQ(fmuFNData::DocumentSumText(rec), c.type == 3 || c.type == 4 || c.type == 31 ? "1234,57" : "-");
    }
}

TEST_F(FnDataPageTest, DocumentsAsTextFollowTheTagSwitchAndAnUnknownKindIsListed)
{
    // Adds a document of unknown type 99 as number 8.
    device([](emu::EmulatedDevice& d) {
        emu::FiscalDocument odd;
        odd.type = 99;
        d.archive().append(odd);
    });
    TfmFNData* p = open<TfmFNData>();
    p->edtDocumentNumber->setText("3");
    const QStringList withTags = press(p->btnReadDocument, p->Memo);
    EXPECT_EQ(withTags.value(0), "КАССОВЫЙ ЧЕК");
    EXPECT_TRUE(withTags.contains("ИТОГ(1020): 123.45"));
    EXPECT_TRUE(withTags.contains("ПРИЗН. РАСЧЕТА(1054): 1"));
    // The first call of the press is written with RequestDocumentType 0.
    EXPECT_EQ(written(0, Prop::RequestDocumentType), kelvane::DriverVariant(int32_t(0)));
    p->chbShowTag->setChecked(false);
    // With the tag switch off, the tag numbers vanish from the lines.
    EXPECT_TRUE(press(p->btnReadDocument, p->Memo).contains("ИТОГ: 123.45"));

    // Reading the range 8..8 lists the unknown type instead of skipping it.
    startReading(p, 8, 8);
    finishReading(p);
    EXPECT_EQ(column(p->lvDocuments, 2), QStringList({"неизв."}));

    // The last document: its number into the edit.
    EmulatorControl::clearJournal();
    // The last document's number comes from FNGetStatus, is written into the edit, and that
    // document is then read.
    press(p->btnReadLastDocument, p->Memo);
    EXPECT_EQ(called(), QStringList({"FNGetStatus", "FNGetDocumentAsString"}));
    EXPECT_EQ(p->edtDocumentNumber->text(), "8");
}

TEST_F(FnDataPageTest, PrintingShowsTheTextOnlyWhenPrinted)
{
    TfmFNData* p = open<TfmFNData>();
    p->edtDocumentNumber->setText("2");
    EmulatorControl::clearPaper();
    // The text goes to the memo and to the emulator's paper.
    const QStringList printed = press(p->btnPrintDocument, p->Memo);
    EXPECT_EQ(printed.value(0), "ОТЧЕТ ОБ ОТКР. СМЕНЫ");
    EXPECT_EQ(EmulatorControl::paperLines().value(0), "ОТЧЕТ ОБ ОТКР. СМЕНЫ");

    p->Memo->setPlainText("прежний текст");
    // After a failed print the memo shows no lines, and the panel shows the code.
    EmulatorControl::forceResult(Method::FNPrintDocument, 107);
    EXPECT_TRUE(press(p->btnPrintLastDocument, p->Memo).isEmpty());
    EXPECT_EQ(panel(), panelText(107));
    EmulatorControl::clearJournal();
    press(p->btnPrintLastDocument, p->Memo);
    // Call 0 is the status request; call 1 prints document 7, the last one in the archive.
    EXPECT_EQ(written(1, Prop::DocumentNumber), kelvane::DriverVariant(int32_t(7)));
}

TEST_F(FnDataPageTest, TheWholeDocumentAsTLVEndsOnNoMoreData)
{
    TfmFNData* p = open<TfmFNData>();
    p->edtDocumentNumber->setText("3");
    // The request shows the type and the total length, two lines and no more.
    const QStringList head = press(p->btnRequestDocumentTLV, p->Memo);
    std::vector<QByteArray> records;
    device([&](emu::EmulatedDevice& d) { records = emu::documentRecords(*d.archive().find(3)); });
    int length = 0;
    QString expected;
    // The length is the sum of the record sizes. The text is each record in hex followed by a
    // space, all on one line.
    for (const QByteArray& r : records) {
        length += int(r.size());
        expected += QString::fromLatin1(BinUtils::StrToHex(r)) + " ";
    }
    EXPECT_EQ(head, QStringList({"Тип документа: 3", QString("Длина док-та: %1").arg(length)}));
    EXPECT_EQ(lines(p->Memo).size(), 2);

    EXPECT_EQ(press(p->btnReadDocumentTLV, p->Memo), QStringList({expected}));
    // One read per record plus a final read that ends the loop, and the panel shows that final
    // read's code.
    EXPECT_EQ(called().count("FNReadFiscalDocumentTLV"), int(records.size()) + 1);
    EXPECT_EQ(panel(), panelText(8));

    // Another code ends the loop silently with what was read.
    press(p->btnRequestDocumentTLV, p->Memo);
    int reads = 0;
    // The second read fails, so the loop keeps only the first record, shows the code in the panel
    // and opens no dialog.
    EmulatorControl::script(Method::FNReadFiscalDocumentTLV,
                            [&reads](emu::CallContext& ctx) { return ++reads == 2 ? int32_t(115) : ctx.runDefault(); });
    const QStringList cut = press(p->btnReadDocumentTLV, p->Memo);
    EXPECT_EQ(cut, QStringList({QString::fromLatin1(BinUtils::StrToHex(records[0])) + " "}));
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_EQ(dialogs_.messageCount(), 0);

    // An empty record with 0 ends the loop too.
    press(p->btnRequestDocumentTLV, p->Memo);
    reads = 0;
    // The third read returns 0 with empty data, which ends the loop after two records with the
    // panel at 0.
    EmulatorControl::script(Method::FNReadFiscalDocumentTLV, [&reads](emu::CallContext& ctx) {
        if (++reads < 3)
            return ctx.runDefault();
        ctx.setString(Prop::TLVData, QString());
        return int32_t(0);
    });
    EXPECT_EQ(press(p->btnReadDocumentTLV, p->Memo),
              QStringList({QString::fromLatin1(BinUtils::StrToHex(records[0])) + " " +
                           QString::fromLatin1(BinUtils::StrToHex(records[1])) + " "}));
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(FnDataPageTest, TLVIsSentFromAHexMemoOnlyAndByteForByte)
{
    TfmFNData* p = open<TfmFNData>();
    // Spaces are ignored and lower case is accepted; the bytes sent are exactly the hex pairs.
    // FNSendTLV is recorded without the operation flag and FNSendTLVOperation with it.
    p->Memo->setPlainText("1C 04 02 00 C0 98 ");
    p->btnSendTLV->click();
    p->Memo->setPlainText("fd 03 01 00 ff");
    p->btnSendTLVOperation->click();
    EXPECT_EQ(called(), QStringList({"FNSendTLV", "FNSendTLVOperation"}));
    std::vector<emu::SentTLV> sent;
    device([&](emu::EmulatedDevice& d) { sent = emu::documentReader(d).sent; });
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].operation);
    EXPECT_EQ(sent[0].bytes, QByteArray::fromHex("1C040200C098"));
    EXPECT_TRUE(sent[1].operation);
    EXPECT_EQ(sent[1].bytes, QByteArray::fromHex("FD030100FF"));

    // Not wholly hexadecimal: refused before anything is sent.
    EmulatorControl::clearJournal();
    // "0Z" is not hex, so a message names the field and no driver call is made.
    p->Memo->setPlainText("1C 04 0Z");
    p->btnSendTLV->click();
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(dialogs_.shown().last().text, "Некорректное значение в поле\r\n\"Данные TLV (HEX)\"");
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(FnDataPageTest, SaveProposesDocNumberHexAndWritesTheMemo)
{
    TfmFNData* p = open<TfmFNData>();
    p->edtDocumentNumber->setText("123");
    p->Memo->setPlainText("01 02 03 ");
    const QString file = dir_.filePath("saved.hex");
    dialogs_.answerFiles({file});
    p->btnSave->click();
    ASSERT_EQ(dialogs_.count(testsupport::ScriptedDialogs::Kind::Save), 1);
    // The proposed name is "Doc", the document number and ".hex", passed in the request's
    // directory field.
    EXPECT_EQ(dialogs_.shown().last().request.directory, "Doc123.hex");
    EXPECT_TRUE(dialogs_.shown().last().request.filter.contains("*.hex"));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("01 02 03 \n")) << "a new text file of this system, its line ended by LF";
    // Saving makes no driver call.
    EXPECT_TRUE(called().isEmpty());
}

TEST_F(FnDataPageTest, FailuresShowInThePanel)
{
    TfmFNData* p = open<TfmFNData>();
    // Pairs each button with the method whose failure must reach the panel. before sets document
    // 3, and for the TLV sends a valid hex memo, so each failure comes from the driver and not
    // from the input check.
    checkFailures(p,
                  {{&TfmFNData::btnReadLastDocument, Method::FNGetStatus},
                   {&TfmFNData::btnPrintLastDocument, Method::FNGetStatus},
                   {&TfmFNData::btnRequestDocumentTLV, Method::FNRequestFiscalDocumentTLV},
                   {&TfmFNData::btnReadDocumentTLV, Method::FNReadFiscalDocumentTLV},
                   {&TfmFNData::btnSendTLV, Method::FNSendTLV},
                   {&TfmFNData::btnSendTLVOperation, Method::FNSendTLVOperation}},
                  {.before = [](TfmFNData* page, const auto& line) {
                      page->edtDocumentNumber->setText("3");
                      if (line.method == Method::FNSendTLV || line.method == Method::FNSendTLVOperation)
                          page->Memo->setPlainText("01 02");
                  }});
}

} // namespace
