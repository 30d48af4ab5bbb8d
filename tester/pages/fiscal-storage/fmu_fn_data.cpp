/*
 * Lists the fiscal storage's documents over a chosen range and shows, prints, sends back or saves
 * one document. btnUpdateDocumentsClick asks for the range and starts a TNotifyThread. The thread
 * fills FDocuments through ThreadReadingDocumentsProc and publishes each number on the "ReadEvent"
 * channel, and the page's subscription turns that into the progress label. When the thread ends,
 * its end handler rebuilds the list and enables the buttons again. A second click during a reading
 * only raises FStopFlag, which the worker checks before each document. Choosing a row reads that
 * document as text into Memo. The other buttons work on the number in edtDocumentNumber, and the
 * memo's hexadecimal text can be sent back as TLV.
 */
#include "tester/pages/fiscal-storage/fmu_fn_data.h"

#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/dialogs.h"
#include "common/errors.h"
#include "common/event_bus.h"
#include "common/hex_text.h"
#include "common/lang_utils.h"
#include "common/notify_thread.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/base_form.h"
#include "tester/long_run.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/fiscal-storage/fmu_select_fn_document_range.h"
#include "tester/settings_persistence.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace fmuFNData {

namespace {

// These four types are the only ones treated as carrying a sum and an operation type. The type
// text's suffix, the sum column and the worker's read of Summ1 all go by this one test.
bool carriesSum(int32_t type) { return type == 3 || type == 4 || type == 31 || type == 41; }

} // namespace

// Takes the base text from DocType, then adds an operation suffix and a session number where they
// apply. For example, DocType 31 with CheckType 3 gives "чек корр. расхода".
QString FNDocumentTypeToStr(const TDocumentRec& doc)
{
    QString text;
    switch (doc.DocType) {
    case 1: text = QStringLiteral("регистрация ФН"); break;
    case 2: text = QStringLiteral("откр. смены"); break;
    case 3: text = QStringLiteral("чек"); break;
    case 4: text = QStringLiteral("БСО"); break;
    case 5: text = QStringLiteral("закр. смены"); break;
    case 6: text = QStringLiteral("закр. фн"); break;
    case 7: text = QStringLiteral("подтв. оператора"); break;
    case 11: text = QStringLiteral("изм. парам. регистрации"); break;
    case 21: text = QStringLiteral("отч. о тек. сост. расч."); break;
    case 31: text = QStringLiteral("чек корр."); break;
    case 41: text = QStringLiteral("БСО корр."); break;
    // An unknown type returns at once, so no suffix is ever added to "неизв.".
    default: return QStringLiteral("неизв.");
    }
    if (carriesSum(doc.DocType)) {
        switch (doc.CheckType) {
        case 1: text += QStringLiteral(" прихода"); break;
        case 2: text += QStringLiteral(" возвр. прихода"); break;
        case 3: text += QStringLiteral(" расхода"); break;
        case 4: text += QStringLiteral(" возвр. расхода"); break;
        // Any other CheckType adds nothing: DocType 3 with CheckType 0 stays "чек".
        default: break;
        }
    }
    // Only shift opening and closing (2, 5) get the number: DocType 5 with SessionNumber 12 gives
    // "закр. смены №12".
    if (doc.DocType == 2 || doc.DocType == 5)
        text += QStringLiteral(" №") + QString::number(doc.SessionNumber);
    return text;
}

QString DocumentSumText(const TDocumentRec& doc)
{
    // DocSum is filled only for these types, so the other types show "-" rather than a zero
    // amount.
    if (!carriesSum(doc.DocType))
        return QStringLiteral("-");
    return amountText(doc.DocSum);
}

} // namespace fmuFNData

using fmuFNData::TDocumentRec;

namespace {
// The worker's publish and the constructor's subscription must name the same channel, so both use
// this one constant.
const QString kReadEvent = QStringLiteral("ReadEvent");
}

TfmFNData::TfmFNData(QWidget* parent) : TPage(parent)
{
    using T = TfmFNData;
    PageForm f(this, "fmFNData", "Данные");
    f.row([&] {
        f.column(
            [&] {
                // The buttons above what they fill or read, so that they stay in view.
                f.buttonRow([&] {
                    btnUpdateDocuments =
                        f.button("btnUpdateDocuments", "Обновить список", {}, &T::btnUpdateDocumentsClick);
                });
                lblDocs = f.label("lblDocs", "Документы ФН:");
                lvDocuments = f.listView("lvDocuments", {"№", "Дата", "Тип", "Сумма", "ФП"});
            },
            2);
        f.column(
            [&] {
                f.form([&] { edtDocumentNumber = f.edit("edtDocumentNumber", "№Док.", QStringLiteral("0")); });
                chbShowTag = f.check("chbShowTag", "Показ. номера тегов");
                chbShowTag->setChecked(true);
                f.grid(1, [&] {
                    btnReadDocument = f.button("btnReadDocument", "Прочитать фиск. документ", "FNGetDocumentAsString",
                                               &T::btnReadDocumentClick);
                    btnReadLastDocument = f.button("btnReadLastDocument", "Прочитать последний документ",
                                                   "FNGetStatus, FNGetDocumentAsString", &T::btnReadLastDocumentClick);
                    btnPrintDocument = f.button("btnPrintDocument", "Прочитать и распечатать ФД", "FNPrintDocument",
                                                &T::btnPrintDocumentClick);
                    btnPrintLastDocument = f.button("btnPrintLastDocument", "Распечатать последний документ",
                                                    "FNGetStatus, FNPrintDocument", &T::btnPrintLastDocumentClick);
                    btnRequestDocumentTLV = f.button("btnRequestDocumentTLV", "Запросить фиск. документ в TLV ",
                                                     "FNRequestFiscalDocumentTLV", &T::btnRequestDocumentTLVClick);
                    btnReadDocumentTLV = f.button("btnReadDocumentTLV", "Прочитать весь фиск. док. в TLV",
                                                  "FNReadFiscalDocumentTLV", &T::btnReadDocumentTLVClick);
                    btnSendTLV = f.button("btnSendTLV", "Передать данные TLV", "FNSendTLV", &T::btnSendTLVClick);
                    btnSendTLVOperation = f.button("btnSendTLVOperation", "ПередатьTLV прив. к операции",
                                                   "FNSendTLVOperation", &T::btnSendTLVOperationClick);
                });
                f.buttonRow([&] { btnSave = f.button("btnSave", "Сохранить в файл...", {}, &T::btnSaveClick); });
            },
            1);
    });
    // The document under the list and the buttons, over the page's whole width.
    lblMemo = f.label("lblMemo", "Данные TLV (HEX):");
    Memo = f.listing("Memo", ScrollBars::Vertical);
    Memo->setReadOnly(false); // the hexadecimal text is edited and sent back
    settings::setNoPersist(Memo);
    lblMemo->setBuddy(Memo);
    connect(lvDocuments, &QTreeWidget::itemSelectionChanged, this, guarded(this, &T::lvDocumentsSelect));
    // Each published document number reaches OnReadEvent, which refreshes the progress label.
    EventBus::instance().subscribe(kReadEvent, this,
                                   [this](const QString& text) { runGuarded([&] { OnReadEvent(text); }); });
}

TfmFNData::~TfmFNData()
{
    // The worker first: asked to stop and waited for; its end handler then never runs.
    FStopFlag = true;
    JoinReadingThread();
    // Unsubscribed only after the join, when the worker can no longer publish to this page.
    EventBus::instance().unsubscribe(this);
}

// ---- List reading ----

void TfmFNData::btnUpdateDocumentsClick()
{
    // During a reading the button reads "Прервать". A click then only raises the stop flag; the
    // worker sees it before its next document, and its end handler restores the page.
    if (FInReadingState) {
        FStopFlag = true;
        return;
    }
    TDriver& d = Driver();
    {
        // The status query has its own scope, closed before the range dialog opens. Its document
        // number becomes the dialog's default upper bound.
        OperationScope scope(this);
        Check(d.FNGetStatus());
        FLastDocumentNumber = d.DocumentNumber();
    }
    int first = 1;
    int last = FLastDocumentNumber;
    // The dialog may change first and last. They are stored even when it is cancelled, so the
    // progress label's total follows the last answer.
    const bool chosen = QuerySelectFNDocumentRange(this, first, last);
    FFirstDocumentNumber = first;
    FLastDocumentNumber = last;
    if (!chosen)
        return;

    lvDocuments->clear();
    FDocuments.clear();
    // The state is set before the thread starts, so the button already reads "Прервать" and the
    // label shows "Чтение /N" with an empty current number.
    EnableButtons(false);
    FInReadingState = true;
    UpdateReadingState({});

    // The previous worker is joined and destroyed before the stop flag is cleared and the new
    // thread is made, so it no longer touches FDocuments.
    JoinReadingThread();
    FStopFlag = false;
    const auto firstNumber = uint32_t(first);
    const auto lastNumber = uint32_t(last);
    // An empty range, such as first 5 and last 3, still starts a thread that ends at once, so the
    // end handler restores the page the usual way. Without this test, last - first in the worker
    // would wrap around as unsigned.
    const bool empty = last < first;
    FThread = std::make_unique<TNotifyThread>([this, firstNumber, lastNumber, empty](TNotifyThread*) {
        if (!empty)
            ThreadReadingDocumentsProc(firstNumber, lastNumber);
    });
    FThread->setOnTerminate([this](TNotifyThread*) { runGuarded([this] { FinishReadingDocumentsProc(); }); });
    FThread->start();
    btnUpdateDocuments->setEnabled(true); // "Прервать" now
    WorkerRunStarted(this, btnUpdateDocuments);
}

// The worker may be waiting for the driver: the caller lets go of it while waiting.
void TfmFNData::JoinReadingThread()
{
    const DriverHoldRelease release;
    FThread.reset();
}

// On the worker: no controls, no exceptions; a failed search ends the reading.
void TfmFNData::ThreadReadingDocumentsProc(uint32_t first, uint32_t last)
{
    TDriver& d = Driver();
    // Reserves one record per number: first 1 and last 100 give 100. A search that fails earlier
    // leaves fewer records.
    FDocuments.reserve(size_t(last - first) + 1);
    // The loop stops on number == last instead of testing number <= last, so a last at the top of
    // uint32_t cannot wrap into an endless loop.
    for (uint32_t number = first;; ++number) {
        if (FStopFlag)
            return;
        TDocumentRec rec;
        {
            // The driver is held from setting the number through the last property read, so every
            // read value belongs to this search.
            const auto hold = HoldDriver();
            d.setDocumentNumber(int32_t(number));
            // Any non-zero result ends the reading without an error, and the documents read so far
            // stay in the list.
            if (d.FNFindDocument() != 0)
                return;
            rec.DocNumber = number;
            rec.DocDate = driverDateTime(d.Date(), d.Time()).toQDateTime();
            rec.DocType = d.DocumentType();
            rec.CheckType = d.OperationType();
            if (fmuFNData::carriesSum(rec.DocType))
                rec.DocSum = d.Summ1();
            rec.SessionNumber = d.SessionNumber();
            rec.DocFS = d.FiscalSignAsString();
            rec.HasOFDTicket = d.OFDTicketReceived();
        }
        FDocuments.push_back(std::move(rec));
        // The handler shows this number against the upper bound, for example "Чтение 42/100".
        EventBus::instance().publish(kReadEvent, QString::number(number));
        if (number == last)
            return;
    }
}

// Runs after the worker ends for any reason: a stop, a failed search or the end of the range. The
// reading flag is cleared before the first row is selected, because lvDocumentsSelect ignores
// selections while it is set.
void TfmFNData::FinishReadingDocumentsProc()
{
    WorkerRunEnded(this);
    FInReadingState = false;
    FStopFlag = false;
    UpdateReadingState({});
    UpdateDocumentsView();
    EnableButtons(true);
    if (lvDocuments->topLevelItemCount() > 0)
        lvDocuments->setCurrentItem(lvDocuments->topLevelItem(0));
}

void TfmFNData::UpdateDocumentsView()
{
    // Redrawing and signals are off during the rebuild, so clearing and adding rows never call
    // lvDocumentsSelect.
    lvDocuments->setUpdatesEnabled(false);
    const QSignalBlocker block(lvDocuments);
    lvDocuments->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(FDocuments.size()));
    for (const TDocumentRec& doc : FDocuments) {
        auto* item = new QTreeWidgetItem(
            QStringList{QString::number(doc.DocNumber), doc.DocDate.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                        fmuFNData::FNDocumentTypeToStr(doc), fmuFNData::DocumentSumText(doc), doc.DocFS});
        // The number is kept as item data, so lvDocumentsSelect reads it without parsing the
        // column text.
        item->setData(0, Qt::UserRole, doc.DocNumber);
        items.append(item);
    }
    lvDocuments->addTopLevelItems(items);
    for (int c = 0; c < lvDocuments->columnCount(); ++c)
        lvDocuments->resizeColumnToContents(c);
    lvDocuments->setUpdatesEnabled(true);
}

void TfmFNData::OnReadEvent(const QString& text) { UpdateReadingState(text); }

void TfmFNData::UpdateReadingState(const QString& text)
{
    if (FInReadingState) {
        btnUpdateDocuments->setText(QStringLiteral("Прервать"));
        lblDocs->setText(QStringLiteral("Чтение ") + text + QStringLiteral("/") + unsignedText(FLastDocumentNumber));
    } else {
        btnUpdateDocuments->setText(QStringLiteral("Обновить список"));
        lblDocs->setText(QStringLiteral("Документы ФН:"));
    }
}

void TfmFNData::lvDocumentsSelect()
{
    const QTreeWidgetItem* item = lvDocuments->currentItem();
    // Nothing happens without a selected current item or during a reading, while the worker is
    // using the driver.
    if (!item || !item->isSelected() || FInReadingState)
        return;
    // The row's number goes into the field first, because ReadTLVDoc and the other buttons take it
    // from there.
    edtDocumentNumber->setText(QString::number(item->data(0, Qt::UserRole).toUInt()));
    OperationScope scope(this);
    ReadTLVDoc();
}

// ---- One document ----

void TfmFNData::ReadTLVDoc()
{
    TDriver& d = Driver();
    memoClear(Memo);
    // Request type 0 and the tag-number box are set before the read. Memo then gets the driver's
    // StringForPrinting.
    const int32_t number = StrToInt(edtDocumentNumber);
    d.setRequestDocumentType(0);
    d.setShowTagNumber(chbShowTag->isChecked());
    d.setDocumentNumber(number);
    d.FNGetDocumentAsString();
    Memo->setPlainText(d.StringForPrinting());
}

void TfmFNData::btnReadDocumentClick()
{
    OperationScope scope(this);
    ReadTLVDoc();
}

void TfmFNData::btnReadLastDocumentClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    Check(d.FNGetStatus());
    d.setRequestDocumentType(0);
    d.setShowTagNumber(chbShowTag->isChecked());
    // The last document number from the status goes into the field, so that ReadTLVDoc reads that
    // document.
    edtDocumentNumber->setText(unsignedText(d.DocumentNumber()));
    ReadTLVDoc();
}

void TfmFNData::PrintDocument(int32_t number)
{
    TDriver& d = Driver();
    d.setRequestDocumentType(0);
    d.setShowTagNumber(chbShowTag->isChecked());
    d.setDocumentNumber(number);
    // Memo is filled only when printing returns 0. Otherwise it stays as the caller cleared it.
    if (d.FNPrintDocument() == 0)
        Memo->setPlainText(d.StringForPrinting());
}

void TfmFNData::btnPrintDocumentClick()
{
    OperationScope scope(this);
    const int32_t number = StrToInt(edtDocumentNumber);
    memoClear(Memo);
    PrintDocument(number);
}

void TfmFNData::btnPrintLastDocumentClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    Check(d.FNGetStatus());
    PrintDocument(d.DocumentNumber());
}

void TfmFNData::btnRequestDocumentTLVClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    const int32_t number = StrToInt(edtDocumentNumber);
    memoClear(Memo);
    d.setDocumentNumber(number);
    // This request yields only the type and the length. The records themselves come from
    // btnReadDocumentTLVClick.
    Check(d.FNRequestFiscalDocumentTLV());
    memoAdd(Memo, QStringLiteral("%1: %2").arg(QStringLiteral("Тип документа")).arg(d.DocumentType()));
    memoAdd(Memo, QStringLiteral("%1: %2").arg(QStringLiteral("Длина док-та")).arg(d.DataLength()));
}

void TfmFNData::btnReadDocumentTLVClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    const int32_t number = StrToInt(edtDocumentNumber);
    memoClear(Memo);
    d.setDocumentNumber(number);
    QString text;
    for (;;) {
        // Each call yields one record. A result of 8 ends the loop without an error; any other
        // non-zero result is raised by Check.
        const int32_t code = d.FNReadFiscalDocumentTLV();
        if (code == 8)
            break;
        Check(code);
        // The record goes back to bytes through cp1251 and is appended as hex plus a space. Memo
        // is refreshed after every record, and an empty record also ends the loop.
        const QByteArray record = cp1251::fromUnicode(d.TLVData());
        if (record.isEmpty())
            break;
        text += QString::fromLatin1(BinUtils::StrToHex(record)) + QLatin1Char(' ');
        Memo->setPlainText(text);
    }
}

// The memo's hexadecimal text as TLV data: a text that is not wholly hexadecimal bytes is
// refused before anything is sent.
void TfmFNData::SendTLV(bool operation)
{
    // The error quotes the memo's label without its trailing colon, that is "Данные TLV (HEX)".
    const std::optional<QByteArray> bytes = parseHexBytes(Memo->toPlainText());
    if (!bytes)
        throw UserError(GetRes("Некорректное значение в поле") + QStringLiteral("\r\n\"") + lblMemo->text().chopped(1) +
                        QLatin1Char('"'));
    OperationScope scope(this);
    TDriver& d = Driver();
    // The bytes are handed over as cp1251 text, the reverse of the conversion made when reading
    // the records.
    d.setTLVData(cp1251::toUnicode(*bytes));
    Check(operation ? d.FNSendTLVOperation() : d.FNSendTLV());
}

void TfmFNData::btnSendTLVClick() { SendTLV(false); }
void TfmFNData::btnSendTLVOperationClick() { SendTLV(true); }

void TfmFNData::btnSaveClick()
{
    dialogs::FileRequest request;
    // The suggested name comes from the field's text: number 42 gives "Doc42.hex".
    request.directory = QStringLiteral("Doc") + edtDocumentNumber->text() + QStringLiteral(".hex");
    request.filter = QStringLiteral("Hex files (*.hex);;") + dialogs::kAllFilesFilter;
    request.defaultSuffix = QStringLiteral("hex");
    memoSaveAs(this, Memo, request);
}
