// The fiscal-storage status and service page against the emulated register: its listings, the
// calls and properties it writes, the storage states it tells apart, the raw key update with the
// configured service password, the confirmation, the "only on 0" answers and silent failures.
#include "tests/support/page_test_fixture.h"

#include "common/code_pages.h"
#include "platform/emulator/area_fiscal_status.h"
#include "platform/emulator/area_fiscal_storage.h"
#include "platform/emulator/device_status_state.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/fiscal-storage/fmu_fn.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QValidator>

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;
using Button = QPushButton* TfmFN::*;

// Separator printed around the life-phase block of the status listing. It is compared verbatim, so
// its leading space and dash count must match the page's output exactly.
const QString kSep = QStringLiteral(" ----------------------------------------");

// Fixture for the fiscal-storage page. It opens the form lazily, once per test, and wraps button
// presses so each helper returns the memo's lines after the click.
class FnPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Each status call runs the emulator's default handler first and then overwrites the date
        // and time properties. The listing therefore shows a fixed "01.03.2025 12:34:56" instead
        // of the emulator's clock, and the default's result code is passed back unchanged.
        EmulatorControl::script(Method::FNGetStatus, [](emu::CallContext& ctx) {
            const int32_t r = ctx.runDefault();
            ctx.setDate(Prop::Date, kelvane::OleDateTime::fromDate(QDate(2025, 3, 1)));
            ctx.setDate(Prop::Time, kelvane::OleDateTime::fromTime(QTime(12, 34, 56)));
            return r;
        });
    }

    // Caches the opened form in page_, so every helper within one test acts on the same page, memo
    // and field values.
    TfmFN* page()
    {
        if (!page_)
            page_ = open<TfmFN>();
        return page_;
    }
    QStringList memo() { return lines(page()->Memo); }
    // Button is a pointer to a TfmFN member, so case tables can name buttons before the page
    // exists. press() clicks and returns the memo's lines afterwards.
    QStringList run(Button button) { return press(page()->*button, page()->Memo); }
    // The page reads the document number from its edit field, so the number is written there
    // before the search button is pressed.
    QStringList find(int number)
    {
        page()->edtDocumentNumber->setText(QString::number(number));
        return run(&TfmFN::btnFNFindDocument);
    }
    static emu::FiscalStorageState& storage(emu::EmulatedDevice& d) { return emu::fiscalStorage(d); }

    TfmFN* page_ = nullptr;
};

TEST_F(FnPageTest, FormHasTheCaptionControlsAndHints)
{
    TfmFN* p = page();
    EXPECT_EQ(p->objectName(), "fmFN");
    EXPECT_EQ(p->windowTitle(), "Состояние ФН");
    EXPECT_TRUE(p->Memo->isReadOnly());
    EXPECT_EQ(p->edtRequestType->text(), "0");
    EXPECT_EQ(p->edtDocumentNumber->text(), "0");
    EXPECT_EQ(p->findChild<QLabel*>("lblRequestType")->text(), "Код запроса:");
    EXPECT_EQ(p->findChild<QLabel*>("lblDocumentNumber")->text(), "№ документа:");
    // Counts every push button found under the form. Adding or removing a button on the page
    // changes this number.
    EXPECT_EQ(testsupport::pushButtons(p).size(), 24);
    EXPECT_EQ(p->btnUpdateOKPKeys->toolTip(), "Требуется прошивка 13.02.23 и новее");
    EXPECT_EQ(p->btnFNGetStatus->text(), "Запрос статуса ФН");
    EXPECT_EQ(p->btnSave->text(), "Сохранить...");
    // Backspace, tab, "." and digits only.
    int pos = 0;
    // "12a" holds a letter and is refused while typing. "1.2" passes the validator although it is
    // not an integer; the page rejects such text only when a button is pressed.
    QString text = QStringLiteral("12a");
    EXPECT_EQ(p->edtDocumentNumber->validator()->validate(text, pos), QValidator::Invalid);
    text = QStringLiteral("1.2");
    EXPECT_EQ(p->edtDocumentNumber->validator()->validate(text, pos), QValidator::Acceptable);
}

TEST_F(FnPageTest, StatusBlockOfAStorageInFiscalMode)
{
    // The default emulated storage is in life phase 3 with no open document and a closed session,
    // and its last document number is 7. The whole listing is compared, so line order and padding
    // matter.
    const QStringList expected = {
        kSep,
        " Состояние фазы жизни    : 03h, 3",
        kSep,
        "   Проведена настройка ФН: [да]",
        "   Открыт фискальный режим: [да]",
        "   Закрыт фискальный режим: [нет]",
        "   Закончена передача фискальных данных в ОФД: [нет]",
        kSep,
        " Текущий документ        : 00h, Нет открытого документа",
        " Данные документа        : 00h, Нет данных документа",
        " Состояние смены         : 00h, Смена закрыта",
        " Флаги предупреждения    : 00h, 0",
        " Дата и время ФН         : 01.03.2025 12:34:56",
        " Номер ФН                : 9999078900012345",
        " Номер последнего ФД     : 7",
    };
    EXPECT_EQ(run(&TfmFN::btnFNGetStatus), expected);
    // The status press must issue FNGetStatus alone, with no extra driver calls before or after
    // it.
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({"FNGetStatus"}));
    // The result panel must show the text for code 0 after a successful call.
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(FnPageTest, StatusBlockFollowsTheStorageState)
{
    struct Case {
        const char* name;
        std::function<void(emu::EmulatedDevice&)> setUp;
        QStringList present;
    };
    // Each case changes one part of the emulated device and lists only the lines that must appear.
    // The rest of the listing is not compared.
    const std::vector<Case> cases = {
        {"not fiscal",
         [](emu::EmulatedDevice& d) { d.fsLifeState = 1; },
         {" Состояние фазы жизни    : 01h, 1", "   Открыт фискальный режим: [нет]", " Номер последнего ФД     : 0"}},
        {"archive closed",
         [](emu::EmulatedDevice& d) { d.fsLifeState = 7; },
         {" Состояние фазы жизни    : 07h, 7", "   Закрыт фискальный режим: [да]", " Номер последнего ФД     : 8"}},
        {"session open",
         [](emu::EmulatedDevice& d) { d.sessionOpen = true; },
         {" Состояние смены         : 01h, Смена открыта"}},
        {"warnings set",
         [](emu::EmulatedDevice& d) { d.state<emu::FiscalStatusState>().warningFlags = 0x1F; },
         {" Флаги предупреждения    : 1Fh, 31"}},
        {"document open",
         [](emu::EmulatedDevice& d) { d.state<emu::FiscalStatusState>().currentDocument = 0x17; },
         {" Текущий документ        : 17h, Отчет о текущем состоянии расчетов"}},
        {"receipt open",
         [](emu::EmulatedDevice& d) {
             // An open receipt needs an open session as well; the storage then reports current
             // document 04h.
             d.sessionOpen = true;
             d.documentOpen = true;
         },
         {" Текущий документ        : 04h, Кассовый чек", " Состояние смены         : 01h, Смена открыта"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the emulator before each case, so a state set by an earlier case cannot leak into
        // the next one.
        EmulatorControl::reset();
        device(c.setUp);
        const QStringList m = run(&TfmFN::btnFNGetStatus);
        for (const QString& l : c.present)
            EXPECT_TRUE(m.contains(l)) << l.toStdString();
    }
}

TEST_F(FnPageTest, FoundDocumentsByType)
{
    struct Case {
        int number;
        // prefix is false only for document 7, whose two-line listing must match completely. The
        // other cases check only the first lines of longer listings.
        QStringList lines; // the whole listing, or its start when `prefix`
        bool prefix;
    };
    const std::vector<Case> cases = {
        {1,
         {" Тип фиск. документа     : 1, Отчет о регистрации", " Получена ли квитанция из ОФД: [да]",
          " Дата                    : 15.01.2025 10:00:00", " Номер ФД                : 1"},
         true},
        {2,
         {" Тип фиск. документа     : 2, Отчет об открытии смены", " Получена ли квитанция из ОФД: [да]",
          " Дата                    : 15.01.2025 10:10:00", " Номер ФД                : 2"},
         true},
        {3, {" Тип фиск. документа     : 3, Кассовый чек"}, true},
        {7,
         {" Тип фиск. документа     : 41, Бланк строгой отчетности коррекции", " Получена ли квитанция из ОФД: [нет]"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QStringList m = find(c.number);
        if (c.prefix)
            EXPECT_EQ(m.mid(0, c.lines.size()), c.lines);
        else
            EXPECT_EQ(m, c.lines);
    }
    // The document number of the last search (7) must have been written to the driver property
    // before the call.
    EXPECT_EQ(EmulatorControl::journal().back().written(Prop::DocumentNumber), kelvane::DriverVariant(7));

    const QStringList receipt = find(3);
    // Lines from index 5 on are the type-specific part of the listing. A receipt adds its
    // operation type and a sum printed with a comma decimal separator.
    EXPECT_EQ(receipt.mid(5), QStringList({" Тип операции            : 1", " Сумма операции          : 123,45"}));
    EXPECT_EQ(find(2).mid(5), QStringList({" Номер смены             : 1"}));
    EXPECT_EQ(find(6).mid(5), QStringList({" Кол-во неподтвержд. документов: 1",
                                           " Дата 1-го неподтвержд. документа: 05.02.2025 09:00:00"}));
    // A fiscal sign above 2^31 shows unsigned.
    bool ok = false;
    // Index 4 is the fiscal-sign line. mid(27) skips the 27 characters of " Фискальный признак
    // : ", leaving only the number. Parsing it as unsigned and getting more than 0x7FFFFFFF shows
    // that no minus sign was printed.
    EXPECT_GT(find(3)[4].mid(27).toULongLong(&ok), 0x7FFFFFFFull);
    EXPECT_TRUE(ok);
}

TEST_F(FnPageTest, ThirtyTwoBitNumbersShowUnsigned)
{
    // Every unsigned value of the storage at 2^32 - 2 (as the driver's 32-bit property: -2).
    const int32_t big = -2;
    const QString text = QStringLiteral("4294967294");
    // Each of the five methods runs its default first and then overwrites all five counters.
    // Counters a method does not list are simply not shown.
    for (Method m : {Method::FNGetStatus, Method::FNCloseFiscalMode, Method::FNBuildCalculationStateReport,
                     Method::FNGetFreeMemoryResource, Method::FNFindDocument})
        EmulatorControl::script(m, [](emu::CallContext& ctx) {
            const int32_t r = ctx.runDefault();
            for (Prop p : {Prop::DocumentNumber, Prop::FiscalSign, Prop::DocumentCount, Prop::FN5YearResource,
                           Prop::FN30DayResource})
                ctx.setInt(p, big);
            return r;
        });
    struct Case {
        Button button;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {&TfmFN::btnFNGetStatus, {" Номер последнего ФД     : " + text}},
        {&TfmFN::btnFNBuildCalculationStateReport,
         {" Номер ФД                : " + text, " Фискальный признак      : " + text,
          " Кол-во неподтвержденных документов: " + text}},
        {&TfmFN::btnFNGetFreeMemoryResource,
         {" Ресурс данных 5 летнего хранения: " + text + " документов",
          " Ресурс данных 30 дневного хранения: " + text + " Кб"}},
        {&TfmFN::btnFNFindDocument, {" Номер ФД                : " + text, " Фискальный признак      : " + text}},
        // Last: it closes the archive.
        {&TfmFN::btnFNCloseFiscalMode, {" Номер ФД                : " + text, " Фискальный признак      : " + text}},
    };
    // Document 3 exists in the emulator, so the search case yields a full listing. The queued
    // "yes" answers the confirmation that closing the fiscal mode asks for.
    page()->edtDocumentNumber->setText("3");
    dialogs_.answerQuestions({true});
    for (const Case& c : cases) {
        SCOPED_TRACE((page()->*c.button)->text().toStdString());
        const QStringList m = run(c.button);
        for (const QString& l : c.lines)
            EXPECT_TRUE(m.contains(l)) << l.toStdString();
    }
}

TEST_F(FnPageTest, RegistrationBlocksAndTheUnsignedReasonCode)
{
    // Document 5 is a re-registration report whose blocks are located by content rather than by
    // fixed position from the top of the listing.
    const QStringList m = find(5); // re-registration: storage replaced and other reasons
    const QStringList tail = {
        " Код сист. налогообложения: 3",
        " " + QStringLiteral("  ОСН").leftJustified(40) + ": [да]",
        " " + QStringLiteral("  УСН доход").leftJustified(40) + ": [да]",
    };
    const int tax = int(m.indexOf(tail[0]));
    ASSERT_GT(tax, 0);
    EXPECT_EQ(m.mid(tax, 3), tail);
    // The operating mode and the extended flags sit at fixed offsets after the tax-system line: 7
    // lines and 14 lines further on.
    EXPECT_EQ(m[tax + 7], " Режим работы            : 9");
    EXPECT_EQ(m[tax + 14], " Расширенные признаки работы ККТ: 1");
    // The reason code is above 2^31 and must print unsigned. The reason flags it sets follow it
    // directly and end the listing.
    const int reason = int(m.indexOf(" Код причины изменения сведений о ККТ: 2147483649"));
    ASSERT_GT(reason, 0);
    EXPECT_EQ(m[reason - 1], " Код причины перерегистрации: 4");
    EXPECT_EQ(m.mid(reason + 1),
              QStringList({" " + QStringLiteral("  Замена фискального накопителя").leftJustified(40) + ": [да]",
                           " " + QStringLiteral("  Иные причины").leftJustified(40) + ": [да]"}));
}

TEST_F(FnPageTest, MissingDocumentEndsSilently)
{
    page()->Memo->setPlainText("прежний текст");
    EXPECT_TRUE(find(99).isEmpty());
    // A number the emulator does not know leaves code 8 in the panel. Yet no message box appears,
    // and every control is enabled again.
    EXPECT_EQ(panel(), panelText(8));
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(allEnabled(page()));
}

TEST_F(FnPageTest, SimpleQueriesListTheirAnswers)
{
    struct Case {
        Button button;
        const char* method;
        QStringList lines;
    };
    // Each simple query prints a fixed set of lines from the emulator's default answers. The whole
    // listing is compared, line for line.
    const std::vector<Case> cases = {
        {&TfmFN::btnFNGetSerial, "FNGetSerial", {" Номер ФН                : 9999078900012345"}},
        {&TfmFN::btnFNGetExpirationTime,
         "FNGetExpirationTime",
         {" Срок действия ФН        : 15.01.2028", " Кол-во оставшихся отчетов о перерегистрации: 29",
          " Выполнено отчетов о перерегистрации: 1"}},
        {&TfmFN::btnFNGetVersion,
         "FNGetVersion",
         {" Версия ПО ФН            : fn v 2.13.5", " Тип ПО ФН               : 01h, Серийная версия"}},
        {&TfmFN::btnFNGetCurrentSessionParams,
         "FNGetCurrentSessionParams",
         {" Номер смены             : 1", " Состояние смены         : 0", " Номер чека              : 0"}},
        {&TfmFN::btnFNGetImplementation, "FNGetImplementation", {" Исполнение ФН:          : ФН-1.2 исп. 36-3"}},
        {&TfmFN::btnFNGetDocumentSize,
         "FNGetDocumentSize",
         {" Размер текущего документа для ОФД, байт: 0",
          " Размер текущего уведомления о реализации маркированных товаров для ОИСМ, байт: 0"}},
        {&TfmFN::btnFNGetFreeMemoryResource,
         "FNGetFreeMemoryResource",
         {" Ресурс данных 5 летнего хранения: 249993 документов", " Ресурс данных 30 дневного хранения: 512 Кб",
          " Процент заполнения оласти хранения увед. о реализации маркир. товара: 1 %"}},
        {&TfmFN::btnFNGetOSUSupportStatus,
         "FNGetOSUSupportStatus",
         {" Статус поддержки ОСУ:   : 0, ФН поддерживает ОСУ, функция не активна"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Clears the journal before each case, so calledMethods() shows only this button's call.
        EmulatorControl::clearJournal();
        EXPECT_EQ(run(c.button), c.lines);
        EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({c.method}));
        // These queries take no input, so no property may be written before the call.
        EXPECT_TRUE(EmulatorControl::journal()[0].writtenNames().isEmpty());
        EXPECT_EQ(panel(), panelText(0));
    }
}

TEST_F(FnPageTest, FreeMemoryWithoutMarkingStorageOmitsThePercentage)
{
    // Without storage for marking notifications, the fill-percentage line is left out and only the
    // two resource lines remain.
    device([](emu::EmulatedDevice& d) { storage(d).keepsNotifications = false; });
    EXPECT_EQ(run(&TfmFN::btnFNGetFreeMemoryResource).size(), 2);
}

TEST_F(FnPageTest, OSUStatusTexts)
{
    const std::pair<int, QString> cases[] = {{1, "1, ФН поддерживает ОСУ, функция активна"},
                                             {255, "255, ФН не поддерживает ОСУ"},
                                             {7, "7, Неизвестный код ответа"}};
    for (const auto& [status, text] : cases) {
        // The init-capture copies the structured binding into the lambda; capturing a structured
        // binding directly is not allowed before C++20.
        device([status = status](emu::EmulatedDevice& d) { storage(d).osuSupportStatus = status; });
        // Status 1 and 255 have their own texts. Any other value, here 7, falls back to the
        // unknown-answer text.
        EXPECT_EQ(run(&TfmFN::btnFNGetOSUSupportStatus), QStringList({" Статус поддержки ОСУ:   : " + text}));
    }
}

TEST_F(FnPageTest, OnlyOnZeroAnswersLeaveTheMemoEmpty)
{
    // For each listed button its method is forced to return the given code. The memo must end up
    // empty rather than keep earlier text.
    const testsupport::FailureTable<TfmFN> table = {
        {&TfmFN::btnFNGetFreeMemoryResource, Method::FNGetFreeMemoryResource},
        {&TfmFN::btnFNGetImplementation, Method::FNGetImplementation},
        {&TfmFN::btnFNGetDocumentSize, Method::FNGetDocumentSize},
        {&TfmFN::btnFNGetOSUSupportStatus, Method::FNGetOSUSupportStatus},
    };
    // The same table is checked once with 51 and once with 55.
    for (int32_t code : {51, 55})
        checkFailures(page(), table, {.code = code, .clearedMemo = &TfmFN::Memo});
}

TEST_F(FnPageTest, CheckedOperationsEndSilentlyOnAFailure)
{
    // Every listed operation must end silently when its method fails, leaving the memo cleared.
    checkFailures(page(),
                  {{&TfmFN::btnFNGetStatus, Method::FNGetStatus},
                   {&TfmFN::btnFNGetSerial, Method::FNGetSerial},
                   {&TfmFN::btnFNGetExpirationTime, Method::FNGetExpirationTime},
                   {&TfmFN::btnFNGetVersion, Method::FNGetVersion},
                   {&TfmFN::btnFNReadFiscalBarcode, Method::FNReadFiscalBarcode},
                   {&TfmFN::btnFNGetCurrentSessionParams, Method::FNGetCurrentSessionParams},
                   {&TfmFN::btnFNBuildCalculationStateReport, Method::FNBuildCalculationStateReport},
                   {&TfmFN::btnOpenSession, Method::OpenSession},
                   {&TfmFN::btnOpenSession, Method::GetShortECRStatus},
                   {&TfmFN::btnUpdateOKPKeys, Method::ExchangeBytes}},
                  {.clearedMemo = &TfmFN::Memo});
}

TEST_F(FnPageTest, ServiceStepsCallTheirMethodWithTheirInputs)
{
    struct Case {
        Button button;
        const char* method;
        std::function<void(emu::EmulatedDevice&)> state;
        // Set only for the two steps that take an input from the page. Every other step must write
        // nothing before its call.
        std::optional<std::pair<Prop, int>> written;
    };
    const std::vector<Case> cases = {
        {&TfmFN::btnFNResetState, "FNResetState", {}, std::make_pair(Prop::RequestType, 22)},
        {&TfmFN::btnFNCancelDocument, "FNCancelDocument", {}, std::nullopt},
        {&TfmFN::btnFNBeginOpenSession, "FNBeginOpenSession", {}, std::nullopt},
        {&TfmFN::btnFNBeginCloseSession, "FNBeginCloseSession", [](emu::EmulatedDevice& d) { d.sessionOpen = true; },
         std::nullopt},
        {&TfmFN::btnCloseSession, "PrintReportWithCleaning", [](emu::EmulatedDevice& d) { d.sessionOpen = true; },
         std::nullopt},
        {&TfmFN::btnFNBeginCloseFiscalMode, "FNBeginCloseFiscalMode", {}, std::nullopt},
        {&TfmFN::btnFNBeginCalculationStateReport, "FNBeginCalculationStateReport", {}, std::nullopt},
        {&TfmFN::btnFNReadFiscalBarcode, "FNReadFiscalBarcode", {}, std::make_pair(Prop::DocumentNumber, 3)},
    };
    // Both fields are filled once; each step reads at most the one field it needs.
    page()->edtRequestType->setText("22");
    page()->edtDocumentNumber->setText("3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Resets per case, so the single expected method is the only journal entry and earlier
        // steps do not change the storage state.
        EmulatorControl::reset();
        if (c.state)
            device(c.state);
        // Old memo text is put in first, so an empty result shows that the step cleared the memo.
        page()->Memo->setPlainText("прежний текст");
        const QStringList m = run(c.button);
        ASSERT_EQ(EmulatorControl::calledMethods(), QStringList({c.method}));
        // Only the operation's own input is written before the call.
        const emu::JournalEntry entry = EmulatorControl::journal()[0];
        if (c.written) {
            EXPECT_EQ(entry.written(c.written->first), kelvane::DriverVariant(c.written->second));
            EXPECT_EQ(entry.writtenNames(), QStringList({kelvane::info(c.written->first).name}));
        } else {
            EXPECT_TRUE(entry.writtenNames().isEmpty()) << entry.writtenNames().join(',').toStdString();
        }
        EXPECT_EQ(panel(), panelText(0));
        // Only the barcode step leaves output; the others clear the memo and print nothing.
        if (c.button != &TfmFN::btnFNReadFiscalBarcode) {
            EXPECT_TRUE(m.isEmpty());
        }
    }
    // The QR text replaces the memo's whole text.
    EXPECT_TRUE(QRegularExpression("^t=20250115T1015&s=123.45&fn=9999078900012345&i=3&fp=\\d+&n=1$")
                    .match(page()->Memo->toPlainText())
                    .hasMatch())
        << page()->Memo->toPlainText().toStdString();
}

TEST_F(FnPageTest, SessionStepsChangeTheStorageState)
{
    // The steps must run in this order. Beginning the opening makes the storage report document
    // 02h as current.
    page()->btnFNBeginOpenSession->click();
    EXPECT_TRUE(run(&TfmFN::btnFNGetStatus).contains(" Текущий документ        : 02h, Отчет об открытии смены"));
    page()->btnOpenSession->click();
    EXPECT_TRUE(run(&TfmFN::btnFNGetStatus).contains(" Состояние смены         : 01h, Смена открыта"));
    // The emulated storage starts at session 1, so the newly opened session is number 2.
    EXPECT_EQ(run(&TfmFN::btnFNGetCurrentSessionParams)[0], " Номер смены             : 2");
    page()->btnCloseSession->click();
    const QStringList closed = run(&TfmFN::btnFNGetStatus);
    EXPECT_TRUE(closed.contains(" Состояние смены         : 00h, Смена закрыта"));
    // The closing report raises the last document number to 9, and a search for 9 finds that
    // report.
    EXPECT_EQ(closed.last(), " Номер последнего ФД     : 9");
    EXPECT_EQ(find(9)[0], " Тип фиск. документа     : 5, Отчет о закрытии смены");
}

TEST_F(FnPageTest, KeyUpdateStateAfterOpeningASession)
{
    struct Case {
        int code;
        int status;
        QStringList lines;
    };
    // code and status are the emulator's key-update result and status, which the page reads
    // through GetShortECRStatus after opening the session. The expected key counts match the
    // status shifted right by two bits as an unsigned value: 9 gives 2.
    const std::vector<Case> cases = {
        {0, 9, {"ОБНОВЛЕНО КЛЮЧЕЙ: 2, ОШИБОК НЕТ", "Обновление ключей проверки не выполнено."}},
        {254, 0, {"Обновление не требуется"}},
        {255, 2, {"НЕТ СВЯЗИ", "Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки"}},
        {17, 0, {"Нет транспортного соединения"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EmulatorControl::reset();
        // The lambda captures the case by reference, and that is safe here because device()
        // applies it within the same loop pass.
        device([&c](emu::EmulatedDevice& d) {
            auto& s = d.state<emu::DeviceStatusState>();
            s.updateKeysResultCode = c.code;
            s.updateKeysStatus = c.status;
        });
        EXPECT_EQ(run(&TfmFN::btnOpenSession), QStringList({"Состояние обновления ключей:"}) + c.lines);
        EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({"OpenSession", "GetShortECRStatus"}));
    }
    // A session already open: the opening fails, nothing else is asked.
    EmulatorControl::clearJournal();
    EXPECT_TRUE(run(&TfmFN::btnOpenSession).isEmpty());
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({"OpenSession"}));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(FnPageTest, OKPKeyUpdateSendsTheRawCommandWithTheServicePassword)
{
    struct Case {
        QByteArray answer;
        QStringList lines;
    };
    const QString head = QStringLiteral("Результат обновления ключей ОКП: ");
    // The first answer byte selects the text, so the two-byte answer reports 2 just like a single
    // byte of 2. The count phrase follows Russian number agreement. An empty answer prints nothing
    // at all.
    const std::vector<Case> cases = {
        {QByteArray(1, char(0)), {head, "Успешно. 0 ключей обновлено"}},
        {QByteArray(1, char(1)), {head, "Успешно. 1 ключ обновлен"}},
        {QByteArray("\x02\x00", 2), {head, "Успешно. 2 ключа обновлено"}},
        {QByteArray(1, char(254)),
         {head, "Ошибка. См. напечатанное.", " Либо не поддерживается данной прошивкой,", " либо ключи уже обновлены"}},
        {QByteArray(1, char(255)), {head, "Нет связи с сервером ОКП"}},
        {QByteArray(1, char(3)), {head, "Неизвестный ответ"}},
        {QByteArray(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toHex().toStdString());
        EmulatorControl::clearJournal();
        device([&c](emu::EmulatedDevice& d) { storage(d).okpKeyUpdateAnswer = c.answer; });
        EXPECT_EQ(run(&TfmFN::btnUpdateOKPKeys), c.lines);
        const auto journal = EmulatorControl::journal();
        // Each press sends exactly one raw exchange, with binary conversion switched on and the
        // default service password after the FE E1 prefix.
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].method, Method::ExchangeBytes);
        EXPECT_EQ(journal[0].written(Prop::BinaryConversion), kelvane::DriverVariant(1));
        EXPECT_EQ(journal[0].written(Prop::TransferBytes), kelvane::DriverVariant(QStringLiteral("FE E1 0A 0B 0C 0D")));
        EXPECT_EQ(panel(), panelText(0));
    }

    // The password is a setting: another value goes out in its place; a malformed one is ignored.
    for (const auto& [value, sent] : {std::pair<QString, QString>{"01 02 03 04", "FE E1 01 02 03 04"},
                                      std::pair<QString, QString>{"A1B2C3D4", "FE E1 A1 B2 C3 D4"},
                                      std::pair<QString, QString>{"01 02", "FE E1 0A 0B 0C 0D"}}) {
        {
            // The inner braces close the settings object before the click, so the page reads the
            // value just stored.
            auto reg = settings::openParams(settings::OpenMode::Save);
            ASSERT_TRUE(reg);
            reg->setValue(QLatin1String(fmuFN::kServicePasswordKey), value);
        }
        EmulatorControl::clearJournal();
        page()->btnUpdateOKPKeys->click();
        // A password given without spaces is still split into four bytes. A value shorter than
        // four bytes is ignored, and the default is sent instead.
        EXPECT_EQ(EmulatorControl::journal().at(0).written(Prop::TransferBytes), kelvane::DriverVariant(sent));
        // The register takes only its own service password.
        EXPECT_EQ(panel(), panelText(sent.endsWith(QStringLiteral("0A 0B 0C 0D")) ? 0 : emu::codes::kWrongPassword));
    }
}

TEST_F(FnPageTest, ClosingTheFiscalModeAsksFirst)
{
    page()->Memo->setPlainText("прежний текст");
    // The first press is declined. The memo keeps its text and no driver method is called.
    dialogs_.answerQuestions({false});
    page()->btnFNCloseFiscalMode->click();
    EXPECT_EQ(memo(), QStringList({"прежний текст"}));
    EXPECT_TRUE(EmulatorControl::calledMethods().isEmpty());
    ASSERT_EQ(dialogs_.count(testsupport::ScriptedDialogs::Kind::WarningOkCancel), 1);
    EXPECT_EQ(dialogs_.shown()[0].title, "Закрытие фискального режима?");
    EXPECT_EQ(dialogs_.shown()[0].text,
              "Вы уверены, что хотите произвести закрытие фискального режима?\nДанное действие необратимо.");

    // After confirming, the storage answers with document 8 and a fiscal sign, and its status then
    // reports life phase 7.
    dialogs_.answerQuestions({true});
    const QStringList m = run(&TfmFN::btnFNCloseFiscalMode);
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({"FNCloseFiscalMode"}));
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], " Номер ФД                : 8");
    EXPECT_TRUE(m[1].startsWith(" Фискальный признак      : "));
    EXPECT_TRUE(run(&TfmFN::btnFNGetStatus).contains(" Состояние фазы жизни    : 07h, 7"));
}

TEST_F(FnPageTest, SettlementReportAndCounterSync)
{
    // Three unsent documents and the time of the first one are set, so the report prints both.
    // m[1], the fiscal sign, is not checked because it varies.
    device([](emu::EmulatedDevice& d) {
        auto& s = d.state<emu::FiscalStatusState>();
        s.unsentCount = 3;
        s.firstUnsentAt = QDateTime(QDate(2025, 2, 1), QTime(9, 30));
    });
    const QStringList m = run(&TfmFN::btnFNBuildCalculationStateReport);
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m[0], " Номер ФД                : 8");
    EXPECT_EQ(m[2], " Кол-во неподтвержденных документов: 3");
    EXPECT_EQ(m[3], " Дата первого неподтвержденного документа: 01.02.2025 09:30:00");

    // The sync does not clear the memo and leaves its result to the panel.
    EmulatorControl::forceResult(Method::FNCountersSync, 2);
    EXPECT_EQ(run(&TfmFN::btnFNCountersSync), m);
    EXPECT_TRUE(panel().startsWith("(2) "));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(FnPageTest, NonNumericInputIsRefusedBeforeTheDriverIsCalled)
{
    // "1.5" passes the typing validator, but the page refuses it on the press. It shows an error
    // naming the field, calls no driver method and re-enables the controls.
    page()->edtDocumentNumber->setText("1.5");
    page()->btnFNFindDocument->click();
    EXPECT_TRUE(EmulatorControl::calledMethods().isEmpty());
    EXPECT_EQ(dialogs_.texts(testsupport::ScriptedDialogs::Kind::Error),
              QStringList({"Некорректное значение в поле \"№ документа\""}));
    EXPECT_TRUE(allEnabled(page()));
}

// The memo is saved as a new text file of this system: UTF-8, lines ended by LF.
TEST_F(FnPageTest, SaveWritesTheMemoInUtf8WithLineFeeds)
{
    // dir_ is the fixture's directory for files made during the test.
    const QString path = dir_.filePath("fn.txt");
    run(&TfmFN::btnFNGetSerial);
    dialogs_.answerFiles({path});
    page()->btnSave->click();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds only the memo's text, with its one line ended by LF.
    EXPECT_EQ(f.readAll(), QStringLiteral(" Номер ФН                : 9999078900012345\n").toUtf8());
    ASSERT_EQ(dialogs_.count(testsupport::ScriptedDialogs::Kind::Save), 1);
    EXPECT_EQ(dialogs_.shown()[0].request.defaultSuffix, "txt");

    // An empty file name answers the dialog as if it were cancelled.
    dialogs_.answerFiles({QString()}); // cancelled: nothing written
    // The memo is changed before the cancelled save, so a write would give the file different
    // contents.
    page()->Memo->setPlainText("другое");
    page()->btnSave->click();
    f.seek(0);
    EXPECT_EQ(QFile(path).size(), f.size());
}

TEST(FnTexts, UpdateKeysAndOKPTexts)
{
    // Result lines are joined with "\n". A status of -1 gives a key count of 1073741823, which is
    // 0xFFFFFFFF shifted right by two bits as unsigned.
    EXPECT_EQ(fmuFN::GetUpdateKeysResult(0, -1),
              "ОБНОВЛЕНО КЛЮЧЕЙ: 1073741823, ОШИБОК НЕТ\n"
              "Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки");
    EXPECT_EQ(fmuFN::ReasonCodeExBitText(21), "Изменение версии ФФД");
    // Bit 21 has a reason text, while bits 22 and 30 give an empty string.
    EXPECT_TRUE(fmuFN::ReasonCodeExBitText(22).isEmpty());
    EXPECT_TRUE(fmuFN::ReasonCodeExBitText(30).isEmpty());
}

} // namespace
