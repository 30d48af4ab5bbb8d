// The marking-code pages "КТ" and "КТ 2": the product code of the format 1.05 by type and text
// mode; recognition, the check with its quantity TLV and the listing branches of its answers,
// accept, decline and clear on the journal and in the work status, the notifications read by
// block and whole (with the read's bounds), the code field's paste and Ctrl+], the form's rules
// and the text tables.
#include "tests/support/page_test_fixture.h"

#include "common/code_pages.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/fiscal-storage/barcode_memo.h"
#include "tester/pages/fiscal-storage/fmu_fn_ktn.h"
#include "tester/pages/fiscal-storage/fmu_fn_ktn2.h"
#include "tester/pages/fiscal-storage/fn_notification_archive.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;

// Group separator control character. The code field shows it as the text mark "<0x1D>", and the
// driver receives the raw character, as the paste, recognition and CodeText checks below expect.
const QString GS(QChar(0x1D));
// A marking code: GTIN 04600000000017, serial, key, and a check code of 88 characters.
const QString kCheck88 = "zzgCjeH9N0X+G8rFz7j8NMbqWXpaBAcMn3SCDDUkBolae/0l7/s56eg3xw3+jvDAE2mY76jodCQKQayVQ+FP+RDl";
// The sample marking code. GS follows the variable-length serial and key fields, so the check code
// comes last. RecognitionNamesTheTypeWithTheLocalCheck expects exactly this string, raw separators
// included, as the form's sample sent to the driver.
const QString kCode = "010460000000001721Qv7sKp2M" + GS + "91EE07" + GS + "92" + kCheck88;

QString str(const std::optional<kelvane::DriverVariant>& v) { return v ? std::get<QString>(*v) : QString("<none>"); }

emu::MarkingState marking()
{
    emu::MarkingState m;
    // The state is copied out inside withDevice, so later emulator calls do not change the
    // snapshot a test compares against.
    EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { m = emu::markingState(d); });
    return m;
}

void setMarking(const std::function<void(emu::MarkingState&)>& fn)
{
    // The callback edits the device's marking state in place through the reference that
    // markingState returns, so the change holds for later driver calls.
    EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { fn(emu::markingState(d)); });
}

// The helpers used below come from the included fixture header: open, press, called, lastCall,
// panel, panelText, errors, checkFailures and dialogs_.
class FnKtnPagesTest : public PageTest {};

// ---- "КТ" ----

TEST_F(FnKtnPagesTest, MarkingTypeHintsAndGtinField)
{
    auto* p = open<TfmFNKTN>();
    // This is an ASSERT, so the test stops before itemText(4) or the loop reaches an index the
    // combo does not have.
    ASSERT_EQ(p->cbMarkingType->count(), 8);
    EXPECT_EQ(p->cbMarkingType->itemText(4), "Код GS1 Data Matrix (17485)");
    // Gives each type index its hint text and the GTIN edit's enabled state. Only index 4, GS1
    // Data Matrix, enables the GTIN.
    const struct {
        int index;
        const char* info;
        bool gtin;
    } cases[] = {{0, "Массив информации шк товара. Длина до 30 байт", false},
                 {1, "Код товара в кодировке EAN-8 в формате ASCII. 8 цифр", false},
                 {2, "Код товара в кодировке EAN-13 в формате ASCII. 13 цифр", false},
                 {3, "Код товара в кодировке ITF-14 в формате ASCII. 14 цифр", false},
                 {4, "Серийный номер (и GTIN)", true},
                 {5, "Код мехового изделия. 20 символов (СС-ЦЦЦЦЦЦ-СССССССССС)", false},
                 {6, "Код EGAIS 2.0 в кодировке ASCII. 23 символа (с 9 по 31 из 68)", false},
                 {7, "Код EGAIS 3.0 в кодировке ASCII. Первые 14 символов из 150", false}};
    for (const auto& c : cases) {
        // The hint and the GTIN state follow the combo's current index, so each setCurrentIndex
        // must update both at once.
        p->cbMarkingType->setCurrentIndex(c.index);
        EXPECT_EQ(p->lblDataInfo->text(), c.info);
        EXPECT_EQ(p->edtGTIN->isEnabled(), c.gtin) << c.index;
    }
}

// The memo goes out as the barcode, or, for Data Matrix only, as the serial with the GTIN from its
// edit. HEX mode turns space-separated hex pairs into bytes, and line breaks are dropped in both
// modes.
TEST_F(FnKtnPagesTest, ProductCodeGoesAsBarcodeOrSerialWithGtin)
{
    const struct {
        const char* name;
        int index;
        bool hex;
        const char* memo;
        int type;
        QByteArray serial;
        QByteArray barcode;
    } cases[] = {
        {"EAN-13 as ASCII, line breaks removed", 2, false, "46000000\n00017", 17677, {}, "4600000000017"},
        {"EAN-8 as HEX", 1, true, "34 36 30 30\n30 30 30 31", 17672, {}, "46000001"},
        {"Data Matrix as ASCII", 4, false, "Qv7sKp2M", 17485, "Qv7sKp2M", {}},
        {"Data Matrix as HEX", 4, true, "51763773", 17485, "Qv7s", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so sentItemCodes and the journal hold only this case's single
        // click.
        EmulatorControl::reset();
        auto* p = open<TfmFNKTN>();
        p->cbMarkingType->setCurrentIndex(c.index);
        p->memBarcode->setPlainText(c.memo);
        (c.hex ? p->rbHEX : p->rbASCII)->setChecked(true);
        // The GTIN is filled even for types whose edit is disabled. The checks below show it is
        // sent only with type 17485.
        p->edtGTIN->setText("04600000000017");
        p->btnFNSendItemCodeData->click();
        EXPECT_EQ(called(), QStringList{"FNSendItemCodeData"});
        EXPECT_EQ(panel(), panelText(0));
        const emu::MarkingState m = marking();
        // Asserted, so sentItemCodes[0] is never read from an empty list.
        ASSERT_EQ(m.sentItemCodes.size(), 1u);
        EXPECT_EQ(m.sentItemCodes[0].markingType, c.type);
        EXPECT_EQ(m.sentItemCodes[0].serial, c.serial);
        EXPECT_EQ(m.sentItemCodes[0].barcode, c.barcode);
        EXPECT_EQ(m.sentItemCodes[0].gtin, c.type == 17485 ? "04600000000017" : "");
        const emu::JournalEntry e = lastCall("FNSendItemCodeData");
        // For the other types the GTIN property is not written at all, not even as an empty
        // string.
        EXPECT_EQ(e.written(Prop::GTIN).has_value(), c.type == 17485);
    }
    auto* p = open<TfmFNKTN>();
    // Pairs the button with the driver method it calls, so the fixture can drive that method's
    // failure path through the page.
    checkFailures(p, {{&TfmFNKTN::btnFNSendItemCodeData, Method::FNSendItemCodeData}});
}

// ---- "КТ 2": texts and form ----

TEST_F(FnKtnPagesTest, TextTables)
{
    using namespace fmuFNKTN2;
    // Several tables answer an unknown code with this text. KMServerErrorCodeToStr and
    // MarkingTypeexToStr give an empty string instead, as the checks for 32 and 4 show.
    const QString unknown = "неизвестное значение";
    EXPECT_EQ(CheckItemLocalErrorToStr(3),
              "Проверка невозможна, так как отсутствуют теги 91 и / или 92 или их формат неверный");
    EXPECT_EQ(CheckItemLocalErrorToStr(5), unknown);
    EXPECT_EQ(MarkingTypeToStr2(255), "КМ не подлежит проверке");
    EXPECT_EQ(MarkingTypeToStr2(6), unknown);
    EXPECT_EQ(KMServerErrorCodeToStr(0), "Ошибок нет");
    EXPECT_EQ(KMServerErrorCodeToStr(32), "");
    EXPECT_EQ(ReasonErrorToStr(7), "Неверная длина ответа");
    EXPECT_EQ(ReasonErrorToStr(6), unknown);
    EXPECT_EQ(MarkingTypeexToStr(255), "GS-1 без маркировки");
    EXPECT_EQ(MarkingTypeexToStr(4), "");
    // The second argument changes the text for 17485 only to the extent shown here: the type name
    // gets a suffix after a colon.
    EXPECT_EQ(MarkingTypeToStr(17485, 1), "Код GS1 Data Matrix: Симметричный");
    EXPECT_EQ(MarkingTypeToStr(20238, 0), "ОСУ GTIN ITF14");
    EXPECT_EQ(MarkingTypeToStr(1, 0), "Неизвестный тип");
    EXPECT_EQ(MCCheckStatusToStr(3), "сформирован запрос о статусе КМ в команде B5h");
    EXPECT_EQ(MCCheckStatusToStr(5), unknown);
    EXPECT_EQ(MCNotificationStatusToStr(1), "начато формирование уведомления о реализации");
    EXPECT_EQ(MCStorageSizeToStr(3), "более чем 90%");
    EXPECT_EQ(MCStorageSizeToStr(4), unknown);

    // The list-returning tables give memo lines that start with two spaces and are wrapped in
    // quotes.
    const QString checked = "  \"код маркировки проверен фискальным накопителем с использованием ключа проверки КП\"";
    const QString notChecked =
        "  \"код маркировки не может быть проверен фискальным накопителем с использованием ключа проверки КП\"";
    const QString positive =
        "  \"результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП положительный\"";
    const QString negative =
        "  \"результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный\"";
    // Bit 0 picks "checked" or "cannot be checked". A result line follows only for a nonzero
    // value, and bit 1 makes it positive. Traced: 1 gives checked and negative; 2 gives not
    // checked and positive; 0 gives a single line.
    EXPECT_EQ(CheckItemLocalResultToStr(0), QStringList{notChecked});
    EXPECT_EQ(CheckItemLocalResultToStr(1), QStringList({checked, negative}));
    EXPECT_EQ(CheckItemLocalResultToStr(2), QStringList({notChecked, positive}));
    EXPECT_EQ(CheckItemLocalResultToStr(3), QStringList({checked, positive}));

    // 0x15 is binary 10101. It yields five lines, one per low bit whether the bit is set or clear:
    // bit 0 set reads "checked", bit 1 clear reads "negative or not checked", bit 4 set reads
    // "offline".
    const QStringList status = KMServerCheckingStatusToStr(0x15);
    ASSERT_EQ(status.size(), 5);
    EXPECT_EQ(status[0], "  \"код маркировки проверен\"");
    EXPECT_EQ(status[1], "  \"результат проверки КП КМ отрицательный или код маркировки не был проверен\"");
    EXPECT_EQ(status[4], "  \"результат проверки КП КМ сформирован ККТ, работающей в автономном режиме\"");

    // In ASCII mode, CR and LF are removed and the mark in either letter case becomes GS. In HEX
    // mode, breaks are removed but the mark stays as text, and no space is put where a break was.
    EXPECT_EQ(CodeText("01\r\n23<0x1d>45\n<0X1D>", false), "0123" + GS + "45" + GS);
    EXPECT_EQ(CodeText("30 31\n<0x1D>", true), "30 31<0x1D>");
}

TEST_F(FnKtnPagesTest, FormRulesOverStatusFractionAndOsu)
{
    auto* p = open<TfmFNKTN2>();
    // Covers all six item statuses, each with and without a divisional quantity.
    for (int s = 0; s < 6; ++s)
        for (const bool divisional : {false, true}) {
            SCOPED_TRACE(QString("status %1 divisional %2").arg(s + 1).arg(divisional).toStdString());
            // Going back to index 0 first makes each setCurrentIndex a real change. In Qt, setting
            // the same index again emits no change signal, so the rules would not run.
            p->cbItemStatus->setCurrentIndex(0);
            // The fraction box is set before the status, so the status change applies its rules
            // with this box already in place.
            p->chkDivisionalQuantity->setChecked(divisional);
            p->cbItemStatus->setCurrentIndex(s);
            // Statuses 2 and 4, at indices 1 and 3, are the measured ones. Status 5, at index 4,
            // forces the fraction on and locks its checkbox.
            const bool measured = s == 1 || s == 3;
            const bool fraction = divisional || s == 4;
            EXPECT_EQ(p->cbMeasureUnit->isEnabled(), measured);
            EXPECT_EQ(p->edtQuantity->isEnabled(), measured && !fraction);
            EXPECT_EQ(p->chkDivisionalQuantity->isChecked(), fraction);
            EXPECT_EQ(p->chkDivisionalQuantity->isEnabled(), s != 4);
            // The numerator and denominator open for statuses 2, 4, 5 and 6, and only while the
            // fraction is on. For statuses 1 and 3 they stay closed.
            EXPECT_EQ(p->edtNumerator->isEnabled(), (measured || s == 4 || s == 5) && fraction);
            EXPECT_EQ(p->edtDenominator->isEnabled(), p->edtNumerator->isEnabled());
        }
    // "Выделять КТ из КМ" is available only with the OSU sign. Clearing the sign both disables the
    // option and unchecks it.
    p->chkOSUSign->setChecked(true);
    EXPECT_TRUE(p->chkSeparateKT->isEnabled());
    p->chkSeparateKT->setChecked(true);
    p->chkOSUSign->setChecked(false);
    EXPECT_FALSE(p->chkSeparateKT->isEnabled());
    EXPECT_FALSE(p->chkSeparateKT->isChecked());
}

TEST_F(FnKtnPagesTest, CodeFieldPasteAndCtrlBracketWriteTheSeparatorMark)
{
    auto* p = open<TfmFNKTN2>();
    p->memBarcode->clear();
    QGuiApplication::clipboard()->setText("0104600000000017" + GS + "91EE07");
    // Pasting a raw GS writes the mark into the field and also rewrites the clipboard text to the
    // marked form.
    p->memBarcode->paste();
    EXPECT_EQ(p->memBarcode->toPlainText(), "0104600000000017<0x1D>91EE07");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0104600000000017<0x1D>91EE07");

    p->memBarcode->clear();
    // Ctrl+] inserts the mark. A key event that carries the raw GS as its text does too, as a
    // scanner's keystroke would.
    QKeyEvent ctrlBracket(QEvent::KeyPress, Qt::Key_BracketRight, Qt::ControlModifier);
    QApplication::sendEvent(p->memBarcode, &ctrlBracket);
    QKeyEvent scannerGS(QEvent::KeyPress, 0, Qt::NoModifier, GS);
    QApplication::sendEvent(p->memBarcode, &scannerGS);
    EXPECT_EQ(p->memBarcode->toPlainText(), "<0x1D><0x1D>");
    // Two marks of six characters each leave the cursor at 12, after the inserted text.
    EXPECT_EQ(p->memBarcode->textCursor().position(), 12);
}

// ---- "КТ 2": recognition and check ----

TEST_F(FnKtnPagesTest, RecognitionNamesTheTypeWithTheLocalCheck)
{
    auto* p = open<TfmFNKTN2>(); // the form's sample code
    // The recognised type line comes first, then the local check lines. The press helper returns
    // the memo's lines after the click.
    EXPECT_EQ(press(p->btnFNSendItemBarcode, p->memResult),
              QStringList({"Распознанный тип КТ: Код GS1 Data Matrix: КМ-88", "Статус локальной проверки    : 3",
                           fmuFNKTN2::CheckItemLocalResultToStr(3)[0], fmuFNKTN2::CheckItemLocalResultToStr(3)[1],
                           "Результат локальной проверки : 0, КМ проверен в ФН",
                           "Распознанный тип КМ          : 2, КМ со значением кода проверки длиной 88 символов, "
                           "подлежащим проверке в ФН"}));
    const emu::JournalEntry e = lastCall("FNSendItemBarcode");
    // The marks in the sample are sent as raw GS characters, so the driver gets kCode exactly.
    EXPECT_EQ(str(e.written(Prop::BarCode)), kCode);
    EXPECT_EQ(std::get<bool>(*e.written(Prop::MCOSUSign)), false);

    // With the OSU sign and "Выделять КТ из КМ" the code goes as its GTIN, in either text mode.
    p->chkOSUSign->setChecked(true);
    p->chkSeparateKT->setChecked(true);
    // In each text mode, the OSU sign with "Выделять КТ из КМ" sends only the GTIN,
    // "04600000000017", and the type reads as ОСУ GTIN ITF14.
    for (QRadioButton* mode : {p->rbASCII, p->rbHEX}) {
        mode->setChecked(true);
        if (mode == p->rbHEX)
            p->memBarcode->setPlainText(QString::fromLatin1(kCode.toLatin1().toHex(' ')));
        EXPECT_EQ(press(p->btnFNSendItemBarcode, p->memResult).value(0), "Распознанный тип КТ: ОСУ GTIN ITF14");
        EXPECT_EQ(str(lastCall("FNSendItemBarcode").written(Prop::BarCode)), "04600000000017");
    }

    // A code the parser cannot cut is sent as typed.
    p->rbASCII->setChecked(true);
    // A bare 13-digit code has nothing to cut. It is sent as typed and recognised as EAN-13.
    p->memBarcode->setPlainText("4600000000017");
    EXPECT_EQ(press(p->btnFNSendItemBarcode, p->memResult).value(0), "Распознанный тип КТ: ОСУ EAN-13");
    EXPECT_EQ(str(lastCall("FNSendItemBarcode").written(Prop::BarCode)), "4600000000017");

    // A refused recognition leaves the memo empty; the panel shows the code.
    EmulatorControl::forceResult(Method::FNSendItemBarcode, 115);
    // The forced 115 empties the memo instead of leaving the previous lines in it.
    EXPECT_TRUE(press(p->btnFNSendItemBarcode, p->memResult).isEmpty());
    EXPECT_EQ(panel(), panelText(115));
}

TEST_F(FnKtnPagesTest, CheckSendsTheQuantityTlvOfStatusesTwoAndFour)
{
    // 2108 (byte) measure unit, 1023 (FVLN) quantity, 1291 {1293, 1294} numerator and denominator.
    const QString unit = "3C08010016";               // 22: metre
    const QString quantity15 = "FF030200010F"; // 1,5: one decimal, 15
    const QString quantity1 = "FF0302000001";  // 1: no decimals
    const QString parts = "0B050A00"
                          "0D05010003"
                          "0E05010007";
    const struct {
        int status;
        bool divisional;
        QString tlv;
    } cases[] = {{2, false, unit + quantity15},
                 {4, false, unit + quantity15},
                 {2, true, unit + quantity1 + parts},
                 {1, false, ""},
                 {3, true, ""},
                 {5, true, ""},
                 {6, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("status %1 divisional %2").arg(c.status).arg(c.divisional).toStdString());
        EmulatorControl::reset();
        auto* p = open<TfmFNKTN2>();
        // The combo is zero-based and the emulator stores the 1-based status. Checking itemStatus
        // confirms that offset.
        p->cbItemStatus->setCurrentIndex(c.status - 1);
        SelectCode(p->cbMeasureUnit, 22);
        p->chkDivisionalQuantity->setChecked(c.divisional);
        // Quantity and parts are filled in every case. Only the status and fraction box decide
        // which of them reach the TLV.
        p->edtQuantity->setText("1,5");
        p->edtNumerator->setText("3");
        p->edtDenominator->setText("7");
        p->btnFNCheckItemBarcode->click();
        const emu::MarkingState m = marking();
        ASSERT_EQ(m.checked.size(), 1u);
        // Converted to std::string so a mismatch prints both hex texts.
        EXPECT_EQ(QString::fromLatin1(m.checked[0].quantityTLV.toHex().toUpper()).toStdString(), c.tlv.toStdString());
        EXPECT_EQ(m.checked[0].itemStatus, c.status);
        EXPECT_EQ(called().last(), "FNCheckItemBarcode");
    }
}

TEST_F(FnKtnPagesTest, FailedQuantityStepStopsTheCheck)
{
    // The numerator is no number: the composite's member is refused and nothing is checked.
    auto* p = open<TfmFNKTN2>();
    // Status 2 with a fraction needs the numerator, so the page builds the composite tag before
    // checking.
    p->cbItemStatus->setCurrentIndex(1);
    p->chkDivisionalQuantity->setChecked(true);
    p->edtNumerator->setText("три");
    EXPECT_TRUE(press(p->btnFNCheckItemBarcode, p->memResult).isEmpty());
    // The unit and quantity tags are read, the composite is opened, and its member is refused.
    // FNCheckItemBarcode never follows.
    EXPECT_EQ(called(), QStringList({"GetTagAsTLV", "GetTagAsTLV", "FNBeginSTLVTag", "FNAddTag"}));
    EXPECT_TRUE(panel().startsWith(QString("(%1)").arg(emu::codes::kInvalidValue))) << panel().toStdString();
    EXPECT_TRUE(marking().checked.empty());

    // So is a refused opening of the composite.
    EmulatorControl::forceResult(Method::FNBeginSTLVTag, 115);
    p->edtNumerator->setText("3");
    // Clearing the journal makes the last call this click's own, so it must be the refused
    // FNBeginSTLVTag.
    EmulatorControl::clearJournal();
    p->btnFNCheckItemBarcode->click();
    EXPECT_EQ(called().last(), "FNBeginSTLVTag");
    EXPECT_EQ(panel(), panelText(115));
}

TEST_F(FnKtnPagesTest, CheckLinesFollowTheAnswer)
{
    const QString head = "Статус локальной проверки    : 1";
    const struct {
        const char* name;
        emu::MarkingCheckAnswer answer;
        // Judging by the expected lines, the answer's fields are: local status, local result, KM
        // type, server error code, checking status or error reason, and server tags. A local
        // status of -1 empties the memo; a server code of -1 drops the online lines.
        QStringList lines; // the memo's last lines
    } cases[] = {
        {"no local check", {-1, 0, 2, 0, 15, {}}, {}},
        {"no online check",
         {1, 2, 3, -1, 0, {}},
         {head, fmuFNKTN2::CheckItemLocalResultToStr(1)[0], fmuFNKTN2::CheckItemLocalResultToStr(1)[1],
          "Результат локальной проверки : 2, ФН не содержит ключ проверки кода проверки этого КМ",
          "Распознанный тип КМ          : 3, КМ со значением кода проверки длиной 44 символа, не подлежащим "
          "проверке в ФН"}},
        {"server answered",
         {1, 2, 3, 0, 0x0B, QByteArray::fromHex("3A0801000B")},
         QStringList{head} + fmuFNKTN2::CheckItemLocalResultToStr(1) +
             QStringList{"Результат локальной проверки : 2, ФН не содержит ключ проверки кода проверки этого КМ",
                         "Распознанный тип КМ          : 3, КМ со значением кода проверки длиной 44 символа, не "
                         "подлежащим проверке в ФН",
                         "Код ответа ФН на команду онлайн-проверки: 0, Ошибок нет",
                         "Результат проверки КМ        : 11"} +
             fmuFNKTN2::KMServerCheckingStatusToStr(0x0B) + QStringList{"Реквизиты ответа сервера     : 3A0801000B"}},
        {"server error 32",
         {1, 2, 3, 32, 5, {}},
         {"Код ответа ФН на команду онлайн-проверки: 32, ",
          "Причина ошибки             : 5, Неверный CRC блока данных"}},
        {"no server answer",
         {1, 2, 3, 255, 0, {}},
         {"Код ответа ФН на команду онлайн-проверки: 255, Сервер не ответил в течение таймаута или онлайн-проверка не "
          "выполнялась"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        auto* p = open<TfmFNKTN2>();
        // Status 3, at index 2, is the key under which the scripted answer is stored.
        p->cbItemStatus->setCurrentIndex(2); // status 3: the answer scripted for it
        setMarking([&](emu::MarkingState& m) { m.answers[3] = c.answer; });
        const QStringList memo = press(p->btnFNCheckItemBarcode, p->memResult);
        // Only the memo's tail is compared, so lines before the expected ones do not matter.
        EXPECT_EQ(memo.mid(memo.size() - c.lines.size()), c.lines);
        EXPECT_EQ(memo.isEmpty(), c.lines.isEmpty());
        // The panel shows success even for server codes 32 and 255. Those answers appear only in
        // the memo.
        EXPECT_EQ(panel(), panelText(0));
    }
}

TEST_F(FnKtnPagesTest, RecognitionReasonLineHasItsOwnSpacingAndTheCheckPassesTheAnsiPage)
{
    auto* p = open<TfmFNKTN2>();
    // The default recognition runs first, and then its server fields are overwritten, so the memo
    // shows a reason line with code 4.
    EmulatorControl::script(Method::FNSendItemBarcode, [](emu::CallContext& ctx) {
        const int32_t code = ctx.runDefault();
        ctx.setInt(Prop::KMServerErrorCode, 32);
        ctx.setInt(Prop::KMServerCheckingStatus, 4);
        return code;
    });
    // This reason line has two more spaces than the one the check prints for the same label.
    EXPECT_EQ(press(p->btnFNSendItemBarcode, p->memResult).last(),
              "Причина ошибки               : 4, Неверный номер ФН");

    p->memBarcode->setPlainText("01✓<0x1d>");
    p->btnFNSendItemBarcode->click();
    // Recognition sends the code with the non-Latin character kept and the mark turned into GS.
    EXPECT_EQ(str(lastCall("FNSendItemBarcode").written(Prop::BarCode)), "01✓" + GS);
    p->btnFNCheckItemBarcode->click();
    // The check passes the code through the ANSI page, where the character outside it arrives as
    // "?".
    EXPECT_EQ(str(lastCall("FNCheckItemBarcode").written(Prop::BarCode)), "01?" + GS);
}

// ---- "КТ 2": accept, decline, clear and the work status ----

TEST_F(FnKtnPagesTest, AcceptDeclineAndClearChangeTheWorkStatus)
{
    auto* p = open<TfmFNKTN2>();
    // Every status read goes through the journal and adds a FNGetMarkingCodeWorkStatus entry to
    // the order checked at the end.
    const auto workStatus = [&] { return press(p->btnFNGetMarkingCodeWorkStatus, p->memResult); };
    EXPECT_EQ(workStatus(),
              QStringList({"Состояние проверки КМ               : 1, нет КМ на проверке",
                           "Сост. по форм. уведомления          : 0, уведомление о реализации не формируется",
                           "Флаги разрешения команд работы с КМ : 1", "Кол-во сохр. результатов проверки КМ: 0",
                           "Кол-во КМ, вкл. в уведомление о реализации: 0",
                           "Заполнение области хранения уведомлений   : 0, менее чем 50%",
                           "Количество уведомлений в очереди: 3"}));
    // Nothing on check: nothing to accept.
    EXPECT_TRUE(press(p->btnFNAcceptMakringCode, p->memResult).isEmpty());
    // Accepting with no code on check is refused with code 2, and nothing is printed.
    EXPECT_TRUE(panel().startsWith("(2) ")) << panel().toStdString();

    p->btnFNCheckItemBarcode->click();
    EXPECT_EQ(workStatus().value(0),
              "Состояние проверки КМ               : 4, получен ответ на запрос о статусе КМ в команде B6h");
    // Accept prints the saved result, 15, with the status lines decoded from it. After that, the
    // saved count rises to 1.
    EXPECT_EQ(press(p->btnFNAcceptMakringCode, p->memResult),
              QStringList{"Сохраненный результат проверки КМ: 15"} + fmuFNKTN2::KMServerCheckingStatusToStr(15));
    QStringList status = workStatus();
    EXPECT_EQ(status.value(0), "Состояние проверки КМ               : 1, нет КМ на проверке");
    EXPECT_EQ(status.value(3), "Кол-во сохр. результатов проверки КМ: 1");

    p->btnFNSendItemBarcode->click();
    EXPECT_EQ(workStatus().value(0), "Состояние проверки КМ               : 2, передан КМ в команде B1h");
    // Decline prints 0, keeps the saved count at 1, and changes the permission flags to 5.
    EXPECT_EQ(press(p->btnFNDeclineMarkingCode, p->memResult).value(0), "Сохраненный результат проверки КМ: 0");
    status = workStatus();
    EXPECT_EQ(status.value(3), "Кол-во сохр. результатов проверки КМ: 1");
    EXPECT_EQ(status.value(2), "Флаги разрешения команд работы с КМ : 5");

    p->btnFNMarkingClearBuffer->click();
    // Clearing the buffer resets the saved count. The accepted and declined lists in the state are
    // kept.
    EXPECT_EQ(workStatus().value(3), "Кол-во сохр. результатов проверки КМ: 0");
    const emu::MarkingState m = marking();
    EXPECT_EQ(m.accepted.size(), 1u);
    EXPECT_EQ(m.declined.size(), 1u);
    // This is the full journal since the page opened, so any extra or reordered driver call fails
    // the test.
    EXPECT_EQ(called(),
              QStringList({"FNGetMarkingCodeWorkStatus", "FNAcceptMakringCode", "FNCheckItemBarcode",
                           "FNGetMarkingCodeWorkStatus", "FNAcceptMakringCode", "FNGetMarkingCodeWorkStatus",
                           "FNSendItemBarcode", "FNGetMarkingCodeWorkStatus", "FNDeclineMarkingCode",
                           "FNGetMarkingCodeWorkStatus", "FNMarkingClearBuffer", "FNGetMarkingCodeWorkStatus"}));

    // The register still keeps notifications without a ticket: the current one has its date.
    const QString current = press(p->btnFNGetKMServerExchangeStatus, p->memResult).value(3);
    EXPECT_TRUE(current.startsWith(QStringLiteral("Дата и время текущего уведомления: "))) << current.toStdString();
    EXPECT_NE(current, QStringLiteral("Дата и время текущего уведомления: на все уведомления получена квитанция"));
}

// ---- "КТ 2": notifications ----

TEST_F(FnKtnPagesTest, NotificationsByBlockAndWhole)
{
    auto* p = open<TfmFNKTN2>();
    setMarking([](emu::MarkingState& m) {
        // makeNotification takes a number and a size. Notification 4 has 200 bytes and
        // notification 5 has 6.
        m.notifications = {{4, emu::makeNotification(4, 200)}, {5, emu::makeNotification(5, 6)}};
    });
    EXPECT_EQ(press(p->btnFNBeginReadNotifications, p->memResult),
              QStringList({"Количество уведомлений    : 2", "Номер первого уведомления : 4",
                           "Размер первого уведомления: 200"}));
    // Two blocks make the first notification.
    const QByteArray data = emu::makeNotification(4, 200);
    // The CRC computed from the notification is the same value as bytes 2 and 3 of its data, taken
    // low byte first.
    const uint16_t crc = TNotification(4, data).GetCRC();
    EXPECT_EQ(crc, uint8_t(data[2]) | (uint8_t(data[3]) << 8));
    EXPECT_EQ(press(p->btnReadNotification, p->memResult),
              QStringList({"Уведомление: 4", QString("CRC: %1").arg(crc),
                           "Данные:", QString::fromLatin1(data.toHex(' ').toUpper())}));
    // A 200-byte notification takes two block reads, and the read stops at its declared size.
    EXPECT_EQ(called().count("FNReadNotificationBlock"), 2);
    // A successful whole read fills the number and CRC edits that the confirmation below uses.
    EXPECT_EQ(p->edtNotificationNumber->text(), "4");
    EXPECT_EQ(p->edtCheckSum->text(), QString::number(crc));

    // The next block is the second notification's.
    const QByteArray second = emu::makeNotification(5, 6);
    // The whole read used up both blocks of notification 4, so the next single block starts
    // notification 5 at offset 0.
    EXPECT_EQ(press(p->btnFNReadNotificationBlock, p->memResult),
              QStringList({"Номер текущего уведомления   : 5", "Смещение текущего уведомления: 0",
                           "Размер текущего уведомления  : 6",
                           "Блок данных                  : ", QString::fromLatin1(second.toHex(' ').toUpper())}));

    // The confirmation takes the two edits.
    p->btnFNConfirmNotificationRead->click();
    EXPECT_EQ(panel(), panelText(0));
    const emu::JournalEntry confirm = lastCall("FNConfirmNotificationRead");
    EXPECT_EQ(std::get<int32_t>(*confirm.written(Prop::NotificationNumber)), 4);
    EXPECT_EQ(std::get<int32_t>(*confirm.written(Prop::CheckSum)), crc);
    // Confirming with the right number and CRC removes that notification from the storage.
    EXPECT_EQ(marking().notifications.size(), 1u);

    // A wrong check sum is refused; a bad number never reaches the driver.
    p->edtNotificationNumber->setText("5");
    p->edtCheckSum->setText("1");
    p->btnFNConfirmNotificationRead->click();
    // The emulator refuses the wrong CRC with 114, and the panel names the notification.
    EXPECT_EQ(panel(), "(114) Неверная контрольная сумма уведомления 5");
    p->edtCheckSum->setText("x");
    EmulatorControl::clearJournal();
    // A CRC that is not a number is caught by the page before any driver call and reported in an
    // error dialog.
    p->btnFNConfirmNotificationRead->click();
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(errors().last(), "Некорректное значение в поле \"CRC\"");
}

TEST_F(FnKtnPagesTest, WholeNotificationReadEndsQuietlyOrFails)
{
    const QByteArray data = emu::makeNotification(9, 300);
    // Blocks of a scripted storage: offset, declared size, bytes.
    struct Block {
        int offset;
        int size;
        QByteArray bytes;
    };
    const struct {
        const char* name;
        // Once the listed blocks run out, the script answers with the no-data code.
        std::vector<Block> blocks; // then 8
        const char* error;         // nullptr: nothing shown
    } cases[] = {
        {"nothing to read", {}, nullptr},
        {"first block not at the start", {{128, 300, data.mid(128, 128)}}, nullptr},
        {"an empty block", {{0, 300, data.left(128)}, {128, 300, {}}}, "Уведомление 9: пустой блок данных"},
        {"a block that does not continue",
         {{0, 300, data.left(128)}, {200, 300, data.mid(200, 100)}},
         "Уведомление 9: блок со смещением 200 не продолжает прочитанные 128 байт"},
        {"bytes beyond the size",
         {{0, 300, data.left(200)}, {200, 300, data.mid(200) + "xx"}},
         "Уведомление 9: прочитано 302 байт, размер уведомления 300 байт"},
        {"a notification that ends short",
         {{0, 300, data.left(128)}},
         "Уведомление 9: прочитано 128 байт, размер уведомления 300 байт"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        auto* p = open<TfmFNKTN2>();
        // Clearing the dialogs makes errors() hold only this case's messages.
        dialogs_.clear();
        size_t next = 0;
        EmulatorControl::script(Method::FNReadNotificationBlock, [&](emu::CallContext& ctx) {
            if (next >= c.blocks.size())
                return emu::codes::kFnNoData;
            const Block& b = c.blocks[next++];
            ctx.setInt(Prop::NotificationNumber, 9);
            ctx.setInt(Prop::NotificationSize, b.size);
            ctx.setInt(Prop::DataOffset, b.offset);
            // The block bytes go to the page as the DataBlock text produced by bytesToText.
            ctx.setString(Prop::DataBlock, bytesToText(b.bytes));
            return emu::codes::kOk;
        });
        // The old text shows that every failed or empty read still clears the memo.
        p->memResult->setPlainText("прежний текст");
        p->btnReadNotification->click();
        EXPECT_TRUE(lines(p->memResult).isEmpty());
        // Every case leaves both edits at 1. Unlike a successful read, nothing here writes the
        // notification's number or CRC.
        EXPECT_EQ(p->edtNotificationNumber->text(), "1");
        EXPECT_EQ(p->edtCheckSum->text(), "1");
        EXPECT_EQ(errors(), c.error ? QStringList{c.error} : QStringList{});
        // The script captures this iteration's next and c by reference, so it is removed before
        // they go out of scope.
        EmulatorControl::clearScript(Method::FNReadNotificationBlock);
    }
}

TEST_F(FnKtnPagesTest, WholeNotificationReadHasABound)
{
    // A storage that hands out one more byte for ever.
    auto* p = open<TfmFNKTN2>();
    int reads = 0;
    EmulatorControl::script(Method::FNReadNotificationBlock, [&](emu::CallContext& ctx) {
        ctx.setInt(Prop::NotificationNumber, 9);
        // The huge size never ends the read, and the offset always continues the bytes already
        // read, so only the block bound can stop it.
        ctx.setInt(Prop::NotificationSize, 1 << 30);
        ctx.setInt(Prop::DataOffset, reads++);
        ctx.setString(Prop::DataBlock, QStringLiteral("x"));
        return emu::codes::kOk;
    });
    p->btnReadNotification->click();
    // The page reads 65536 blocks and no more, then stops with the error below.
    EXPECT_EQ(reads, 65536);
    EXPECT_EQ(errors(), QStringList{"Уведомление 9: больше 65536 блоков данных"});
}

TEST_F(FnKtnPagesTest, FailuresOfEveryOperation)
{
    auto* p = open<TfmFNKTN2>();
    // Each button is paired with the method it calls. The whole-notification read fails through
    // FNReadNotificationBlock, and every failure must clear the result memo.
    checkFailures(p,
                  {{&TfmFNKTN2::btnFNSendItemBarcode, Method::FNSendItemBarcode},
                   {&TfmFNKTN2::btnFNCheckItemBarcode, Method::FNCheckItemBarcode},
                   {&TfmFNKTN2::btnFNAcceptMakringCode, Method::FNAcceptMakringCode},
                   {&TfmFNKTN2::btnFNDeclineMarkingCode, Method::FNDeclineMarkingCode},
                   {&TfmFNKTN2::btnFNMarkingClearBuffer, Method::FNMarkingClearBuffer},
                   {&TfmFNKTN2::btnFNGetMarkingCodeWorkStatus, Method::FNGetMarkingCodeWorkStatus},
                   {&TfmFNKTN2::btnFNGetKMServerExchangeStatus, Method::FNGetKMServerExchangeStatus},
                   {&TfmFNKTN2::btnFNBeginReadNotifications, Method::FNBeginReadNotifications},
                   {&TfmFNKTN2::btnFNReadNotificationBlock, Method::FNReadNotificationBlock},
                   {&TfmFNKTN2::btnFNConfirmNotificationRead, Method::FNConfirmNotificationRead},
                   {&TfmFNKTN2::btnReadNotification, Method::FNReadNotificationBlock}},
                  {.clearedMemo = &TfmFNKTN2::memResult});
    // A failed tag of the quantity ends the check before it.
    p->cbItemStatus->setCurrentIndex(1);
    checkFailures(p, {{&TfmFNKTN2::btnFNCheckItemBarcode, Method::GetTagAsTLV}},
                  {.clearedMemo = &TfmFNKTN2::memResult});
}

} // namespace
