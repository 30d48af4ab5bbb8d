// The status query page against the emulated register: its listings line by line, the calls and
// properties it writes, the register states and models it tells apart, and silent failures.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/device_status_state.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/status-print/fmu_device_status.h"

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;

// The separator the page writes between the blocks of every listing; the expected listings below
// use it whole, so its exact text matters.
const QString kSep = QStringLiteral(" ----------------------------------------");

// Fixture for the status page: it fixes the clock in both status answers and opens one page per
// test, on first use.
class DeviceStatusPageTest : public PageTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; the two scripts below then apply to every test of this
        // fixture unless a test resets the emulator.
        PageTest::SetUp();
        // A fixed clock reading in the answers, so that the listings can be compared whole.
        for (Method m : {Method::GetECRStatus, Method::GetShortECRStatus})
            EmulatorControl::script(m, [](emu::CallContext& ctx) {
                // The emulator's ordinary answer is built first and its result code is returned
                // unchanged, so only the date and time are replaced, e.g. the listing then shows
                // "01.03.2025" and "12:34:56" on every run.
                const int32_t r = ctx.runDefault();
                ctx.setDate(Prop::Date, kelvane::OleDateTime::fromDate(QDate(2025, 3, 1)));
                ctx.setDate(Prop::Time, kelvane::OleDateTime::fromTime(QTime(12, 34, 56)));
                return r;
            });
    }

    // Opens the page on the first call only and caches it in page_, so memo(), run() and direct
    // page() calls in one test all work on the same page; a test that calls the driver first, as
    // the short-status one does, gets the page opened only when it runs a button.
    TfmDeviceStatus* page()
    {
        if (!page_)
            page_ = open<TfmDeviceStatus>();
        return page_;
    }
    // The memo's current text split into lines, without pressing anything.
    QStringList memo() { return lines(page()->Memo); }
    // Takes a pointer to one of the page's button members, so a test names the button by member;
    // press clicks it and gives back the memo lines read afterwards.
    QStringList run(QPushButton*(TfmDeviceStatus::*button)) { return press(page()->*button, page()->Memo); }

    // Null until page() opens the page.
    TfmDeviceStatus* page_ = nullptr;
};

// Checks the form's identity, the read-only unwrapped memo, each button's caption, the tooltips
// that name driver methods, and that the window placed the page as sub page 0 of its group.
TEST_F(DeviceStatusPageTest, FormHasTheCaptionControlsAndHints)
{
    TfmDeviceStatus* p = page();
    EXPECT_EQ(p->objectName(), "fmDeviceStatus");
    EXPECT_EQ(p->windowTitle(), "Запросы");
    EXPECT_TRUE(p->Memo->isReadOnly());
    EXPECT_EQ(p->Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    const QList<QPair<QString, QString>> buttons = {{"btnEcrStatus", "Длинный запрос"},
                                                    {"btnShortEcrStatus", "Краткий запрос"},
                                                    {"btnDeviceMetrics", "Параметры устройства"},
                                                    {"btnResetPrinter", "Сбросить состояние"},
                                                    {"btnGetModelParams", "Параметры модели"},
                                                    {"btnDriverVersion", "Версия драйвера"},
                                                    {"btnTables", "Таблицы..."},
                                                    {"btnErrorList", "Описания ошибок"},
                                                    {"btnSerial", "Заводской номер"}};
    // Buttons are looked up by object name, so a renamed button fails here with its name rather
    // than crashing on a null pointer below.
    for (const auto& [name, caption] : buttons) {
        auto* b = p->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        EXPECT_EQ(b->text(), caption);
    }
    EXPECT_EQ(p->btnEcrStatus->toolTip(), "GetECRStatus");
    EXPECT_EQ(p->btnTables->toolTip(), "ShowTablesDlg");
    EXPECT_EQ(window_->GroupPage(place().group)->SubPage(0), p);
}

// With the default emulated device the long listing has no fiscal-memory blocks and 14 flag lines;
// compared whole, so any change in order, padding or text shows up.
TEST_F(DeviceStatusPageTest, LongStatusOfAFiscalRegister)
{
    const QStringList expected = {
        "",
        kSep,
        " Запрос состояния:",
        kSep,
        " Режим: ",
        "  4, Закрытая смена",
        kSep,
        " Версия ПО                 : C.1",
        " Сборка ПО                 : 62147",
        " Дата ПО                   : 15.03.2024",
        kSep,
        " Подрежим                  : 0, Бумага есть",
        " Статус режима             : 0",
        " Номер ККМ в зале          : 1",
        " Номер документа           : 0",
        " Интерфейс подключения     : 0, RS-232",
        " Последняя закрытая смена  : 1",
        " Дата                      : 01.03.2025",
        " Время                     : 12:34:56",
        " Заводской номер           : 0012345678901234",
        " ИНН                       : 7701234560",
        kSep,
        " Флаги кассовой техники    : 0292h, 658",
        kSep,
        " Увеличенная точность количества  : [нет]",
        " Бумага на выходе из накопителя   : [нет]",
        " Бумага на входе в накопитель     : [нет]",
        " Денежный ящик открыт             : [нет]",
        " Крышка корпуса поднята           : [нет]",
        " Рычаг термоголовки чека опущен   : [да]",
        " Рычаг термоголовки журнала опущен: [нет]",
        " Оптический датчик чека           : [да]",
        " Оптический датчик журнала        : [нет]",
        " 2 знака после запятой в цене     : [да]",
        " Нижний датчик ПД                 : [нет]",
        " Верхний датчик ПД                : [нет]",
        " Рулон чековой ленты              : [да]",
        " Рулон контрольной ленты          : [нет]",
        kSep,
    };
    EXPECT_EQ(run(&TfmDeviceStatus::btnEcrStatus), expected);
    // The status, then CapFN, CapCashCore and CapSKNO, each asked once.
    const auto journal = EmulatorControl::journal();
    // Entry 0 of the journal is GetECRStatus, so the three capability reads are entries 1 to 3,
    // each checked against the parameter number it wrote.
    ASSERT_EQ(EmulatorControl::calledMethods(),
              QStringList({"GetECRStatus", "ReadModelParamValue", "ReadModelParamValue", "ReadModelParamValue"}));
    const int numbers[] = {71, 28, 57};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(journal[size_t(i + 1)].written(Prop::ModelParamNumber), kelvane::DriverVariant(numbers[i]));
    // The cursor is back at the start after writing, so the listing is shown from its first line.
    EXPECT_EQ(page()->Memo->textCursor().position(), 0);
    // The result panel shows the success code 0 of the last call.
    EXPECT_EQ(panel(), panelText(0));
    // Every control is enabled again once the listing is done.
    EXPECT_TRUE(allEnabled(page()));
}

// Without fiscal storage and with the second fiscal memory present, the fiscal-memory lines appear
// among the usual ones.
TEST_F(DeviceStatusPageTest, LongStatusWithoutFiscalStorageHasTheFiscalMemoryBlocks)
{
    device([](emu::EmulatedDevice& d) {
        d.fsPresent = false;
        d.state<emu::DeviceStatusState>().fm2Present = true;
    });
    const QStringList m = run(&TfmDeviceStatus::btnEcrStatus);
    const QStringList fmLines = {
        " Версия ПО ФП              : C.1",          " Количество фискализаций   : 1",
        " Осталось фискализаций     : 11",           " Свободных записей в ФП    : 2000",
        " ЭКЛЗ почти заполнена             : [нет]", " ЭКЛЗ есть                        : [нет]",
        " Флаги ФП                  : 07h, 7",       " Батарея ФП заряжена более 80 %   : [да]",
        " ФП2 есть                         : [да]",  " ФП1 есть                         : [да]",
    };
    for (const QString& l : fmLines)
        EXPECT_TRUE(m.contains(l)) << l.toStdString();
    // 16 flag lines between the flag word's separator and the next separator.
    const int flags = int(m.indexOf(" Флаги кассовой техники    : 0292h, 658"));
    ASSERT_GT(flags, 0);
    EXPECT_EQ(m.indexOf(kSep, flags + 2) - (flags + 2), 16);
    // With no CashCore or tax-control block the listing ends with the flag block's separator.
    EXPECT_EQ(m.last(), kSep);
}

// The fullest long listing: every block the page can write without fiscal storage, compared whole
// so their order is fixed.
TEST_F(DeviceStatusPageTest, LongStatusWithoutFiscalStorageWithCashCoreAndTaxControlUnitInOrder)
{
    // The second and third of the capability parameters the long status reads are set on, so both
    // extra blocks are written.
    EmulatorControl::presetModelParam(28, true);
    EmulatorControl::presetModelParam(57, true);
    device([](emu::EmulatedDevice& d) {
        d.fsPresent = false;
        auto& s = d.state<emu::DeviceStatusState>();
        // Bits 0 and 11 set: the first and the twelfth bit lines, "Занят" and "СКНО исправно", are
        // the only ones shown as [да].
        s.sknoStatus = 0x0801;
        s.batteryLow = true;
        // Type 1 gives the last-record line "Сменный итог"; the line only appears without fiscal
        // storage.
        s.lastFmRecordType = 1;
    });
    const QStringList expected = {
        "",
        kSep,
        " Запрос состояния:",
        kSep,
        " Режим: ",
        "  4, Закрытая смена",
        kSep,
        " Версия ПО                 : C.1",
        " Сборка ПО                 : 62147",
        " Дата ПО                   : 15.03.2024",
        kSep,
        " Версия ПО ФП              : C.1",
        " Сборка ПО ФП              : 62147",
        " Дата ПО ФП                : 15.03.2024",
        kSep,
        " Подрежим                  : 0, Бумага есть",
        " Статус режима             : 0",
        " Номер ККМ в зале          : 1",
        " Номер документа           : 0",
        " Интерфейс подключения     : 0, RS-232",
        " Количество фискализаций   : 1",
        " Осталось фискализаций     : 11",
        " Последняя закрытая смена  : 0",
        " Свободных записей в ФП    : 2000",
        " Дата                      : 01.03.2025",
        " Время                     : 12:34:56",
        " Заводской номер           : 0012345678901234",
        " ИНН                       : 7701234560",
        kSep,
        " Флаги кассовой техники    : 0292h, 658",
        kSep,
        " Увеличенная точность количества  : [нет]",
        " Бумага на выходе из накопителя   : [нет]",
        " Бумага на входе в накопитель     : [нет]",
        " ЭКЛЗ почти заполнена             : [нет]",
        " Денежный ящик открыт             : [нет]",
        " Крышка корпуса поднята           : [нет]",
        " Рычаг термоголовки чека опущен   : [да]",
        " Рычаг термоголовки журнала опущен: [нет]",
        " Оптический датчик чека           : [да]",
        " Оптический датчик журнала        : [нет]",
        " ЭКЛЗ есть                        : [нет]",
        " 2 знака после запятой в цене     : [да]",
        " Нижний датчик ПД                 : [нет]",
        " Верхний датчик ПД                : [нет]",
        " Рулон чековой ленты              : [да]",
        " Рулон контрольной ленты          : [нет]",
        kSep,
        " Флаги ФП                  : 15h, 21",
        kSep,
        " 24 часа в ФП кончились           : [нет]",
        " Смена в ФП открыта               : [нет]",
        " Последняя запись в ФП повреждена : [нет]",
        " Батарея ФП заряжена более 80 %   : [нет]",
        " Переполнение ФП                  : [нет]",
        " ФП2 есть                         : [нет]",
        " ФП1 есть                         : [да]",
        kSep,
        " Режим АСПД                       : [нет]",
        " Блокировка ККТ по неверному паролю НИ: [нет]",
        " Повреждены 3 или более записей   : [нет]",
        " Повреждена запись фискализации   : [нет]",
        " Тип последней записи ФП   : Сменный итог",
        kSep,
        "Статус СКНО: 0801h",
        "Занят: [да]",
        "СКЗИ: [нет]",
        "Соединение с сервером: [нет]",
        "Запрет обслуживания по окончанию сертификата СКЗИ: [нет]",
        "Запрет обслуживания по не переданным суточным (сменным) отчетам (Z-отчетам): [нет]",
        "Запрет обслуживания по переполнению памяти СКНО: [нет]",
        "Идентификация прошла успешно: [нет]",
        "Смена открыта: [нет]",
        "Не завершена процедура по переданному документу: [нет]",
        "Наличие в памяти СКНО не переданных документов: [нет]",
        "Превышен максимальный размер электронного кассового документа: [нет]",
        "СКНО исправно: [да]",
    };
    EXPECT_EQ(run(&TfmDeviceStatus::btnEcrStatus), expected);
}

TEST_F(DeviceStatusPageTest, LongStatusBlocksFollowTheModel)
{
    // One scenario: a trace name, a setup run on a freshly reset emulator, and lines that must and
    // must not appear; only chosen lines are checked, not whole listings.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QStringList present;
        QStringList absent;
    };
    const std::vector<Case> cases = {
        {"CashCore with FN",
         [] {
             // With fiscal storage present the CashCore block still lists the ASPD mode, but the
             // last-record-type line is left out, as the absent list checks.
             EmulatorControl::presetModelParam(28, true);
             device([](emu::EmulatedDevice& d) { d.state<emu::DeviceStatusState>().aspdMode = true; });
         },
         {" Режим АСПД                       : [да]", " Блокировка ККТ по неверному паролю НИ: [нет]"},
         {" Тип последней записи ФП   : Фиск./активиз. ЭКЛЗ"}},
        {"CashCore without FN",
         [] {
             EmulatorControl::presetModelParam(28, true);
             device([](emu::EmulatedDevice& d) {
                 d.fsPresent = false;
                 d.state<emu::DeviceStatusState>().lastFmRecordType = 1;
             });
         },
         {" Повреждены 3 или более записей   : [нет]", " Тип последней записи ФП   : Сменный итог"},
         {}},
        {"tax-control unit",
         [] {
             EmulatorControl::presetModelParam(57, true);
             device([](emu::EmulatedDevice& d) { d.state<emu::DeviceStatusState>().sknoStatus = 0x0801; });
         },
         {"Статус СКНО: 0801h", "Занят: [да]", "СКЗИ: [нет]", "СКНО исправно: [да]"},
         {}},
        {"port 4",
         [] { device([](emu::EmulatedDevice& d) { d.state<emu::DeviceStatusState>().portNumber = 4; }); },
         {" Интерфейс подключения     : 4, неизвестный тип"},
         {}},
        {"session open",
         [] {
             device([](emu::EmulatedDevice& d) {
                 d.sessionOpen = true;
                 // A session opened at the device's current time is within its 24 hours, so mode 2
                 // reads "24 часа не кончились".
                 d.sessionOpenedAt = d.now();
             });
         },
         {"  2, Открытая смена, 24 часа не кончились"},
         {}},
        {"receipt open",
         [] {
             device([](emu::EmulatedDevice& d) {
                 d.sessionOpen = true;
                 d.documentOpen = true;
                 // An open document makes mode 8, and its type 2 shows as the mode status.
                 d.documentType = 2;
             });
         },
         {"  8, Открытый документ", " Статус режима             : 2"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset emulator, so presets and device changes of one case don't
        // carry into the next.
        EmulatorControl::reset();
        EmulatorControl::script(Method::GetECRStatus, [](emu::CallContext& ctx) { return ctx.runDefault(); });
        c.setUp();
        const QStringList m = run(&TfmDeviceStatus::btnEcrStatus);
        for (const QString& l : c.present)
            EXPECT_TRUE(m.contains(l)) << l.toStdString();
        for (const QString& l : c.absent)
            EXPECT_FALSE(m.contains(l)) << l.toStdString();
        // Whatever the model, the listing is never left empty.
        EXPECT_FALSE(m.isEmpty());
    }
}

// The tax-control block is the last one: its status line follows a separator and twelve bit lines
// end the listing, with no closing separator.
TEST_F(DeviceStatusPageTest, TaxControlUnitBlockListsTwelveBitsAfterTheClosingSeparator)
{
    EmulatorControl::presetModelParam(57, true);
    device([](emu::EmulatedDevice& d) { d.state<emu::DeviceStatusState>().sknoStatus = 0x0801; });
    const QStringList m = run(&TfmDeviceStatus::btnEcrStatus);
    const int at = int(m.indexOf("Статус СКНО: 0801h"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(m[at - 1], kSep);
    // The status line plus its 12 bit lines take the last 13 places, so the listing's size is at +
    // 13.
    EXPECT_EQ(m.size(), at + 13);
    int yes = 0;
    for (int i = at + 1; i < m.size(); ++i)
        yes += m[i].endsWith(": [да]") ? 1 : 0;
    // 0x0801 sets exactly two bits, so exactly two lines end in [да].
    EXPECT_EQ(yes, 2);
    EXPECT_EQ(m[at + 5], "Запрет обслуживания по не переданным суточным (сменным) отчетам (Z-отчетам): [нет]");
}

// The register's state is built with real driver calls, so the short status reflects an earlier
// mode and a print that was refused.
TEST_F(DeviceStatusPageTest, ShortStatusShowsThePreviousModeAndTheLastPrint)
{
    // A receipt opened and cancelled in an open session, then a print refused for want of paper.
    kelvane::Kelvane k;
    ASSERT_EQ(k.OpenSession(), 0);
    // The receipt type is set before OpenCheck; the receipt is then cancelled so the session stays
    // open.
    k.setCheckType(0);
    ASSERT_EQ(k.OpenCheck(), 0);
    ASSERT_EQ(k.CancelCheck(), 0);
    // Removing the receipt ribbon makes the next PrintString fail with kNoReceiptPaper, which the
    // register keeps as its last print result.
    device([](emu::EmulatedDevice& d) { d.sensors.receiptRibbonPresent = false; });
    k.setStringForPrinting(QStringLiteral("строка"));
    ASSERT_EQ(k.PrintString(), emu::codes::kNoReceiptPaper);
    const QStringList m = run(&TfmDeviceStatus::btnShortEcrStatus);
    EXPECT_TRUE(m.contains(" Предыдущий режим ККТ      : 8")) << m.join('\n').toStdString();
    EXPECT_TRUE(m.contains(" Результат последней печати: 107")) << m.join('\n').toStdString();
}

TEST_F(DeviceStatusPageTest, ShortStatusOfAFiscalRegister)
{
    // The stored print result 3 must appear as is in "Результат последней печати".
    device([](emu::EmulatedDevice& d) { d.lastPrintResult = 3; });
    const QStringList m = run(&TfmDeviceStatus::btnShortEcrStatus);
    const QStringList head = {
        "",
        kSep,
        " Краткий запрос состояния:",
        kSep,
        " Режим: ",
        " 4, Закрытая смена",
        kSep,
        " Подрежим                  : 0, Бумага есть",
        " Статус режима             : 0",
        " Количество операций в чеке: 0",
        " Напряжение батареи, В     : 3,12",
        " Напряжение источника, В   : 24,30",
        " Предыдущий режим ККТ      : 4",
        " Температура ТПГ           : 28",
        " Результат последней печати: 3",
        kSep,
        " Флаги кассовой техники    : 0292h, 658",
        kSep,
    };
    // The 18 head lines, 14 flag lines of a fiscal register, and one closing separator.
    ASSERT_EQ(m.size(), head.size() + 14 + 1);
    EXPECT_EQ(m.mid(0, head.size()), head);
    EXPECT_EQ(m.last(), kSep);
    // The model (32) is asked before CapLastPrintResult (50), CapFN (71) in the flag block.
    QList<int> asked;
    for (const emu::JournalEntry& e : EmulatorControl::journal())
        if (e.method == Method::ReadModelParamValue)
            asked << std::get<int32_t>(*e.written(Prop::ModelParamNumber));
    EXPECT_EQ(asked, QList<int>({32, 50, 71}));
    EXPECT_EQ(page()->Memo->textCursor().position(), 0);
}

// With the model preset to 254 the short status adds three key-update lines, checked here as a
// block of consecutive lines.
TEST_F(DeviceStatusPageTest, ShortStatusKeyUpdateLinesOfModel254)
{
    struct Case {
        int code;
        int status;
        QString codeLine;
        QString statusLine;
        QString countLine;
    };
    // Codes without a known status text leave the status line ending in ", " with nothing after
    // it, as statuses 0 and 12 show.
    const std::vector<Case> cases = {
        {0, 5, " Код ошибки при обновлении ключей: 0, ОБНОВЛЕНО КЛЮЧЕЙ: 1, ОШИБОК НЕТ",
         " Статус обновления ключей  : 5, Требуется обновление", " Кол-во обновленных ключей : 1"},
        {254, 2, " Код ошибки при обновлении ключей: 254, Обновление не производилось, потому что не требуется",
         " Статус обновления ключей  : 2, Требуется срочное обновление", " Кол-во обновленных ключей : 0"},
        {255, 0, " Код ошибки при обновлении ключей: 255, Нет связи с сервером АС ОКП",
         " Статус обновления ключей  : 0, ", " Кол-во обновленных ключей : 0"},
        {17, 12, " Код ошибки при обновлении ключей: 17, Нет транспортного соединения",
         " Статус обновления ключей  : 12, ", " Кол-во обновленных ключей : 3"},
    };
    EmulatorControl::presetModelParam(32, 254);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // No reset between these cases, so the page, the model preset and earlier device changes
        // carry over; each case only overwrites the two key fields.
        device([&c](emu::EmulatedDevice& d) {
            auto& s = d.state<emu::DeviceStatusState>();
            s.updateKeysResultCode = c.code;
            s.updateKeysStatus = c.status;
        });
        const QStringList m = run(&TfmDeviceStatus::btnShortEcrStatus);
        const int at = int(m.indexOf(c.codeLine));
        ASSERT_GT(at, 0);
        EXPECT_EQ(m[at + 1], c.statusLine);
        EXPECT_EQ(m[at + 2], c.countLine);
    }
}

// With the print-result capability off and no fiscal storage, neither the key lines nor the
// print-result line are written.
TEST_F(DeviceStatusPageTest, ShortStatusWithoutKeyModelOrPrintResultOmitsThoseLines)
{
    EmulatorControl::presetModelParam(50, false);
    device([](emu::EmulatedDevice& d) { d.fsPresent = false; });
    const QStringList m = run(&TfmDeviceStatus::btnShortEcrStatus);
    for (const QString& l : m) {
        EXPECT_FALSE(l.contains("ключей")) << l.toStdString();
        EXPECT_FALSE(l.contains("Результат последней печати"));
    }
    const int flags = int(m.indexOf(" Флаги кассовой техники    : 0292h, 658"));
    // If the flag line is at f, the separator is at f + 1, flags run from f + 2 to f + 17 and the
    // closing separator at f + 18 makes size f + 19, so 19 - 2 - 1 = 16.
    EXPECT_EQ(m.size() - (flags + 2) - 1, 16); // 16 flag lines, then the separator
}

TEST_F(DeviceStatusPageTest, PrinterParametersAndDriverVersion)
{
    EXPECT_EQ(run(&TfmDeviceStatus::btnDeviceMetrics),
              QStringList({"", kSep, " Параметры принтера:", kSep, " Кодовая страница    : 0, Русский язык",
                           " Описание устройства : ПЕННЕКС-01Ф", " Версия протокола    : 1", " Подверсия протокола : 0",
                           " Тип устройства      : 0", " Подтип устройства   : 4", " Модель устройства   : 19"}));
    // The printer listing needs only GetDeviceMetrics.
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({"GetDeviceMetrics"}));

    EmulatorControl::clearJournal();
    EXPECT_EQ(run(&TfmDeviceStatus::btnDriverVersion),
              QStringList({"", kSep, " Версия драйвера:", kSep, " Версия        : 4", " Подверсия     : 15",
                           " Релиз         : 0", " Сборка        : 711", " Полная версия : 4.15.0.711"}));
    // The driver version comes without any call to the device, so the journal stays empty.
    EXPECT_TRUE(EmulatorControl::calledMethods().isEmpty());
}

TEST_F(DeviceStatusPageTest, ModelParametersByIndex)
{
    // Four header lines (empty, separator, title, separator) come before one line per model
    // parameter.
    const QStringList m = run(&TfmDeviceStatus::btnGetModelParams);
    ASSERT_GT(m.size(), 4);
    EXPECT_EQ(m[2], " Параметры Модели:");
    // Each line is a space, then the 1-based index right-aligned in four places with the name,
    // padded to 44, then ": " and the value; booleans show as [да] or [нет].
    EXPECT_EQ(m[4], " " + QStringLiteral("   1. CapJrnSensor").leftJustified(44) + ": [нет]");
    EXPECT_TRUE(m.contains(" " + QStringLiteral("  24. Font1Width").leftJustified(44) + ": 48"));
    EXPECT_TRUE(m.contains(" " + QStringLiteral("  71. CapFN").leftJustified(44) + ": [да]"));
    const auto journal = EmulatorControl::journal();
    // One GetDeviceMetrics, then one ReadModelParam per listed parameter, so the journal has 1 +
    // (size - 4) entries.
    ASSERT_EQ(int(journal.size()), 1 + (m.size() - 4));
    EXPECT_EQ(journal[0].method, Method::GetDeviceMetrics);
    for (size_t i = 1; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].method, Method::ReadModelParam);
        // The parameters are read by 0-based index, while the listing numbers them from 1.
        EXPECT_EQ(journal[i].written(Prop::ModelParamIndex), kelvane::DriverVariant(int32_t(i - 1)));
    }

    // A floating-point value is shown unrounded with the program's decimal separator.
    EmulatorControl::presetModelParam(24, 12.0625);
    // 12.0625 is shown as "12,0625": all digits kept and a comma as separator.
    EXPECT_TRUE(run(&TfmDeviceStatus::btnGetModelParams)
                    .contains(" " + QStringLiteral("  24. Font1Width").leftJustified(44) + ": 12,0625"));
}

TEST_F(DeviceStatusPageTest, ModelParametersStopAtTheFirstFailureOrShowNoneForCountZero)
{
    // The third read fails with 115, so only the first two parameter lines are written and the
    // panel shows 115.
    EmulatorControl::forceResults(Method::ReadModelParam, {0, 0, 115});
    EXPECT_EQ(run(&TfmDeviceStatus::btnGetModelParams).size(), 4 + 2);
    EXPECT_EQ(panel(), panelText(115));

    // A parameter count of 0 after an otherwise normal answer leaves only the header and no
    // ReadModelParam calls.
    EmulatorControl::script(Method::GetDeviceMetrics, [](emu::CallContext& ctx) {
        const int32_t r = ctx.runDefault();
        ctx.setInt(Prop::ModelParamCount, 0);
        return r;
    });
    EmulatorControl::clearJournal();
    EXPECT_EQ(run(&TfmDeviceStatus::btnGetModelParams), QStringList({"", kSep, " Параметры Модели:", kSep}));
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({"GetDeviceMetrics"}));
}

TEST_F(DeviceStatusPageTest, ErrorTextsListEveryCodeOrStopAtTheFirstUnknown)
{
    QStringList m = run(&TfmDeviceStatus::btnErrorList);
    // Four header lines and one line per code 0 to 255.
    ASSERT_EQ(m.size(), 4 + 256);
    EXPECT_EQ(m[2], " Описания ошибок");
    EXPECT_EQ(m[4], " 00: Ошибок нет");
    // Codes are shown as two upper-case hex digits, so the line for code 0x73 sits at index 4 +
    // 0x73.
    EXPECT_EQ(m[4 + 0x73], " 73: Команда не поддерживается в данном режиме");
    EXPECT_TRUE(m[4 + 255].startsWith(" FF: "));

    // A driver that knows codes 0 to 9 only.
    EmulatorControl::script(Method::ReadErrorDescription, [](emu::CallContext& ctx) {
        // Codes below 10 get the normal text, others fail with -6; the listing stops at the first
        // failure.
        return ctx.getInt(Prop::ErrorCode) < 10 ? ctx.runDefault() : ctx.fail(-6);
    });
    EmulatorControl::clearJournal();
    m = run(&TfmDeviceStatus::btnErrorList);
    EXPECT_EQ(m.size(), 4 + 10);
    // The last call asked for code 10, the one that failed, and no code after it was tried.
    EXPECT_EQ(EmulatorControl::journal().back().written(Prop::ErrorCode), kelvane::DriverVariant(10));
}

TEST_F(DeviceStatusPageTest, SerialNumberLineIsWrittenWhateverTheResult)
{
    // The serial listing is a single line, with no header or separators.
    EXPECT_EQ(run(&TfmDeviceStatus::btnSerial), QStringList({" Заводской номер           : 0012345678901234"}));
    FreeDriver(); // a fresh driver object: SerialNumber is empty
    EmulatorControl::forceResult(Method::ReadSerialNumber, 115);
    // With a failed read and an empty serial number the line says "не введен" instead of being
    // skipped.
    EXPECT_EQ(run(&TfmDeviceStatus::btnSerial), QStringList({" Заводской номер           : не введен"}));
    EXPECT_EQ(panel(), panelText(115));
    // The failure only shows in the result panel; no message box is raised.
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// Neither reset nor the tables dialog writes to the memo, so earlier text stays.
TEST_F(DeviceStatusPageTest, ResetAndTablesLeaveTheMemo)
{
    page()->Memo->setPlainText("прежний текст");
    page()->btnResetPrinter->click();
    page()->btnTables->click();
    EXPECT_EQ(memo(), QStringList({"прежний текст"}));
    const auto journal = EmulatorControl::journal();
    ASSERT_EQ(EmulatorControl::calledMethods(), QStringList({"ResetECR", "ShowTablesDlg"}));
    // Entry 1 is ShowTablesDlg, which must be given a nonzero parent window.
    const auto parent = journal[1].written(Prop::ParentWnd);
    ASSERT_TRUE(parent.has_value());
    EXPECT_NE(std::get<int32_t>(*parent), 0);
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(DeviceStatusPageTest, FailedFirstCallsLeaveTheMemoEmptySilently)
{
    // For each button, its first driver call is made to fail; the memo must end up cleared and no
    // further call made.
    checkFailures(page(),
                  {{&TfmDeviceStatus::btnEcrStatus, Method::GetECRStatus},
                   {&TfmDeviceStatus::btnShortEcrStatus, Method::GetShortECRStatus},
                   {&TfmDeviceStatus::btnDeviceMetrics, Method::GetDeviceMetrics},
                   {&TfmDeviceStatus::btnGetModelParams, Method::GetDeviceMetrics},
                   {&TfmDeviceStatus::btnErrorList, Method::GetDeviceMetrics}},
                  {.clearedMemo = &TfmDeviceStatus::Memo,
                   .after = [](TfmDeviceStatus*, const auto&) { EXPECT_EQ(called().size(), 1); }});
}

// A failed capability read ends the long listing right after the software-version block, silently,
// with the failing code in the panel.
TEST_F(DeviceStatusPageTest, UnknownCapFNParameterEndsTheListingSilently)
{
    EmulatorControl::forceResult(Method::ReadModelParamValue, -6);
    const QStringList m = run(&TfmDeviceStatus::btnEcrStatus);
    EXPECT_EQ(m.last(), " Дата ПО                   : 15.03.2024");
    EXPECT_EQ(panel(), panelText(-6));
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(allEnabled(page()));
    // Memo updates are on again after the listing ends early.
    EXPECT_TRUE(page()->Memo->updatesEnabled());
}

TEST(DeviceStatusTexts, KeyUpdateAndPortTexts)
{
    using namespace fmuDeviceStatus;
    // Port codes with a known name get it; any other, even -1, gets "неизвестный тип".
    EXPECT_EQ(PortNumToStr(2), "TCP сокет (RNDIS, Ethernet, WI-FI, ppp)");
    EXPECT_EQ(PortNumToStr(3), "I2C (Основная плата)");
    EXPECT_EQ(PortNumToStr(-1), "неизвестный тип");
    // The expected value equals 0xFFFFFFFC, the unsigned form of -4, shifted right by two, so no
    // sign bits are shifted in.
    EXPECT_EQ(GetKeysCount(-4), 0x3FFFFFFFu); // unsigned shift
    EXPECT_EQ(UpdateKeysStatusToStr(3), "Требуется срочное обновление");
    EXPECT_EQ(UpdateKeysStatusToStr(1), "Требуется обновление");
    // The sign bit of a negative 32-bit value counts as bit 31.
    EXPECT_TRUE(TestBit(int32_t(0x80000000u), 31));
}

} // namespace
