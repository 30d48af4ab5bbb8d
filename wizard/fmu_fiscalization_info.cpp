#include "wizard/fmu_fiscalization_info.h"

#include "common/dialogs.h"
#include "common/errors.h"
#include "common/guard.h"
#include "common/memo_text_file.h"
#include "driver/kelvane.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"
#include "wizard/x5_files.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wizard {

TfmFiscalizationInfo::TfmFiscalizationInfo(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmFiscalizationInfo", {16, 8, 16, 8});
    lbl1 = MakeLabel(this, QString(), "lbl1");
    l->addWidget(lbl1);
    auto* row = new QHBoxLayout;
    Memo = MakeReportMemo(this, true);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    row->addWidget(Memo, 1);
    auto* buttons = new QVBoxLayout;
    auto makeButton = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnPrintReceipt = makeButton("btnPrintReceipt", QStringLiteral("Распечатать чек для регистрации в ЛК ОФД"));
    btnSave = makeButton("btnSave", QStringLiteral("Сохранить..."));
    btnSaveX5 = makeButton("btnSaveX5", QStringLiteral("Сохранить в формате X5..."));
    buttons->addStretch(1);
    row->addLayout(buttons);
    l->addLayout(row, 1);
    lbl2 = MakeLabel(this, QStringLiteral("Необходимо зарегистрировать ККТ в личном кабинете ОФД"), "lbl2");
    lbl3 = MakeLabel(this, QStringLiteral("Для продолжения нажмите \"Далее\""), "lbl3");
    l->addWidget(lbl2);
    l->addWidget(lbl3);

    connectClick(btnPrintReceipt, this, &TfmFiscalizationInfo::btnPrintReceiptClick);
    connectClick(btnSave, this, &TfmFiscalizationInfo::btnSaveClick);
    connectClick(btnSaveX5, this, &TfmFiscalizationInfo::btnSaveX5Click);
}

void TfmFiscalizationInfo::FormShow()
{
    auto& c = Controller();
    TRegParams& p = c.RegParams;
    btnSaveX5->setVisible(c.X5Mode);
    // The report is built anew from what the register reads back: a read that fails leaves no
    // earlier registration's report to be printed or saved as this one.
    Memo->clear();
    DisconnectGuard disconnect;
    auto& d = WizardDriver();
    // The registration report may still be printing: its end is waited for.
    CheckResult(WaitForPrintingDone());
    CheckResult(d.FNGetSerial());
    p.FNSerial = d.SerialNumber();
    CheckResult(d.FNGetFiscalizationResult());
    p.DateTime = QDateTime(d.Date().date(), d.Time().time());
    p.INN = d.INN().trimmed();
    p.RNM = d.KKTRegistrationNumber().trimmed();
    p.TaxSystem = uint8_t(d.TaxType());
    p.WorkMode = uint8_t(d.WorkMode());
    p.ReasonCode = d.RegistrationReasonCode();
    p.DocNumber = d.DocumentNumber();
    p.FiscalSign = d.FiscalSignAsString();
    p.KKTSerial = ReadTableStr(18, 1, 1).trimmed();
    p.Cashier = ReadTableStr(18, 1, 8).trimmed();
    p.User = ReadTableStr(18, 1, 7).trimmed();
    p.Address = ReadTableStr(18, 1, 9).trimmed();
    p.OFDName = ReadTableStr(18, 1, 10).trimmed();
    p.OFDUrl = ReadTableStr(18, 1, 11).trimmed();
    p.OFDINN = ReadTableStr(18, 1, 12).trimmed();
    p.VersionKKT = QStringLiteral("001");
    p.DocType = p.FirstTime ? 1 : 2;

    FSlip.Clear();
    d.setFontType(1);
    CheckResult(d.GetFontMetrics());
    const int charWidth = d.CharWidth();
    // A printer narrower than one character (or one that reports no width) gets the default.
    const int width = charWidth == 0 ? TSlip::kDefaultWidth : d.PrintWidth() / charWidth;
    FSlip.Width = width < 1 ? TSlip::kDefaultWidth : width;
    FSlip.RightAligned = true;
    lbl1->setText(p.FirstTime ? QStringLiteral("Произведена фискализация ККТ со следующими параметрами:")
                              : QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    BuildRegistrationReport(FSlip, p, true);
    Memo->setPlainText(FSlip.Lines.join(QLatin1Char('\n')));
}

void TfmFiscalizationInfo::btnPrintReceiptClick()
{
    // A read-back that failed left no report: nothing goes to the printer, not even the feed.
    if (Memo->toPlainText().isEmpty())
        throw UserError(QStringLiteral("Нет отчета для печати"));
    DisconnectGuard disconnect;
    auto& d = WizardDriver();
    // A line that fails for another reason than a busy printer (no paper, say) stops the print.
    for (const QString& line : MemoLines(Memo)) {
        d.setStringForPrinting(line);
        CheckResult(CallWhileBusy([&d] { return d.PrintString(); }));
    }
    d.setStringQuantity(8);
    CheckResult(d.FeedDocument());
    // On a slow printer the feed goes on well past one wait for printing: the printer is waited
    // out as after every print, so that the cut comes after the feed.
    CheckResult(WaitForPrintingDone());
    d.setCutType(true);
    d.setModelParamNumber(35);
    CheckResult(d.ReadModelParamValue());
    if (kelvane::variantIsTrue(d.ModelParamValue()))
        d.CutCheck();
}

// A read-back that failed left no report, and the registration's data only partly read: no file
// is asked for, none written over.
void TfmFiscalizationInfo::CheckReportRead() const
{
    if (Memo->toPlainText().isEmpty())
        throw UserError(QStringLiteral("Нет отчета для сохранения"));
}

void TfmFiscalizationInfo::btnSaveClick()
{
    CheckReportRead();
    const QString fileName = dialogs::current().saveFileName(this, TextFileRequest());
    // A new text file, in this system's own form.
    if (!fileName.isEmpty())
        memofile::saveTextFile(fileName, MemoLines(Memo), memofile::kNewTextFile);
}

void TfmFiscalizationInfo::btnSaveX5Click()
{
    CheckReportRead();
    const TRegParams& p = Controller().RegParams;
    const QString fileName = dialogs::current().saveFileName(
        this, TextFileRequest(X5ReportFileName(p.DocType, p.KKTSerial, p.DateTime, p.X5FactoryCode)));
    if (!fileName.isEmpty())
        WriteX5RegReport(p, fileName);
}

void TfmFiscalizationInfo::Next() { Controller().NextPageClass = pc::TfmFinalMessage; }

} // namespace wizard
