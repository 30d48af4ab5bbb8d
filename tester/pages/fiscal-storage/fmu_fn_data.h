#pragma once
// The page "Данные": the fiscal storage's documents over a range, read on a worker thread with
// its progress on the event bus's channel "ReadEvent"; one document shown as text or as TLV
// hexadecimal bytes, sent back as TLV, saved as "Doc<number>.hex" or printed by the register.

#include "common/kelvane_types.h"
#include "tester/pages.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TNotifyThread;

namespace fmuFNData {

// One listed document.
struct TDocumentRec {
    uint32_t DocNumber = 0;
    QDateTime DocDate;
    int32_t DocType = 0;
    int32_t CheckType = 0;
    kelvane::Currency DocSum; // receipts and forms (3, 4, 31, 41) only
    int32_t SessionNumber = 0;
    QString DocFS;
    bool HasOFDTicket = false;
};

// The list's type text: "чек возвр. прихода", "откр. смены №7", "неизв." ...
QString FNDocumentTypeToStr(const TDocumentRec& doc);
// The list's sum text: "%.2f" for receipts and forms, else "-".
QString DocumentSumText(const TDocumentRec& doc);

} // namespace fmuFNData

class TfmFNData : public TPage {
    Q_OBJECT
public:
    explicit TfmFNData(QWidget* parent = nullptr);
    ~TfmFNData() override;

    void btnUpdateDocumentsClick();
    void btnReadDocumentClick();
    void btnReadLastDocumentClick();
    void btnPrintDocumentClick();
    void btnPrintLastDocumentClick();
    void btnRequestDocumentTLVClick();
    void btnReadDocumentTLVClick();
    void btnSendTLVClick();
    void btnSendTLVOperationClick();
    void btnSaveClick();
    void lvDocumentsSelect();

    bool InReadingState() const { return FInReadingState; }
    bool StopRequested() const { return FStopFlag; }
    // The current worker (null before the first reading): tests wait for it.
    TNotifyThread* ReadingThread() const { return FThread.get(); }
    const std::vector<fmuFNData::TDocumentRec>& Documents() const { return FDocuments; }

    QLabel* lblDocs;
    QTreeWidget* lvDocuments;
    QPushButton* btnUpdateDocuments;
    QLineEdit* edtDocumentNumber;
    QCheckBox* chbShowTag;
    QPushButton* btnReadDocument;
    QPushButton* btnReadLastDocument;
    QPushButton* btnPrintDocument;
    QPushButton* btnPrintLastDocument;
    QPushButton* btnRequestDocumentTLV;
    QPushButton* btnReadDocumentTLV;
    QPushButton* btnSendTLV;
    QPushButton* btnSendTLVOperation;
    QLabel* lblMemo;
    QPlainTextEdit* Memo;
    QPushButton* btnSave;

private:
    void ReadTLVDoc();
    void PrintDocument(int32_t number);
    void SendTLV(bool operation);
    void OnReadEvent(const QString& text);
    void UpdateReadingState(const QString& text);
    void ThreadReadingDocumentsProc(uint32_t first, uint32_t last);
    void JoinReadingThread();
    void FinishReadingDocumentsProc();
    void UpdateDocumentsView();

    std::vector<fmuFNData::TDocumentRec> FDocuments;
    bool FInReadingState = false;
    std::atomic<bool> FStopFlag{false};
    int FFirstDocumentNumber = 1;
    int FLastDocumentNumber = 0;
    std::unique_ptr<TNotifyThread> FThread;
};
