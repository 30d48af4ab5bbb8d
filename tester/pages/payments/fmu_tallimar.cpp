#include "tester/pages/payments/fmu_tallimar.h"

#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/payments/qr_view.h"
#include "tester/pages/payments/tallimar_client.h"
#include "tester/pages/payments/tallimar_types.h"
#include "tester/pages/status-print/print_runs.h"
#include "tester/settings_persistence.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <functional>

namespace fmuTallimar {

QString StatusCodeToStr(int code) { return SbpStatusToStr(code); }

QString StatusLine(int code) { return QStringLiteral("Pay status:%1 [%2]").arg(code).arg(StatusCodeToStr(code)); }

QString GetCenterAlignedString(const QString& text, int width)
{
    if (width < text.size())
        return text;
    return QString((width - text.size()) / 2, QLatin1Char(' ')) + text;
}

} // namespace fmuTallimar

using namespace fmuTallimar;

namespace {

constexpr int kDefaultPrintWidth = 40;
constexpr int kQrBarcodeType = 3; // QR code among the register's two-dimensional barcodes
constexpr int kFeedLines = 14;

// Puts the driver's BarCode back when the print ends, however it ends.
class BarCodeRestore {
public:
    explicit BarCodeRestore(TDriver& d) : d_(d), saved_(d.BarCode()) {}
    ~BarCodeRestore()
    {
        try {
            d_.setBarCode(saved_);
        } catch (...) {
            // a component failure while unwinding; the first failure is the one reported
        }
    }
    BarCodeRestore(const BarCodeRestore&) = delete;
    BarCodeRestore& operator=(const BarCodeRestore&) = delete;

private:
    TDriver& d_;
    QString saved_;
};

} // namespace

TfmTallimar::TfmTallimar(QWidget* parent) : TPage(parent), FClient(std::make_unique<TTallimarClient>())
{
    using T = TfmTallimar;
    PageForm f(this, "fmTallimar", "Tallimar");
    // The inputs and the buttons beside the picture, the answers below them over the page's width.
    f.row([&] {
        f.column(
            [&] {
                f.form([&] {
                    edtSum = f.edit("edtSum", "Сумма, руб:", QStringLiteral("10.50"));
                    edtServerPaymentID = f.edit("edtServerPaymentID", "ID платежа на сервере:");
                    edtClientPaymentID = f.edit("edtClientPaymentID", "ID платежа Клиента:");
                    edtCashRegisterCode = f.edit("edtCashRegisterCode", "Кассовая ссылка:");
                });
                f.flow([&] {
                    btnCreatePayData = f.button("btnCreatePayData", "Создать оплату", {}, &T::btnCreatePayDataClick);
                    btnCreatePayDataByLink = f.button("btnCreatePayDataByLink", "Создать оплату по ссылке", {},
                                                      &T::btnCreatePayDataByLinkClick);
                    btnCheckStatus = f.button("btnCheckStatus", "Проверить статус", {}, &T::btnCheckStatusClick);
                    btnCancel = f.button("btnCancel", "Отмена операции", {}, &T::btnCancelClick);
                    btnRefund = f.button("btnRefund", "Возврат", {}, &T::btnRefundClick);
                    btnCreateCashRegisterCode = f.button("btnCreateCashRegisterCode", "Создать кассовую ссылку", {},
                                                         &T::btnCreateCashRegisterCodeClick);
                    btnShowLink = f.button("btnShowLink", "Показать кассовую ссылку", {}, &T::btnShowLinkClick);
                    btnPrintQR = f.button("btnPrintQR", "Распечатать QR на ККТ", {}, &T::btnPrintQRClick);
                });
            },
            3);
        pbQr = f.widget<QrView>("pbQr", 2);
    });
    memResult = f.listing("memResult", ScrollBars::Vertical);
    // The log takes the height the inputs and buttons leave, from a few lines up (a press writes
    // a few lines), and asks for no more: at the window's first-run size the page fits its view
    // and the newest line is in sight without scrolling the page.
    fitMemoSize(memResult, 4);
    memResult->setSizePolicy(memResult->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    // The picture area stretches: the edits keep room for most of an identifier.
    const int idWidth = edtServerPaymentID->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('0')));
    for (QLineEdit* e : {edtSum, edtServerPaymentID, edtClientPaymentID, edtCashRegisterCode})
        e->setMinimumWidth(idWidth);
    // The link lives in the driver, never in the program's settings.
    settings::setNoPersist(edtCashRegisterCode);
}

TfmTallimar::~TfmTallimar() = default;

void TfmTallimar::UpdatePage() { edtCashRegisterCode->setText(Driver().TallimarCashRegisterCode()); }

void TfmTallimar::UpdateObject() { Driver().setTallimarCashRegisterCode(edtCashRegisterCode->text()); }

void TfmTallimar::DrawQr(const QString& text)
{
    if (text.isEmpty())
        return;
    pbQr->setImage(encodeQr(text));
    FQRCode = text;
}

void TfmTallimar::Log(const QString& line)
{
    memResult->appendPlainText(line);
    // The newest line in sight, also when the log was scrolled back.
    memResult->verticalScrollBar()->setValue(memResult->verticalScrollBar()->maximum());
}

kelvane::Currency TfmTallimar::amount() const { return GetSumm(edtSum->text(), QStringLiteral("Summ1")); }

void TfmTallimar::clearPaymentIDs()
{
    edtServerPaymentID->clear();
    edtClientPaymentID->clear();
}

void TfmTallimar::readPaymentIDs()
{
    TDriver& d = Driver();
    edtServerPaymentID->setText(d.TallimarServerPaymentID());
    edtClientPaymentID->setText(d.TallimarClientPaymentID());
    // An identifier longer than its field shows from its first character.
    for (QLineEdit* e : {edtServerPaymentID, edtClientPaymentID})
        e->setCursorPosition(0);
}

void TfmTallimar::logStatus() { Log(StatusLine(Driver().TallimarPayStatus())); }

void TfmTallimar::logResponse()
{
    Log(QStringLiteral("Processing response: ") + Driver().TallimarProcessingResponse());
}

void TfmTallimar::btnCreatePayDataClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    Log(QStringLiteral("CREATE PAY DATA"));
    const kelvane::Currency summ = amount();
    clearPaymentIDs();
    d.setSumm1(summ);
    Check(d.TallimarCreatePayData());
    readPaymentIDs();
    DrawQr(d.BarCode());
    logResponse();
}

void TfmTallimar::btnCreatePayDataByLinkClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    Log(QStringLiteral("CREATE PAY DATA BY CODE"));
    d.setTallimarCashRegisterCode(edtCashRegisterCode->text());
    DrawQr(edtCashRegisterCode->text());
    const kelvane::Currency summ = amount();
    clearPaymentIDs();
    d.setSumm1(summ);
    Check(d.TallimarCreatePayDataByCode());
    readPaymentIDs();
    logResponse();
}

void TfmTallimar::btnCheckStatusClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    Log(QStringLiteral("STATUS"));
    Check(d.TallimarGetPayStatus());
    logStatus();
    Log(QStringLiteral("Is status final: ") +
        (d.TallimarIsStatusFinal() ? QStringLiteral("True") : QStringLiteral("False")));
    logResponse();
}

void TfmTallimar::btnCancelClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    Log(QStringLiteral("CANCEL"));
    Check(d.TallimarCancel());
    logStatus();
    Log(QStringLiteral("Processing respnose: ") + d.TallimarProcessingResponse());
}

void TfmTallimar::btnRefundClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    Log(QStringLiteral("REFUND"));
    d.setTallimarServerPaymentID(edtServerPaymentID->text());
    d.setSumm1(amount());
    Check(d.TallimarRefund());
    logStatus();
    logResponse();
}

void TfmTallimar::btnCreateCashRegisterCodeClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // The field changes only with a new link: a failure keeps the one the driver has.
    Check(d.TallimarCreateCashRegisterCode());
    const QString link = d.TallimarCashRegisterCode();
    edtCashRegisterCode->setText(link);
    DrawQr(link);
    d.SaveParams(); // the driver keeps the new link in its own settings
    logResponse();
}

void TfmTallimar::btnShowLinkClick() { DrawQr(edtCashRegisterCode->text()); }

int TfmTallimar::GetPrintWidth()
{
    TDriver& d = Driver();
    d.setFontType(1);
    if (d.GetFontMetrics() != 0)
        return kDefaultPrintWidth;
    const int charWidth = d.CharWidth();
    return charWidth == 0 ? kDefaultPrintWidth : d.PrintWidth() / charWidth;
}

void TfmTallimar::btnPrintQRClick()
{
    if (FQRCode.isEmpty())
        return;
    OperationScope scope(this);
    TDriver& d = Driver();
    const BarCodeRestore restore(d);
    d.setBarCode(FQRCode);
    d.setBarcodeType(kQrBarcodeType);
    d.setBarcodeStartBlockNumber(0);
    d.setBarcodeParameter1(0); // version: automatic
    d.setBarcodeParameter2(0); // mask: automatic
    d.setBarcodeParameter3(7); // dot size
    d.setBarcodeParameter4(0);
    d.setBarcodeParameter5(1); // error correction level
    d.setBarcodeAlignment(0);  // centred
    // Each print waits out a printer still at an earlier one; a printer that stays busy ends the
    // print on its refusal.
    const auto printing = [](const std::function<int32_t()>& call) { printRuns::CheckWhenFree(call); };
    printing([&d] { return d.LoadAndPrint2DBarcode(); });
    printing([&d] { return d.WaitForPrinting(); });

    d.setStringForPrinting(QStringLiteral(" "));
    printing([&d] { return d.PrintString(); });
    printing([&d] { return d.WaitForPrinting(); });

    const QString line = QStringLiteral("Сумма к оплате: ") + edtSum->text() + QStringLiteral("руб.");
    d.setStringForPrinting(GetCenterAlignedString(line, GetPrintWidth()));
    printing([&d] { return d.PrintString(); });
    printing([&d] { return d.WaitForPrinting(); });

    d.setStringQuantity(kFeedLines);
    printing([&d] { return d.FeedDocument(); });
}
