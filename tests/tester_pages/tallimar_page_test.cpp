// The fast-payment page against the emulated processing: each operation on the journal and in
// the log memo, the drawn QR code read back to the payment link (also after a resize), the QR code
// printed on the register with the centred amount, the status texts, failures that keep what the
// page held (identifiers, link, picture), and the link kept by the driver, not by the settings.
#define ZX_USE_UTF8
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_barcodes.h"
#include "platform/emulator/area_tallimar.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/payments/fmu_tallimar.h"
#include "tester/pages/payments/qr_view.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

// Identifiers and links the emulated processing hands out, as the tests expect them: the first
// payment gets kFirstServerId and kFirstClientId and is paid through kFirstLink, and
// kFirstServerId also comes back for the first payment by link; kStaticLink is what creating a
// cash-register code yields on a fresh emulator.
const QString kFirstLink = QStringLiteral("https://qr.example.test/AD000000000000000000000000000001");
const QString kFirstServerId = QStringLiteral("BS000000000000000000000000000001");
const QString kFirstClientId = QStringLiteral("CL000000000000000000000000000001");
const QString kStaticLink = QStringLiteral("https://qr.example.test/CR000000000000000000000000000001");

// Both fields stay empty when the picture holds no readable QR code, so a comparison with the
// expected link fails rather than crashes.
struct Decoded {
    QString text;
    QString ecLevel;
};

// The QR code in a picture as ZXing's reader finds it ("" when none).
Decoded decode(const QImage& picture)
{
    // The view built next is declared as one luminance byte per pixel, so any picture format is
    // first turned into 8-bit grey.
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    // Qt pads each scan line to a 32-bit boundary, so the real row stride from bytesPerLine is
    // passed instead of assuming width bytes per row (a 37-pixel picture has 40-byte rows).
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // With only QR codes allowed, another barcode kind in the picture cannot be reported in its
    // place.
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    if (!r.isValid())
        return {};
    return {QString::fromStdString(r.text()), QString::fromStdString(r.ecLevel())};
}

// What the paint area shows on the screen.
Decoded shown(QrView* view) { return decode(view->grab().toImage()); }

class TallimarPageTest : public PageTest {
protected:
    // Opens the page in the tester window and returns it; several tests call this more than once
    // and keep working on the pointer it gives.
    TfmTallimar* page() { return open<TfmTallimar>(); }

    // Scripts the emulated processing so the next status query answers with this status code and
    // final flag instead of moving the payment on by itself.
    static void setNext(std::optional<int> status, std::optional<bool> final)
    {
        device([&](emu::EmulatedDevice& d) {
            auto& st = d.state<emu::TallimarState>();
            st.nextStatus = status;
            st.nextFinal = final;
        });
    }
    // The log line each successful operation ends with, built from the driver's response property
    // as it is at the time of the call, so it must be called after the operation.
    static QString response()
    {
        return QStringLiteral("Processing response: ") + Driver().TallimarProcessingResponse();
    }
};

TEST_F(TallimarPageTest, CreatePayDataFillsTheIdentifiersAndDrawsTheLinkThatReadsBack)
{
    TfmTallimar* p = page();
    // The paint area gets a size before the press so the drawn picture can be grabbed and read
    // back.
    p->pbQr->resize(200, 200);
    EXPECT_EQ(press(p->btnCreatePayData, p->memResult),
              QStringList({"CREATE PAY DATA", "Processing response: {\"paymentId\":\"" + kFirstServerId +
                                                  "\",\"status\":1,\"final\":false}"}));
    EXPECT_EQ(called(), QStringList({"TallimarCreatePayData"}));
    // The amount on a fresh page is 10.50; Currency keeps four decimal places, so 10.50 is raw
    // 105000.
    EXPECT_EQ(written(0, Prop::Summ1), DriverVariant(Currency::fromRaw(105000)));
    // Result code 0 on the panel means the driver call succeeded.
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(p->edtServerPaymentID->text(), kFirstServerId);
    EXPECT_EQ(p->edtClientPaymentID->text(), kFirstClientId);
    // The page hands the link to the driver's BarCode property as well as keeping it as its own QR
    // code.
    EXPECT_EQ(Driver().BarCode(), kFirstLink);
    EXPECT_EQ(p->QRCode(), kFirstLink);

    // One pixel per module with a quiet zone of two: version 4 (33 modules) for this link.
    EXPECT_EQ(p->pbQr->image().size(), QSize(37, 37));
    // Reads the picture as painted on screen, not the stored bitmap, so scaling and placement are
    // checked too.
    const Decoded d = shown(p->pbQr);
    EXPECT_EQ(d.text, kFirstLink);
    // Level L is expected for this link at this version.
    EXPECT_EQ(d.ecLevel, QStringLiteral("L"));

    // The picture is kept: another size repaints it, scaled.
    for (const QSize size : {QSize(90, 300), QSize(400, 120), QSize(61, 61)}) {
        SCOPED_TRACE(size.width());
        // Each size is wider, taller or square, and 61 is not a whole multiple of 37, so
        // stretching and uneven scaling are both covered.
        p->pbQr->resize(size);
        EXPECT_EQ(shown(p->pbQr).text, kFirstLink);
    }

    // A second payment has identifiers of its own.
    p->btnCreatePayData->click();
    // A second payment must not reuse the first one's server identifier or link.
    EXPECT_NE(p->edtServerPaymentID->text(), kFirstServerId);
    EXPECT_NE(p->QRCode(), kFirstLink);
    // The redrawn picture must follow the new link, not keep the old one.
    EXPECT_EQ(shown(p->pbQr).text, p->QRCode());
}

TEST_F(TallimarPageTest, QrGeometryScalesByTheNarrowerSideFromTheTopLeftCorner)
{
    struct Case {
        QSize area, bitmap;
        QRect target;
    };
    // Each case traces the scale as the area's narrower side over the bitmap; 37 into 200 fills
    // 200, 37 into 100 by 300 fills 100, and 30 by 33 into 80 by 50 scales by 50/33, giving 45
    // wide and 50 high.
    const Case cases[] = {
        {{200, 200}, {37, 37}, {0, 0, 200, 200}}, // square: by the height
        {{100, 300}, {37, 37}, {0, 0, 100, 100}}, // narrower than high: by the width
        {{300, 100}, {37, 37}, {0, 0, 100, 100}}, // wider: by the height
        {{50, 80}, {33, 33}, {0, 0, 50, 50}},     {{80, 50}, {30, 33}, {0, 0, 45, 50}}, // 30 * 50/33 = 45.45: truncated
        {{10, 10}, {37, 37}, {0, 0, 10, 10}},                                           // smaller than the bitmap
    };
    for (const Case& c : cases) {
        // Packs both sides into one number, so a 300 by 100 area traces as 300100.
        SCOPED_TRACE(c.area.width() * 1000 + c.area.height());
        EXPECT_EQ(qrTarget(c.area, c.bitmap), c.target);
    }
}

TEST_F(TallimarPageTest, EncoderTakesLatinOneAsItIsOtherTextAsUtf8AndReportsWhatItRefuses)
{
    for (const QString& text :
         {QStringLiteral("https://qr.example.test/ü"), QStringLiteral("https://пример.рф/оплата")}) {
        SCOPED_TRACE(text.toStdString());
        // The bitmap holds one pixel per module, too small for the reader, so it is enlarged ten
        // times before decoding.
        const QImage image = encodeQr(text).scaled(370, 370);
        // The first text fits ISO-8859-1 and the second needs UTF-8; both must read back
        // unchanged, so the encoder picks the encoding from the text.
        EXPECT_EQ(decode(image).text, text);
    }

    TfmTallimar* p = page();
    p->edtCashRegisterCode->setText(kStaticLink);
    p->btnShowLink->click();
    // The picture of a valid link is kept to show that a refused link leaves it untouched.
    const QImage before = p->pbQr->image();

    // Too long for a QR code, in ISO-8859-1 and in UTF-8: a message in Russian, and neither the
    // picture nor the code changes.
    for (const QString& tooLong : {QString(3000, QLatin1Char('a')), QString(1500, QChar(u'я'))}) {
        SCOPED_TRACE(tooLong.left(1).toStdString());
        // Cleared per case so that exactly one message is counted for each refused link.
        dialogs_.clear();
        p->edtCashRegisterCode->setText(tooLong);
        p->btnShowLink->click();
        ASSERT_EQ(dialogs_.messageCount(), 1);
        EXPECT_EQ(dialogs_.shown().last().text.toStdString(), "Не удалось построить QR-код: ссылка слишком длинная");
        // The refused link must not replace the QR code that was already shown.
        EXPECT_EQ(p->QRCode(), kStaticLink);
        EXPECT_EQ(p->pbQr->image(), before);
    }

    // An empty link changes nothing and says nothing.
    p->edtCashRegisterCode->clear();
    p->btnShowLink->click();
    // The count is still 1 from the last refused link, because dialogs_ was not cleared, so the
    // empty link added no message.
    EXPECT_EQ(dialogs_.messageCount(), 1);
    EXPECT_EQ(p->QRCode(), kStaticLink);
    EXPECT_EQ(p->pbQr->image(), before);
    // Neither building nor showing a QR code on the page calls the driver.
    EXPECT_TRUE(called().isEmpty());
}

TEST_F(TallimarPageTest, ByLinkPaysTheStaticLinkWrittenAndDrawnFirst)
{
    TfmTallimar* p = page();
    // Fills the link field with the new static link; the journal is then cleared so only the
    // by-link payment is checked.
    p->btnCreateCashRegisterCode->click();
    EmulatorControl::clearJournal();
    // A comma decimal separator is accepted: "3,00" becomes raw 30000.
    p->edtSum->setText(QStringLiteral("3,00"));
    // The first memo line is the response of the cash-register code created above, so it is
    // skipped.
    EXPECT_EQ(press(p->btnCreatePayDataByLink, p->memResult).mid(1),
              QStringList({"CREATE PAY DATA BY CODE", "Processing response: {\"paymentId\":\"" + kFirstServerId +
                                                          "\",\"status\":1,\"final\":false}"}));
    EXPECT_EQ(called(), QStringList({"TallimarCreatePayDataByCode"}));
    // The link in the field is written to the driver before the payment call.
    EXPECT_EQ(written(0, Prop::TallimarCashRegisterCode), DriverVariant(kStaticLink));
    EXPECT_EQ(written(0, Prop::Summ1), DriverVariant(Currency::fromRaw(30000)));
    EXPECT_EQ(p->edtServerPaymentID->text(), kFirstServerId);
    EXPECT_EQ(p->QRCode(), kStaticLink);
    EXPECT_EQ(shown(p->pbQr).text, kStaticLink);

    // The driver refuses a link without "/": the page drew it and shows the refusal.
    p->edtCashRegisterCode->setText(QStringLiteral("nolink"));
    p->btnCreatePayDataByLink->click();
    EXPECT_EQ(Driver().ResultCode(), emu::codes::kBadParameter);
    EXPECT_EQ(Driver().ResultCodeDescription(), QStringLiteral("Неверная кассовая ссылка"));
    // The page drew the link before the driver refused it, so the refused link is still its QR
    // code.
    EXPECT_EQ(p->QRCode(), QStringLiteral("nolink"));
}

// The identifiers a payment fills in show from their first character, whichever press filled
// them: a field narrower than an identifier shows its start, not its tail.
TEST_F(TallimarPageTest, IdentifiersShowFromTheirFirstCharacter)
{
    TfmTallimar* p = page();
    // The by-link press needs a link in the field, so a static link is created first.
    p->btnCreateCashRegisterCode->click();
    for (QPushButton* button : {p->btnCreatePayData, p->btnCreatePayDataByLink}) {
        SCOPED_TRACE(button->objectName().toStdString());
        button->click();
        ASSERT_EQ(Driver().ResultCode(), 0);
        for (QLineEdit* e : {p->edtServerPaymentID, p->edtClientPaymentID}) {
            SCOPED_TRACE(e->objectName().toStdString());
            // Both identifiers are 32 characters long, wider than the fields can show in full.
            EXPECT_EQ(e->text().size(), 32);
            // Cursor position 0 is what makes a narrow field show the start of the text rather
            // than its tail.
            EXPECT_EQ(e->cursorPosition(), 0);
        }
    }
}

TEST_F(TallimarPageTest, AMistypedAmountCallsNothingAndKeepsTheIdentifiers)
{
    TfmTallimar* p = page();
    // The first payment supplies the identifiers that each mistyped press must leave as they are.
    p->btnCreatePayData->click();
    p->edtCashRegisterCode->setText(kStaticLink);
    for (QPushButton* button : {p->btnCreatePayData, p->btnCreatePayDataByLink, p->btnRefund}) {
        SCOPED_TRACE(button->objectName().toStdString());
        dialogs_.clear();
        EmulatorControl::clearJournal();
        p->memResult->clear();
        // "12a" cannot be read as an amount, so each press stops with a message naming Summ1.
        p->edtSum->setText(QStringLiteral("12a"));
        button->click();
        ASSERT_EQ(dialogs_.messageCount(), 1);
        EXPECT_TRUE(dialogs_.shown().last().text.contains(QStringLiteral("Summ1")))
            << dialogs_.shown().last().text.toStdString();
        EXPECT_TRUE(called().isEmpty());
        // Only one line reaches the log for the press; the memo was cleared just before.
        EXPECT_EQ(lines(p->memResult).size(), 1);
        EXPECT_EQ(p->edtServerPaymentID->text(), kFirstServerId);
        EXPECT_EQ(p->edtClientPaymentID->text(), kFirstClientId);
        // A failed press must not leave buttons disabled.
        EXPECT_TRUE(allEnabled(p));
    }
    // The by-link payment wrote and drew its link before the amount was read.
    EXPECT_EQ(Driver().TallimarCashRegisterCode(), kStaticLink);
    EXPECT_EQ(p->QRCode(), kStaticLink);
}

TEST_F(TallimarPageTest, StatusLinesNameEveryCode)
{
    struct Case {
        int code;
        bool final;
        const char* text;
    };
    // Codes 1 to 9 each have a text; 0, 12 and -1 lie outside that range and get the shared
    // unknown text, whatever the final flag.
    const Case cases[] = {
        {1, false, "новый"},
        {2, false, "создан в процессинге"},
        {3, false, "в процессе выполнения в процессинге"},
        {4, true, "успешно выполнен"},
        {5, true, "ошибка"},
        {6, true, "отменен"},
        {7, true, "частично возвращен"},
        {8, true, "возвращен полностью"},
        {9, false, "в процессе возврата"},
        {0, false, "Неизвестный"},
        {12, true, "Неизвестный"},
        {-1, false, "Неизвестный"},
    };
    TfmTallimar* p = page();
    p->btnCreatePayData->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The page's conversion is checked on its own as well as through the log line built from
        // it.
        EXPECT_EQ(fmuTallimar::StatusCodeToStr(c.code), QString::fromUtf8(c.text));
        setNext(c.code, c.final);
        EmulatorControl::clearJournal();
        const QStringList memo = press(p->btnCheckStatus, p->memResult);
        EXPECT_EQ(called(), QStringList({"TallimarGetPayStatus"}));
        // A status query logs four lines: the header, the code with its text, the final flag as
        // True or False, and the processing response.
        EXPECT_EQ(
            memo.mid(memo.size() - 4),
            QStringList({"STATUS", QStringLiteral("Pay status:%1 [%2]").arg(c.code).arg(QString::fromUtf8(c.text)),
                         c.final ? QStringLiteral("Is status final: True") : QStringLiteral("Is status final: False"),
                         response()}));
    }
}

TEST_F(TallimarPageTest, PaymentMovesOnIsCancelledOnceAndRefundedUpToItsAmount)
{
    TfmTallimar* p = page();
    p->btnCreatePayData->click();
    // Cancelling the payment just created succeeds and sets status 6.
    p->btnCancel->click();
    EXPECT_EQ(lines(p->memResult).mid(2),
              QStringList({"CANCEL", "Pay status:6 [отменен]",
                           "Processing respnose: " + Driver().TallimarProcessingResponse()}));
    // A second cancel of the same payment is refused; the log ends with the header only.
    p->btnCancel->click(); // already final
    EXPECT_EQ(Driver().ResultCode(), emu::codes::kBadParameter);
    EXPECT_EQ(lines(p->memResult).last(), QStringLiteral("CANCEL"));

    // Without a scripted status each query moves a new payment on, up to "успешно выполнен".
    p->btnCreatePayData->click();
    const QString paid = p->edtServerPaymentID->text();
    for (int i = 0; i < 3; ++i)
        p->btnCheckStatus->click();
    // Takes the two lines before the closing response line: the status and the final flag.
    EXPECT_EQ(lines(p->memResult).mid(lines(p->memResult).size() - 3, 2),
              QStringList({"Pay status:4 [успешно выполнен]", "Is status final: True"}));

    struct Step {
        const char* sum;
        const char* result; // the status line on success, the refusal's description otherwise
        bool done;
    };
    // The payment is 10.50; refunding 5.00 leaves 5.50, so 5.51 is too much, 5,50 refunds the rest
    // and closes the payment, and then even 0.01 is refused.
    const Step steps[] = {
        {"0", "Сумма возврата должна быть больше нуля", false},
        {"5.00", "Pay status:7 [частично возвращен]", true},
        {"5.51", "Сумма возврата больше остатка платежа", false},
        {"5,50", "Pay status:8 [возвращен полностью]", true},
        {"0.01", "Платеж не оплачен", false}, // nothing remains
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.sum);
        p->edtSum->setText(QString::fromUtf8(s.sum));
        EmulatorControl::clearJournal();
        const QStringList memo = press(p->btnRefund, p->memResult);
        EXPECT_EQ(called(), QStringList({"TallimarRefund"}));
        // Each refund names the paid payment by the identifier kept from its creation.
        EXPECT_EQ(written(0, Prop::TallimarServerPaymentID), DriverVariant(paid));
        if (s.done) {
            EXPECT_EQ(panel(), panelText(0));
            EXPECT_EQ(memo.mid(memo.size() - 3), QStringList({"REFUND", QString::fromUtf8(s.result), response()}));
        } else {
            // A refused refund shows its description after code -6 on the panel and logs only its
            // header.
            EXPECT_EQ(panel(), QStringLiteral("(-6) ") + QString::fromUtf8(s.result));
            EXPECT_EQ(memo.last(), QStringLiteral("REFUND"));
        }
    }

    // An unknown identifier is refused.
    p->edtServerPaymentID->setText(QStringLiteral("BS-unknown"));
    p->btnRefund->click();
    EXPECT_EQ(Driver().ResultCodeDescription(), QStringLiteral("Платеж не найден"));
}

TEST_F(TallimarPageTest, ProcessingRefusesWhatItCannotDo)
{
    struct Case {
        const char* name;
        std::function<void(TfmTallimar*)> setUp;
        // A pointer to member, so each case names a button before there is a page to take it from.
        QPushButton* TfmTallimar::*button;
        const char* description;
    };
    const Case cases[] = {
        {"status without a payment", [](TfmTallimar*) {}, &TfmTallimar::btnCheckStatus, "Нет текущего платежа"},
        {"cancel without a payment", [](TfmTallimar*) {}, &TfmTallimar::btnCancel, "Нет текущего платежа"},
        {"zero amount", [](TfmTallimar* p) { p->edtSum->setText(QStringLiteral("0")); }, &TfmTallimar::btnCreatePayData,
         "Сумма платежа должна быть больше нуля"},
        {"negative amount", [](TfmTallimar* p) { p->edtSum->setText(QStringLiteral("-1")); },
         &TfmTallimar::btnCreatePayData, "Сумма платежа должна быть больше нуля"},
        {"empty link", [](TfmTallimar*) {}, &TfmTallimar::btnCreatePayDataByLink, "Не задана кассовая ссылка"},
        {"refund of an unpaid payment", [](TfmTallimar* p) { p->btnCreatePayData->click(); }, &TfmTallimar::btnRefund,
         "Платеж не оплачен"},
        {"cancel of a done payment",
         [](TfmTallimar* p) {
             p->btnCreatePayData->click();
             setNext(4, true);
             p->btnCheckStatus->click();
         },
         &TfmTallimar::btnCancel, "Платеж уже завершен"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each case; resetting the emulator afterwards drops any payment left by
        // the previous case.
        TfmTallimar* p = page();
        EmulatorControl::reset();
        p->edtSum->setText(QStringLiteral("10.50")); // the settings bring back the previous case's amount
        c.setUp(p);
        EmulatorControl::clearJournal();
        const QStringList before = lines(p->memResult);
        const QStringList memo = press(p->*c.button, p->memResult);
        // Exactly one driver call is made even when the processing refuses, so the refusal comes
        // from the emulator and not from the page.
        EXPECT_EQ(called().size(), 1);
        EXPECT_EQ(panel(), QStringLiteral("(-6) ") + QString::fromUtf8(c.description));
        // Only the operation's header is logged on a refusal; no response line follows.
        EXPECT_EQ(memo.size(), before.size() + 1); // the header only
        EXPECT_EQ(dialogs_.messageCount(), 0);
    }
}

TEST_F(TallimarPageTest, EachFailedOperationLogsItsHeaderOnlyAndKeepsWhatThePageHeld)
{
    TfmTallimar* p = page();
    // The log header each failing operation still writes; creating a cash-register code writes
    // none.
    const std::map<Method, QStringList> headers = {
        {Method::TallimarCreatePayData, {"CREATE PAY DATA"}},
        {Method::TallimarCreatePayDataByCode, {"CREATE PAY DATA BY CODE"}},
        {Method::TallimarGetPayStatus, {"STATUS"}},
        {Method::TallimarCancel, {"CANCEL"}},
        {Method::TallimarRefund, {"REFUND"}},
        {Method::TallimarCreateCashRegisterCode, {}},
    };
    QImage picture;
    // Each pair ties a button to the driver method whose failure is checked; the before hook sets
    // up a link, a picture and an old log text, and the after hook checks that they survive.
    checkFailures(p,
                  {{&TfmTallimar::btnCreatePayData, Method::TallimarCreatePayData},
                   {&TfmTallimar::btnCreatePayDataByLink, Method::TallimarCreatePayDataByCode},
                   {&TfmTallimar::btnCheckStatus, Method::TallimarGetPayStatus},
                   {&TfmTallimar::btnCancel, Method::TallimarCancel},
                   {&TfmTallimar::btnRefund, Method::TallimarRefund},
                   {&TfmTallimar::btnCreateCashRegisterCode, Method::TallimarCreateCashRegisterCode}},
                  {.before =
                       [&](TfmTallimar* page, const auto&) {
                           page->edtCashRegisterCode->setText(kStaticLink);
                           page->btnShowLink->click();
                           picture = page->pbQr->image();
                           // A known old text so the after hook can check that a failure appends
                           // only the header.
                           page->memResult->setPlainText(QStringLiteral("прежний текст"));
                       },
                   .after =
                       [&](TfmTallimar* page, const auto& line) {
                           EXPECT_EQ(lines(page->memResult), QStringList{"прежний текст"} + headers.at(line.method));
                           EXPECT_EQ(page->QRCode(), kStaticLink);
                           // The picture captured before the failure must be unchanged, not merely
                           // still readable.
                           EXPECT_EQ(page->pbQr->image(), picture);
                           EXPECT_EQ(page->edtCashRegisterCode->text(), kStaticLink);
                       }});
}

TEST_F(TallimarPageTest, NewStaticLinkIsShownDrawnAndKeptByTheDriver)
{
    TfmTallimar* p = page();
    // A successful code creation logs only the processing response, with no header.
    const QStringList memo = press(p->btnCreateCashRegisterCode, p->memResult);
    EXPECT_EQ(memo, QStringList({response()}));
    // SaveParams follows the creation, which is how the driver, not the page, keeps the new link.
    EXPECT_EQ(called(), QStringList({"TallimarCreateCashRegisterCode", "SaveParams"}));
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(p->edtCashRegisterCode->text(), kStaticLink);
    EXPECT_EQ(shown(p->pbQr).text, kStaticLink);
    std::optional<QString> saved;
    // The emulator's record of what the driver saved confirms the link reached the driver's stored
    // parameters.
    device([&](emu::EmulatedDevice& d) { saved = d.state<emu::TallimarState>().savedCashRegisterCode; });
    EXPECT_EQ(saved, kStaticLink);
}

TEST_F(TallimarPageTest, LinkFollowsTheDriverAcrossGroupsAndIsNeverStored)
{
    TfmTallimar* p = page();
    const QString link = QStringLiteral("https://qr.example.test/mine");
    p->edtCashRegisterCode->setText(link);
    // Row 0 is another group; switching to it leaves this page.
    window_->ListBox->setCurrentRow(0); // leaving the page hands the link to the driver
    EXPECT_EQ(Driver().TallimarCashRegisterCode(), link);
    Driver().setTallimarCashRegisterCode(QStringLiteral("https://qr.example.test/driver"));
    // Coming back to the page's own group reloads the field from the driver, so a link changed in
    // the driver shows there.
    window_->ListBox->setCurrentRow(place().group);
    EXPECT_EQ(p->edtCashRegisterCode->text(), QStringLiteral("https://qr.example.test/driver"));

    // The page's settings keep the amount and the identifiers, never the link.
    const QStringList names = settings::ControlParamNames(QStringLiteral("fmTallimar"), p);
    EXPECT_FALSE(names.filter(QStringLiteral("edtSum")).isEmpty()) << names.join(' ').toStdString();
    EXPECT_FALSE(names.filter(QStringLiteral("edtServerPaymentID")).isEmpty());
    EXPECT_FALSE(names.filter(QStringLiteral("edtClientPaymentID")).isEmpty());
    // No name containing CashRegisterCode may appear, so the link is kept only by the driver.
    EXPECT_TRUE(names.filter(QStringLiteral("CashRegisterCode")).isEmpty());
}

// In the whole program at the window's first-run size the log's newest line is in sight after
// every press, without scrolling the page: with more lines than the log shows, and after the
// user scrolled the log back to its first line.
TEST_F(TallimarPageTest, AtTheFirstRunSizeTheLogsNewestLineIsInSight)
{
    // Opens the page inside the whole program window at its first-run size, unlike page(), which
    // only opens it in the tester window.
    auto* p = showInWholeProgram<TfmTallimar>();
    ASSERT_NE(p, nullptr);
    QScrollArea* sheet = sheetOf(p);
    ASSERT_NE(sheet, nullptr);
    QPlainTextEdit* log = p->memResult;

    // Checks that the page sheet is not scrolled and that the newest log line lies inside the
    // log's viewport and, once mapped, inside the sheet's viewport.
    const auto expectNewestInSight = [&](const char* when) {
        SCOPED_TRACE(when);
        // Lets pending layout and scroll events run so the positions read are final.
        QApplication::processEvents();
        EXPECT_EQ(sheet->verticalScrollBar()->value(), 0) << "the page where it was";
        const QTextBlock newest = log->document()->lastBlock();
        EXPECT_EQ(newest.text(), response());
        const QRect inLog = log->cursorRect(QTextCursor(newest));
        EXPECT_TRUE(log->viewport()->rect().contains(inLog))
            << "at " << inLog.y() << " in a log of " << log->viewport()->height();
        const QRect inPage(log->viewport()->mapTo(sheet->viewport(), inLog.topLeft()), inLog.size());
        EXPECT_TRUE(sheet->viewport()->rect().contains(inPage))
            << "at " << inPage.y() << " in a view of " << sheet->viewport()->height();
    };
    for (int i = 0; i < 10; ++i)
        p->btnCreatePayData->click();
    // Each successful payment logs two lines, the header and the response, so ten presses give 20.
    ASSERT_EQ(lines(log).size(), 20);
    expectNewestInSight("more lines than the log shows");
    // Scrolls the log back to its first line to check that the next press brings the newest line
    // into view again.
    log->verticalScrollBar()->setValue(0);
    p->btnCreatePayData->click();
    expectNewestInSight("the log scrolled back before the press");
}

// ---- Printing the QR code ----

class TallimarPrintTest : public TallimarPageTest {
protected:
    // Opens the page with one payment made, so there is a QR code to print; BarCode is set to a
    // marker value so the tests can check that printing puts it back, and the journal and paper
    // are cleared for the print alone.
    TfmTallimar* pagePaid()
    {
        TfmTallimar* p = page();
        p->btnCreatePayData->click();
        Driver().setBarCode(QStringLiteral("прежний"));
        EmulatorControl::clearJournal();
        EmulatorControl::clearPaper();
        return p;
    }
    // Scripts the register's font metrics so the amount line is centred on a chosen line width:
    // printWidth over charWidth characters.
    static void metrics(int printWidth, int charWidth)
    {
        EmulatorControl::script(Method::GetFontMetrics, [=](emu::CallContext& ctx) {
            ctx.setInt(Prop::PrintWidth, printWidth);
            ctx.setInt(Prop::CharWidth, charWidth);
            return 0;
        });
    }
};

TEST_F(TallimarPrintTest, PrintsTheQrCodeABlankTheCentredAmountAndFeeds)
{
    TfmTallimar* p = pagePaid();
    metrics(384, 12);
    p->btnPrintQR->click();
    // The print is the QR code, a one-blank line, the font metrics query, the amount line and a
    // feed, with a wait after each printed part.
    EXPECT_EQ(called(), QStringList({"LoadAndPrint2DBarcode", "WaitForPrinting", "PrintString", "WaitForPrinting",
                                     "GetFontMetrics", "PrintString", "WaitForPrinting", "FeedDocument"}));
    EXPECT_EQ(panel(), panelText(0));
    // Journal indexes follow the call list above: 0 is the barcode, 2 the blank line, 4 the
    // metrics query, 5 the amount line and 7 the feed.
    EXPECT_EQ(written(0, Prop::BarCode), DriverVariant(kFirstLink));
    EXPECT_EQ(written(0, Prop::BarcodeType), DriverVariant(int32_t(3)));
    EXPECT_EQ(written(0, Prop::BarcodeStartBlockNumber), DriverVariant(int32_t(0)));
    EXPECT_EQ(written(2, Prop::StringForPrinting), DriverVariant(QStringLiteral(" ")));
    EXPECT_EQ(written(4, Prop::FontType), DriverVariant(int32_t(1)));
    EXPECT_EQ(written(7, Prop::StringQuantity), DriverVariant(int32_t(14)));
    // The driver's BarCode property is back to the marker after the print, so printing does not
    // keep the link there.
    EXPECT_EQ(Driver().BarCode(), QStringLiteral("прежний"));

    std::vector<emu::BarcodePrint> prints;
    device([&](emu::EmulatedDevice& d) { prints = d.state<emu::BarcodeState>().prints; });
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].type, 3);
    // The register receives the link's bytes as ISO-8859-1.
    EXPECT_EQ(prints[0].data, kFirstLink.toLatin1());
    EXPECT_EQ(prints[0].parameters, (std::array<int32_t, 5>{0, 0, 7, 0, 1}));
    EXPECT_EQ(prints[0].alignment, 0);

    const std::vector<emu::PaperLine> paper = EmulatorControl::paper();
    // One barcode, the blank line, the amount line and 14 feed lines.
    ASSERT_EQ(paper.size(), 3u + 14u);
    EXPECT_EQ(paper[0].kind, emu::PaperLine::Kind::Barcode);
    EXPECT_EQ(paper[1].text, QStringLiteral(" "));
    // 384 / 12 gives a 32-character line; the amount text has 25 characters, so (32 - 25) / 2 = 3
    // blanks, with the half truncated.
    EXPECT_EQ(paper[2].text, QStringLiteral("   Сумма к оплате: 10.50руб."));
    for (size_t i = 3; i < paper.size(); ++i)
        EXPECT_EQ(paper[i].kind, emu::PaperLine::Kind::Feed);
}

TEST_F(TallimarPrintTest, AmountLineIsCentredOnTheFontsWidth)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int blanks;
    };
    // 240 / 12 gives 20 characters, less than the 25 of the text, so no blanks; a refused query or
    // a zero character width both fall back to the same 7 blanks; without scripting, the
    // emulator's own metrics give 11.
    const Case cases[] = {
        {"32 characters", [] { metrics(384, 12); }, 3},
        {"20 characters: narrower than the line", [] { metrics(240, 12); }, 0},
        {"metrics refused", [] { EmulatorControl::forceResult(Method::GetFontMetrics, 115); }, 7},
        {"no character width", [] { metrics(384, 0); }, 7},
        {"the register's font 1", [] {}, 11},
    };
    TfmTallimar* p = pagePaid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script from the previous case is dropped so each case sets its own metrics.
        EmulatorControl::clearScript(Method::GetFontMetrics);
        EmulatorControl::clearJournal();
        c.setUp();
        p->btnPrintQR->click();
        // Index 5 is the amount line in the call list of a full print.
        EXPECT_EQ(written(5, Prop::StringForPrinting),
                  DriverVariant(QString(c.blanks, QLatin1Char(' ')) + QStringLiteral("Сумма к оплате: 10.50руб.")));
        // A text longer than the width comes back unchanged rather than cut.
        EXPECT_EQ(fmuTallimar::GetCenterAlignedString(QStringLiteral("abc"), 2), QStringLiteral("abc"));
    }
}

TEST_F(TallimarPrintTest, AFailureStopsThePrintAndTheBarCodeComesBack)
{
    TfmTallimar* p = pagePaid();
    // The first wait succeeds and the second returns 115, so the print stops after the blank line,
    // before the metrics query and the amount.
    EmulatorControl::forceResults(Method::WaitForPrinting, {0, 115});
    p->btnPrintQR->click();
    EXPECT_EQ(called(), QStringList({"LoadAndPrint2DBarcode", "WaitForPrinting", "PrintString", "WaitForPrinting"}));
    EXPECT_EQ(panel(), panelText(115));
    // The marker is restored on failure too.
    EXPECT_EQ(Driver().BarCode(), QStringLiteral("прежний"));
    EXPECT_TRUE(allEnabled(p));
    // A print failure shows its code on the panel and opens no message.
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(TallimarPrintTest, WithoutAQrCodeNothingHappens)
{
    TfmTallimar* p = page();
    // A known text in the result field shows that a page without a QR code leaves the panel
    // untouched.
    window_->edtResult->setText(QStringLiteral("прежний результат"));
    p->btnPrintQR->click();
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(panel(), QStringLiteral("прежний результат"));
}

} // namespace
