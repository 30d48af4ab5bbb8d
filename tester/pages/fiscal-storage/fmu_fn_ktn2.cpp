/*
 * Builds the "КТ 2" page for marking codes. It sends a code for recognition and checks it with the
 * fiscal storage, optionally with a quantity passed as TLV. It then accepts or declines the code,
 * clears saved check results, queries the marking work status and the notification exchange, and
 * reads and confirms notifications. Most buttons open an OperationScope, clear memResult, call one
 * driver method and append lines decoded by the fmuFNKTN2 helpers. Code text always passes through
 * CodeText and SendCodeText. UpdateForm and chkOSUSignClick keep the quantity, fraction and OSU
 * boxes consistent with the planned status.
 */
#include "tester/pages/fiscal-storage/fmu_fn_ktn2.h"

#include "common/bin_utils.h"
#include "common/code_pages.h"
#include "common/guard.h"
#include "common/util.h"
#include "driver/untdriver.h"
#include "tester/base_form.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/fiscal-storage/barcode_memo.h"
#include "tester/pages/fiscal-storage/fmu_fn_ofd.h"
#include "tester/pages/fiscal-storage/fmu_fn_operation.h"
#include "tester/pages/fiscal-storage/fn_notification_archive.h"
#include "tester/pages/fiscal-storage/gs1_parser.h"
#include "tester/pages/fiscal-storage/notification_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fmuFNKTN2 {

namespace {

// Shared fallback for codes the switches below do not list.
const QString kUnknown = QStringLiteral("неизвестное значение");

// Each decoded bit line is indented by two spaces and wrapped in double quotes, e.g. words "abc"
// give `  "abc"`.
QString quoted(const char* words) { return QStringLiteral("  \"") + QString::fromUtf8(words) + QLatin1Char('"'); }

} // namespace

// Codes 0 to 4 are known; any other value, including -1, gives kUnknown.
QString CheckItemLocalErrorToStr(int32_t value)
{
    switch (value) {
    case 0: return QStringLiteral("КМ проверен в ФН");
    case 1: return QStringLiteral("КМ данного типа не подлежит проверке в ФН");
    case 2: return QStringLiteral("ФН не содержит ключ проверки кода проверки этого КМ");
    case 3: return QStringLiteral("Проверка невозможна, так как отсутствуют теги 91 и / или 92 или их формат неверный");
    case 4: return QStringLiteral("Внутренняя ошибка в ФН при проверке этого КМ");
    default: return kUnknown;
    }
}

QString MarkingTypeToStr2(int32_t value)
{
    switch (value) {
    case 0: return QStringLiteral("Тип КМ не идентифицирован");
    case 1: return QStringLiteral("Короткий КМ");
    case 2: return QStringLiteral("КМ со значением кода проверки длиной 88 символов, подлежащим проверке в ФН");
    case 3: return QStringLiteral("КМ со значением кода проверки длиной 44 символа, не подлежащим проверке в ФН");
    case 4: return QStringLiteral("КМ со значением кода проверки длиной 44 символа, подлежащим проверке в ФН");
    case 5: return QStringLiteral("КМ со значением кода проверки длиной 4 символа, не подлежащим проверке в ФН");
    case 255: return QStringLiteral("КМ не подлежит проверке");
    default: return kUnknown;
    }
}

// Unlike its neighbours this gives an empty string for unlisted codes, so the caller's line ends
// in ", " followed by nothing.
QString KMServerErrorCodeToStr(int32_t value)
{
    switch (value) {
    case 0: return QStringLiteral("Ошибок нет");
    case 255: return QStringLiteral("Сервер не ответил в течение таймаута или онлайн-проверка не выполнялась");
    default: return {};
    }
}

// Only the listed codes have text; 6, 0 and anything above 7 give kUnknown.
QString ReasonErrorToStr(int32_t value)
{
    switch (value) {
    case 1: return QStringLiteral("Неверный фискальный признак");
    case 2: return QStringLiteral("Неверный формат ответа");
    case 3: return QStringLiteral("Неверный номер запроса в ответе");
    case 4: return QStringLiteral("Неверный номер ФН");
    case 5: return QStringLiteral("Неверный CRC блока данных");
    case 7: return QStringLiteral("Неверная длина ответа");
    default: return kUnknown;
    }
}

// Only reached from MarkingTypeToStr for Data Matrix; unlisted values give an empty suffix.
QString MarkingTypeexToStr(int32_t value)
{
    switch (value) {
    case 0: return QStringLiteral("КМ-88");
    case 1: return QStringLiteral("Симметричный");
    case 2: return QStringLiteral("Табачный");
    case 3: return QStringLiteral("КМ-44");
    case 255: return QStringLiteral("GS-1 без маркировки");
    default: return {};
    }
}

// typeEx matters only for Data Matrix, e.g. type kCodeTypeDataMatrix with typeEx 3 gives "Код GS1
// Data Matrix: КМ-44"; for any other type it is ignored.
QString MarkingTypeToStr(int32_t type, int32_t typeEx)
{
    switch (type) {
    case 0: return QStringLiteral("Нераспознанный код");
    case kCodeTypeEan8: return QStringLiteral("Код EAN-8, UPC-E");
    case kCodeTypeEan13: return QStringLiteral("Код EAN-13, UPC-A");
    case kCodeTypeItf14: return QStringLiteral("Код ITF-14");
    case kCodeTypeDataMatrix: return QStringLiteral("Код GS1 Data Matrix: ") + MarkingTypeexToStr(typeEx);
    case kCodeTypeFur: return QStringLiteral("Код мехового изделия");
    case 50452: return QStringLiteral("Код EGAIS 2.0 PDF14");
    case 50462: return QStringLiteral("Код EGAIS 3.0 Data Matrix");
    case 20232: return QStringLiteral("ОСУ EAN-8");
    case 20237: return QStringLiteral("ОСУ EAN-13");
    case 20238: return QStringLiteral("ОСУ GTIN ITF14");
    default: return QStringLiteral("Неизвестный тип");
    }
}

QString MCCheckStatusToStr(int32_t value)
{
    switch (value) {
    case 0: return QStringLiteral("работа с КМ временно заблокирована");
    case 1: return QStringLiteral("нет КМ на проверке");
    case 2: return QStringLiteral("передан КМ в команде B1h");
    case 3: return QStringLiteral("сформирован запрос о статусе КМ в команде B5h");
    case 4: return QStringLiteral("получен ответ на запрос о статусе КМ в команде B6h");
    default: return kUnknown;
    }
}

QString MCNotificationStatusToStr(int32_t value)
{
    switch (value) {
    case 0: return QStringLiteral("уведомление о реализации не формируется");
    case 1: return QStringLiteral("начато формирование уведомления о реализации");
    default: return kUnknown;
    }
}

QString MCStorageSizeToStr(int32_t value)
{
    switch (value) {
    case 0: return QStringLiteral("менее чем 50%");
    case 1: return QStringLiteral("от 50 до 80%");
    case 2: return QStringLiteral("от 80 до 90%");
    case 3: return QStringLiteral("более чем 90%");
    default: return kUnknown;
    }
}

// Bit 0 chooses between the checked and cannot-be-checked line. Bit 1 adds the positive line;
// otherwise the negative line follows only when bit 0 is set. E.g. 3 gives checked plus positive,
// 1 gives checked plus negative, and 0 gives a single line.
QStringList CheckItemLocalResultToStr(int32_t value)
{
    const bool checked = BinUtils::TestBit(value, 0);
    const bool positive = BinUtils::TestBit(value, 1);
    QStringList lines;
    lines << (checked ? quoted("код маркировки проверен фискальным накопителем с использованием ключа проверки КП")
                      : quoted("код маркировки не может быть проверен фискальным накопителем с использованием ключа "
                               "проверки КП"));
    if (positive)
        lines << quoted("результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП "
                        "положительный");
    else if (checked)
        lines << quoted("результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП "
                        "отрицательный");
    return lines;
}

// Always five lines, one per bit 0 to 4, each taking the first phrase when the bit is set and the
// second when clear. E.g. 5 (bits 0 and 2) gives checked, negative, status check done, status
// incorrect, data-transfer mode.
QStringList KMServerCheckingStatusToStr(int32_t value)
{
    static const char* const words[5][2] = {
        {"код маркировки проверен", "код маркировки не был проверен ФН и (или) ОИСМ"},
        {"результат проверки КП КМ положительный",
         "результат проверки КП КМ отрицательный или код маркировки не был проверен"},
        {"проверка статуса ОИСМ выполнена", "сведения о статусе товара от ОИСМ не получены"},
        {"от ОИСМ получены сведения, что планируемый статус товара корректен",
         "от ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе товара от ОИСМ "
         "не получены"},
        {"результат проверки КП КМ сформирован ККТ, работающей в автономном режиме",
         "результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных"}};
    QStringList lines;
    for (int bit = 0; bit < 5; ++bit)
        lines << quoted(words[bit][BinUtils::TestBit(value, bit) ? 0 : 1]);
    return lines;
}

// Line breaks are removed as on the "КТ" page. In ASCII mode each "<0x1D>" (any letter case)
// becomes the single group-separator character 0x1D, while hex mode keeps the text as typed.
QString CodeText(const QString& memoText, bool hex)
{
    QString text = memoText;
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\n'));
    if (!hex)
        text.replace(QStringLiteral("<0x1D>"), QString(QChar(0x1D)), Qt::CaseInsensitive);
    return text;
}

} // namespace fmuFNKTN2

using namespace fmuFNKTN2;

namespace {

// A sample marking code: product code, serial, key and a check code of 88 characters.
const char* const kSampleCode = "010460000000001721Qv7sKp2M<0x1D>91EE07<0x1D>\n"
                                "92zzgCjeH9N0X+G8rFz7j8NMbqWXpaBAcMn3SCDDUkBolae/0l7/"
                                "s56eg3xw3+jvDAE2mY76jodCQKQayVQ+FP+RDl";

// Decimal text for the result lines.
QString number(int32_t value) { return QString::number(value); }

} // namespace

TfmFNKTN2::TfmFNKTN2(QWidget* parent) : TPage(parent)
{
    using T = TfmFNKTN2;
    PageForm f(this, "fmFNKTN2", "КТ 2");
    // The buttons first, wrapping at the tab's width.
    f.flow([&] {
        btnFNSendItemBarcode = f.button("btnFNSendItemBarcode", "Передать и распознать КТ",
                                        QStringLiteral("FNSendItemBarcode"), &T::btnFNSendItemBarcodeClick);
        btnFNCheckItemBarcode = f.button("btnFNCheckItemBarcode", "Проверить код маркировки",
                                         QStringLiteral("FNCheckItemBarcode"), &T::btnFNCheckItemBarcodeClick);
        btnFNAcceptMakringCode = f.button("btnFNAcceptMakringCode", "Принять КМ", QStringLiteral("FNAcceptMakringCode"),
                                          &T::btnFNAcceptMakringCodeClick);
        btnFNDeclineMarkingCode = f.button("btnFNDeclineMarkingCode", "Отвергнуть КМ",
                                           QStringLiteral("FNDeclineMarkingCode"), &T::btnFNDeclineMarkingCodeClick);
        btnFNMarkingClearBuffer = f.button("btnFNMarkingClearBuffer", "Очистить рез-ты проверок КМ",
                                           QStringLiteral("FNMarkingClearBuffer"), &T::btnFNMarkingClearBufferClick);
        btnFNGetMarkingCodeWorkStatus =
            f.button("btnFNGetMarkingCodeWorkStatus", "Запрос статуса по работе с КМ",
                     QStringLiteral("FNGetMarkingCodeWorkStatus"), &T::btnFNGetMarkingCodeWorkStatusClick);
        btnFNGetKMServerExchangeStatus =
            f.button("btnFNGetKMServerExchangeStatus", "Получить сост. передачи увед.",
                     QStringLiteral("FNGetKMServerExchangeStatus"), &T::btnFNGetKMServerExchangeStatusClick);
        btnFNBeginReadNotifications =
            f.button("btnFNBeginReadNotifications", "Начать чтение уведомлений",
                     QStringLiteral("FNBeginReadNotifications"), &T::btnFNBeginReadNotificationsClick);
        btnFNReadNotificationBlock =
            f.button("btnFNReadNotificationBlock", "Прочитать блок уведомления",
                     QStringLiteral("FNReadNotificationBlock"), &T::btnFNReadNotificationBlockClick);
        btnFNConfirmNotificationRead =
            f.button("btnFNConfirmNotificationRead", "Подтвердить выгрузку",
                     QStringLiteral("FNConfirmNotificationRead"), &T::btnFNConfirmNotificationReadClick);
        btnReadNotification =
            f.button("btnReadNotification", "Прочитать уведомление", {}, &T::btnReadNotificationClick);
    });
    f.label("lblBarcode", "Данные штрихкода. Символ 0x1D следует записать как <0x1D>. При вставке в поле ввода "
                          "заменяется автоматически")
        ->setWordWrap(true);
    // The memo is filled with a sample code, so a check can be tried without typing one.
    memBarcode = f.widget<TBarcodeMemo>("memBarcode");
    memBarcode->setPlainText(QString::fromUtf8(kSampleCode));
    // Limited to five lines of the memo's font, so the result listing below keeps most of the
    // page.
    memBarcode->setMaximumHeight(memBarcode->fontMetrics().lineSpacing() * 5);
    f.row([&] {
        rbASCII = f.radio("rbASCII", "Интерпретировать как ASCII");
        rbHEX = f.radio("rbHEX", "Интерпретировать как HEX");
        f.stretch();
    });
    rbASCII->setChecked(true);
    // The two marks under the inputs, so that the page keeps to the tab's width.
    f.column([&] {
        f.form([&] {
            // The list index 0..5 stands for statuses 1..6; the check button adds 1 before passing
            // it to the driver.
            cbItemStatus = f.combo("cbItemStatus", "Планируемый статус:",
                                   {"1. Штучный товар, реализован", "2. Мерный товар, в стадии реализации",
                                    "3. Штучный товар, возвращен", "4. Часть товара, возвращена",
                                    "5. Штучный товар, в стадии реализации", "6. Мерный товар, реализован"},
                                   0);
            // Starts empty and is filled from fmuFNOperation::MeasureUnits further down.
            cbMeasureUnit = f.combo("cbMeasureUnit", "Мера количества:", QStringList{}, -1);
            edtQuantity = f.edit("edtQuantity", "Количество:", QStringLiteral("1"), {.maxLength = 25});
            // On a line of its own: beside the quantity it widened the page.
            f.newRow();
            chkDivisionalQuantity = f.check("chkDivisionalQuantity", "Дробное кол-во (ФФД 1.2):");
            edtNumerator = f.edit("edtNumerator", "Числитель:", QStringLiteral("1"), {.maxLength = 25});
            edtDenominator = f.edit("edtDenominator", "Знаменатель:", QStringLiteral("1"), {.maxLength = 25});
        });
        f.column([&] {
            chkOSUSign = f.check("chkOSUSign", "Признак ОСУ");
            chkSeparateKT = f.check("chkSeparateKT", "Выделять КТ из КМ");
            f.stretch();
        });
    });
    f.row([&] {
        f.form([&] {
            edtNotificationNumber = f.edit("edtNotificationNumber", "№", QStringLiteral("1"), {.maxLength = 25});
        });
        f.form([&] { edtCheckSum = f.edit("edtCheckSum", "CRC", QStringLiteral("1"), {.maxLength = 25}); });
        f.stretch();
    });
    f.note("lblNotificationNote", "Выгрузка уведомлений на закладке \"Архив ФН\"");
    memResult = f.listing("memResult", ScrollBars::Both);

    FillCodeList(cbMeasureUnit, fmuFNOperation::MeasureUnits());
    f.onChange(cbItemStatus, &T::UpdateForm);
    f.onChange(chkDivisionalQuantity, &T::UpdateForm);
    f.onChange(chkOSUSign, &T::chkOSUSignClick);
    // Run once so the enabled states match status index 0 before the page is shown.
    UpdateForm();
}

void TfmFNKTN2::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    runGuarded([this] { UpdateForm(); });
}

// Index s is the status minus one. s 1 and 3 (statuses 2 and 4) enable the measure unit and, when
// no fraction is chosen, the quantity. s 4 forces the fraction on and locks it. The numerator and
// denominator are open for s 1, 3, 4 and 5 with the fraction checked; e.g. s 4 enables both while
// the quantity stays disabled.
void TfmFNKTN2::UpdateForm()
{
    const int s = cbItemStatus->currentIndex();
    const bool measured = s == 1 || s == 3;
    cbMeasureUnit->setEnabled(measured);
    edtQuantity->setEnabled(measured && !chkDivisionalQuantity->isChecked());
    // Set before `parts` is computed, so status 5 always opens the numerator and denominator.
    if (s == 4)
        chkDivisionalQuantity->setChecked(true);
    chkDivisionalQuantity->setEnabled(s != 4);
    const bool parts = (s == 1 || s == 3 || s == 4 || s == 5) && chkDivisionalQuantity->isChecked();
    edtNumerator->setEnabled(parts);
    edtDenominator->setEnabled(parts);
    // Chained so the OSU-dependent box is refreshed on every form update too.
    chkOSUSignClick();
}

// Separating the product code only applies with the OSU sign; clearing OSU also unchecks it, so
// the recognition button never cuts a GTIN without OSU.
void TfmFNKTN2::chkOSUSignClick()
{
    const bool osu = chkOSUSign->isChecked();
    chkSeparateKT->setEnabled(osu);
    if (!osu)
        chkSeparateKT->setChecked(false);
}

void TfmFNKTN2::Add(const QString& line) { memoAdd(memResult, line); }

// With throughAnsi the text is round-tripped through cp1251, so only what survives that encoding
// is sent. The check button uses this and the recognition button does not.
void TfmFNKTN2::SendCodeText(TDriver& d, bool throughAnsi)
{
    QString text = CodeText(memBarcode->toPlainText(), rbHEX->isChecked());
    if (throughAnsi)
        text = cp1251::toUnicode(cp1251::fromUnicode(text));
    if (rbHEX->isChecked())
        d.setBarcodeHex(text);
    else
        d.setBarCode(text);
}

// A local result of -1 prints nothing, and a server code of -1 stops after the local lines. Server
// code 0 prints the status bits and the server's TLV, code 32 prints the error reason, and any
// other code prints only its own line. recognition only changes the caption's padding.
void TfmFNKTN2::AddCheckLines(TDriver& d, bool recognition)
{
    const int32_t local = d.CheckItemLocalResult();
    if (local == -1)
        return;
    Add(QStringLiteral("Статус локальной проверки    : ") + number(local));
    for (const QString& line : CheckItemLocalResultToStr(local))
        Add(line);
    const int32_t localError = d.CheckItemLocalError();
    Add(QStringLiteral("Результат локальной проверки : ") + number(localError) + QStringLiteral(", ") +
        CheckItemLocalErrorToStr(localError));
    const int32_t type2 = d.MarkingType2();
    Add(QStringLiteral("Распознанный тип КМ          : ") + number(type2) + QStringLiteral(", ") +
        MarkingTypeToStr2(type2));
    const int32_t server = d.KMServerErrorCode();
    if (server == -1)
        return;
    Add(QStringLiteral("Код ответа ФН на команду онлайн-проверки: ") + number(server) + QStringLiteral(", ") +
        KMServerErrorCodeToStr(server));
    const int32_t status = d.KMServerCheckingStatus();
    if (server == 0) {
        Add(QStringLiteral("Результат проверки КМ        : ") + number(status));
        for (const QString& line : KMServerCheckingStatusToStr(status))
            Add(line);
        Add(QStringLiteral("Реквизиты ответа сервера     : ") + d.TLVDataHex());
    } else if (server == 32) {
        const QString caption = recognition ? QStringLiteral("Причина ошибки               : ")
                                            : QStringLiteral("Причина ошибки             : ");
        Add(caption + number(status) + QStringLiteral(", ") + ReasonErrorToStr(status));
    }
}

void TfmFNKTN2::btnFNSendItemBarcodeClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    d.setMCOSUSign(chkOSUSign->isChecked());
    SendCodeText(d, false);
    if (chkOSUSign->isChecked() && chkSeparateKT->isChecked()) {
        // A code the parser cannot cut keeps what was sent.
        try {
            // GetGTIN works on the code just handed to the driver; a non-empty GTIN replaces it,
            // so only the product code is recognised.
            const QString gtin = GetGTIN(d.BarCode());
            if (!gtin.isEmpty())
                d.setBarCode(gtin);
        } catch (const std::exception&) {
        }
    }
    // A nonzero result leaves the memo empty, with no recognised type or check lines.
    if (d.FNSendItemBarcode() != 0)
        return;
    Add(QStringLiteral("Распознанный тип КТ: ") + MarkingTypeToStr(d.MarkingType(), d.MarkingTypeEx()));
    AddCheckLines(d, true);
}

// Builds one hex string of TLVs in order: the measure unit as tag 2108 (a byte), then the quantity
// as tag 1023, then, for a fraction, composite 1291 holding numerator 1293 and denominator 1294.
// Each piece is encoded by GetTagAsTLV and appended.
QString TfmFNKTN2::QuantityTLV(TDriver& d, double quantity)
{
    QString tlv;
    const auto tagTLV = [&d, &tlv] {
        Check(d.GetTagAsTLV());
        tlv += d.TLVDataHex();
    };
    const bool divisional = chkDivisionalQuantity->isChecked();
    d.setTagNumber(2108);
    d.setTagType(kTagTypeByte);
    d.setTagValueInt(ItemCode(cbMeasureUnit));
    tagTLV();
    d.setTagNumber(1023);
    d.setTagType(kTagTypeFVLN);
    // With a fraction the quantity tag is fixed at 1 and the fraction itself travels in tag 1291.
    d.setTagValueFVLND(divisional ? 1.0 : quantity);
    tagTLV();
    if (divisional) {
        // Each step is checked: a failed member would leave the composite short.
        d.setTagNumber(1291);
        d.setTagType(kTagTypeSTLV);
        // The composite is opened, its two members are added, and GetTagAsTLV on 1291 then encodes
        // the whole composite.
        Check(d.FNBeginSTLVTag());
        d.setTagNumber(1293);
        d.setTagType(kTagTypeVLN);
        d.setTagValueVLN(edtNumerator->text());
        Check(d.FNAddTag());
        d.setTagNumber(1294);
        d.setTagType(kTagTypeVLN);
        d.setTagValueVLN(edtDenominator->text());
        Check(d.FNAddTag());
        d.setTagNumber(1291);
        d.setTagType(kTagTypeSTLV);
        tagTLV();
    }
    return tlv;
}

void TfmFNKTN2::btnFNCheckItemBarcodeClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    d.setItemStatus(cbItemStatus->currentIndex() + 1);
    // Cleared first, so a status without a quantity never carries the TLV of an earlier check.
    d.setTLVDataHex(QString());
    const int32_t status = d.ItemStatus();
    // Statuses 2 and 4 are the measured ones, matching UpdateForm's s 1 and 3, and only they get
    // the quantity TLV.
    const bool quantityTLV = status == 2 || status == 4;
    // The quantity typed is read before anything is sent, so that a mistyped one sends nothing.
    const double quantity = quantityTLV && !chkDivisionalQuantity->isChecked() ? StrToFloat(edtQuantity) : 1.0;
    if (quantityTLV)
        d.setTLVDataHex(QuantityTLV(d, quantity));
    d.setMCCheckWithOSU(chkOSUSign->isChecked());
    // The check path passes the code through cp1251 before sending, unlike recognition.
    SendCodeText(d, true);
    Check(d.FNCheckItemBarcode());
    AddCheckLines(d, false);
}

// After accepting or declining, prints the saved check-status bits with the same five-line
// decoding as the check.
void TfmFNKTN2::AddDecision(TDriver& d)
{
    const int32_t status = d.KMServerCheckingStatus();
    Add(QStringLiteral("Сохраненный результат проверки КМ: ") + number(status));
    for (const QString& line : KMServerCheckingStatusToStr(status))
        Add(line);
}

void TfmFNKTN2::btnFNAcceptMakringCodeClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    Check(d.FNAcceptMakringCode());
    AddDecision(d);
}

void TfmFNKTN2::btnFNDeclineMarkingCodeClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    Check(d.FNDeclineMarkingCode());
    AddDecision(d);
}

void TfmFNKTN2::btnFNMarkingClearBufferClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    Check(Driver().FNMarkingClearBuffer());
}

void TfmFNKTN2::btnFNGetMarkingCodeWorkStatusClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    Check(d.FNGetMarkingCodeWorkStatus());
    Add(QStringLiteral("Состояние проверки КМ               : ") + number(d.MCCheckStatus()) + QStringLiteral(", ") +
        MCCheckStatusToStr(d.MCCheckStatus()));
    Add(QStringLiteral("Сост. по форм. уведомления          : ") + number(d.MCNotificationStatus()) +
        QStringLiteral(", ") + MCNotificationStatusToStr(d.MCNotificationStatus()));
    Add(QStringLiteral("Флаги разрешения команд работы с КМ : ") + number(d.MCCommandFlags()));
    Add(QStringLiteral("Кол-во сохр. результатов проверки КМ: ") + number(d.MCCheckResultSavedCount()));
    Add(QStringLiteral("Кол-во КМ, вкл. в уведомление о реализации: ") + number(d.MCRealizationCount()));
    Add(QStringLiteral("Заполнение области хранения уведомлений   : ") + number(d.MCStorageSize()) +
        QStringLiteral(", ") + MCStorageSizeToStr(d.MCStorageSize()));
    Add(QStringLiteral("Количество уведомлений в очереди: ") + number(d.MessageCount()));
}

void TfmFNKTN2::btnFNGetKMServerExchangeStatusClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    Check(d.FNGetKMServerExchangeStatus());
    for (const QString& line : fmuFNOFD::NotificationExchangeLines(d))
        Add(line);
}

void TfmFNKTN2::btnFNBeginReadNotificationsClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    Check(d.FNBeginReadNotifications());
    Add(QStringLiteral("Количество уведомлений    : ") + number(d.NotificationCount()));
    Add(QStringLiteral("Номер первого уведомления : ") + number(d.NotificationNumber()));
    Add(QStringLiteral("Размер первого уведомления: ") + number(d.NotificationSize()));
}

void TfmFNKTN2::btnFNReadNotificationBlockClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    TDriver& d = Driver();
    Check(d.FNReadNotificationBlock());
    Add(QStringLiteral("Номер текущего уведомления   : ") + number(d.NotificationNumber()));
    Add(QStringLiteral("Смещение текущего уведомления: ") + number(d.DataOffset()));
    Add(QStringLiteral("Размер текущего уведомления  : ") + number(d.NotificationSize()));
    Add(QStringLiteral("Блок данных                  : "));
    // The data block is turned into bytes and shown as hexadecimal text.
    Add(QString::fromLatin1(BinUtils::StrToHex(textToBytes(d.DataBlock()))));
}

void TfmFNKTN2::btnFNConfirmNotificationReadClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    // The number and CRC come from the edits, which btnReadNotificationClick fills after a
    // successful read.
    const int32_t notification = StrToInt(edtNotificationNumber);
    const int32_t checkSum = StrToInt(edtCheckSum);
    TDriver& d = Driver();
    d.setNotificationNumber(notification);
    d.setCheckSum(checkSum);
    Check(d.FNConfirmNotificationRead());
}

void TfmFNKTN2::btnReadNotificationClick()
{
    OperationScope scope(this);
    memoClear(memResult);
    int32_t notification = 0;
    QByteArray data;
    // A failed read returns with the memo already cleared and the edits unchanged.
    if (!ReadNotification(Driver(), notification, data))
        return;
    // The CRC is computed over the notification read here by TNotification.
    const uint16_t crc = TNotification(notification, data).GetCRC();
    Add(QStringLiteral("Уведомление: ") + number(notification));
    Add(QStringLiteral("CRC: ") + number(crc));
    Add(QStringLiteral("Данные:"));
    Add(QString::fromLatin1(BinUtils::StrToHex(data)));
    // Filled in so that "Подтвердить выгрузку" can confirm this notification next without
    // retyping.
    edtNotificationNumber->setText(number(notification));
    edtCheckSum->setText(number(crc));
}
