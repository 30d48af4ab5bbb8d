#include "tester/pages/status-print/fmu_test_receipt.h"

#include "driver/busy_retry.h"
#include "driver/untdriver.h"
#include "tester/begun_document.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/status-print/receipt_runs.h"

#include <QPushButton>
#include <QSpinBox>

#include <optional>

using namespace receiptruns;

TfmTestReceipt::TfmTestReceipt(QWidget* parent) : TPage(parent)
{
    using T = TfmTestReceipt;
    PageForm f(this, "fmTestReceipt", "Тестовый чек", Texts::Resource);
    f.form([&] {
        seSaleCount = f.spin("seSaleCount", "Количество продаж:", 3);
        seLineCount = f.spin("seLineCount", "Количество строк:", 5);
    });
    f.buttonRow([&] { btnTestReceipt = f.button("btnTestReceipt", "Тестовый чек", {}, &T::btnTestReceiptClick); });
    f.stretch();
    run_.setStyle({});
}

void TfmTestReceipt::btnTestReceiptClick()
{
    run_.run([this] {
        TDriver& d = Driver();
        const auto step = [this] { run_.step(); };
        PortLock lock(d);
        Check(d.GetECRStatus());
        if (d.ECRMode() == 8)
            CheckPrinting(run_, [&d] { return d.SysAdminCancelCheck(); });
        const int sales = seSaleCount->value();
        const int lines = seLineCount->value();
        // The first sale opens the receipt; one the run does not close is cancelled.
        std::optional<BegunDocument> receipt;
        for (int i = 1; i <= sales; ++i) {
            CheckPrinting(run_, [&d] { return d.WaitForPrinting(); });
            d.setPrice(kelvane::Currency::fromRaw(100)); // 0.01
            d.setQuantity(0.001);
            d.setDepartment(1);
            d.setTax1(0);
            d.setTax2(0);
            d.setTax3(0);
            d.setTax4(0);
            d.setStringForPrinting(QStringLiteral("%1 № %2").arg(R("Продажа"), QString::number(i)));
            Check(busyretry::WaitWhileBusy([&d] { return d.Sale(); }, busyretry::kPrinterBusy, step));
            if (!receipt)
                receipt.emplace(d, &TDriver::SysAdminCancelCheck);
            d.setUseJournalRibbon(false);
            d.setUseReceiptRibbon(true);
            for (int j = 1; j <= lines; ++j) {
                d.setStringForPrinting(QStringLiteral("%1 № %2, %3 %4")
                                           .arg(R("Продажа"), QString::number(i), R("строка"), QString::number(j)));
                CheckPrinting(run_, [&d] { return d.PrintString(); });
            }
        }
        // The closing sends four payment sums and a discount on the whole receipt. Each is set
        // here, so that nothing another page left on the shared driver (a cashless payment above
        // this receipt's total, a discount that page had refused) decides this receipt.
        d.setSumm1(kelvane::Currency{});
        d.setSumm2(kelvane::Currency{});
        d.setSumm3(kelvane::Currency{});
        d.setSumm4(kelvane::Currency{});
        d.setDiscountOnCheck(0);
        d.setStringForPrinting(QString());
        Check(busyretry::WaitWhileBusy([&d] { return d.CloseCheck(); }, busyretry::kPrinterBusy, step));
        if (receipt)
            receipt->done();
    });
}
