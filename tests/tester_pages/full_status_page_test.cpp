// The full status page against the emulated register: the whole listing, its sections and the
// register states they tell apart, the marker lines of a stopped or failed run, the stop button
// and the window's close during a run, and the saved file.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "common/code_pages.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/device_status_state.h"
#include "tester/long_run.h"
#include "tester/pages/status-print/fmu_full_status.h"

#include <QFile>

#include <chrono>
#include <functional>

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;

// Section separator of the listing: a space and 52 dashes.
const QString kSep = QStringLiteral(" ") + QString(52, QLatin1Char('-'));
// The money-register section uses a longer separator of a space and 54 dashes.
const QString kCashSep = QStringLiteral(" ") + QString(54, QLatin1Char('-'));
// Last line of a run stopped by the user, through the button or by closing the window.
const QString kUserStop = QStringLiteral("<Прервано пользователем>");
// Last line of a run ended by a failed driver call; out-of-range register failures use their own
// line instead (see the money register case below).
const QString kAborted = QStringLiteral("Operation aborted");

class FullStatusPageTest : public PageTest {
protected:
    // The clock scripts go in after the base setup; cases that call EmulatorControl::reset()
    // install them again with SetUpClock.
    void SetUp() override
    {
        PageTest::SetUp();
        SetUpClock();
    }

    static void SetUpClock()
    {
        // A fixed clock reading in the answers, so that the listing can be compared line by line.
        for (Method m : {Method::GetECRStatus, Method::GetShortECRStatus})
            EmulatorControl::script(m, clockedAnswer);
    }
    // Produces the normal answer first, then overwrites Date and Time so the listing always shows
    // 01.03.2025 and 12:34:56; the result code of the default answer is returned unchanged.
    static int32_t clockedAnswer(emu::CallContext& ctx)
    {
        const int32_t r = ctx.runDefault();
        ctx.setDate(Prop::Date, kelvane::OleDateTime::fromDate(QDate(2025, 3, 1)));
        ctx.setDate(Prop::Time, kelvane::OleDateTime::fromTime(QTime(12, 34, 56)));
        return r;
    }

    // The page is opened once per test and kept, so later runs and case loops reuse the same
    // window and memo.
    TfmFullStatus* page()
    {
        if (!page_)
            page_ = open<TfmFullStatus>();
        return page_;
    }
    // The page's window shown, on a clock that stands still but where the test moves it on: the
    // listing processes its window's messages (and paints) only after the user's input.
    void show()
    {
        page();
        window_->show();
        // The clock lambda reads the fixture's now_, which moves only when user() advances it.
        LongRun::setClock([this] { return now_; });
    }
    // The user's input queued, the clock moved on by the pace: the listing takes it at its next
    // processing of the window's messages.
    void user(const std::function<void()>& input)
    {
        input();
        now_ += LongRun::kPace;
    }
    // Presses "Получить" and returns the memo as lines once the run has finished.
    QStringList run() { return press(page()->btnFullEcrStatus, page()->Memo); }
    // Counts the method by name in the emulator's called-method list since it was last cleared.
    static int count(const QString& method) { return int(EmulatorControl::calledMethods().count(method)); }

    // Calls fn from inside the run when GetCashReg is asked for register `number`.
    void onCashRegister(int number, std::function<void()> fn)
    {
        // fn runs before the register's default answer, so the register being read is still
        // listed; stop tests below rely on this, with register 3 as the line before the marker.
        EmulatorControl::script(Method::GetCashReg, [number, fn](emu::CallContext& ctx) {
            if (ctx.getInt(Prop::RegisterNumber) == number)
                fn();
            return ctx.runDefault();
        });
    }

    TfmFullStatus* page_ = nullptr;
    // Starts at the clock's epoch and changes only in user().
    std::chrono::steady_clock::time_point now_{};
};

TEST_F(FullStatusPageTest, FormHasTheCaptionAndControls)
{
    TfmFullStatus* p = page();
    EXPECT_EQ(p->objectName(), "fmFullStatus");
    EXPECT_EQ(p->windowTitle(), "Полное состояние");
    EXPECT_TRUE(p->Memo->isReadOnly());
    EXPECT_EQ(p->Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(p->Memo->objectName(), "Memo");
    const QList<QPair<QString, QString>> buttons = {
        {"btnFullEcrStatus", "Получить"}, {"btnInterrupt", "Прервать"}, {"btnSaveToFile", "Сохранить"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = p->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        EXPECT_EQ(b->text(), caption);
    }
    // The save button carries an icon, unlike the two others.
    EXPECT_FALSE(p->btnSaveToFile->icon().isNull());
}

TEST_F(FullStatusPageTest, WholeListingOfAFiscalRegister)
{
    // The fixture's default register has fiscal storage, and its status answers use the fixed
    // clock.
    const QStringList m = run();
    const QStringList head = {
        "",
        kSep,
        " Полное состояние",
        kSep,
        "",
        kSep,
        " Запрос состояния:",
        kSep,
        " Режим: ",
        " 4, Закрытая смена",
        kSep,
        " Версия ПО               : C.1",
        " Сборка ПО               : 62147",
        " Дата ПО                 : 15.03.2024",
        kSep,
        " Подрежим                : 0, Бумага есть",
        " Статус режима           : 0",
        " Номер ККМ в зале        : 1",
        " Номер документа         : 0",
        " Интерфейс подключения   : 0",
        " Последняя закрытая смена: 1",
        " Дата                    : 01.03.2025",
        " Время                   : 12:34:56",
        " ИНН                     : 7701234560",
        kSep,
        " Флаги                   : 0292h, 658",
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
        // With fiscal storage the two separators follow the flag block directly.
        kSep,
        kSep,
        kSep,
        "",
        kSep,
        " Краткий запрос состояния:",
        kSep,
        " Режим: ",
        " 4, Закрытая смена",
        kSep,
        " Подрежим                : 0, Бумага есть",
        " Статус режима           : 0",
        " Количество операций в чеке: 0",
        " Напряжение батареи, В   : 3,12",
        " Напряжение источника, В : 24,3",
    };
    // The head is compared line by line up to the short status; later sections are located by
    // their header lines, because the table and register lists are long.
    ASSERT_GE(m.size(), head.size());
    EXPECT_EQ(m.mid(0, head.size()), head);

    // The printer section: its code-page line sits two lines below the header.
    const int metrics = int(m.indexOf(" Параметры принтера:"));
    ASSERT_GT(metrics, 0);
    EXPECT_TRUE(m[metrics + 2].startsWith(" Кодовая страница    : "));
    EXPECT_FALSE(m[metrics + 2].contains(',')); // the number alone

    const int tables = int(m.indexOf(" ТАБЛИЦЫ:"));
    ASSERT_GT(tables, metrics);
    const QStringList table1 = {
        "",
        kSep,
        " ТАБЛИЦА 1. Тип и режим кассы. Рядов:1 Полей:8",
        " Ряд.Поле. Наименование:Значение",
        kSep,
        " 01.01. Автоматическое обнуление денежной наличности:1",
    };
    // The first table block starts two lines below " ТАБЛИЦЫ:", with a blank line and a separator
    // before its header.
    EXPECT_EQ(m.mid(tables + 2, table1.size()), table1);
    // Row 30, field 2 is the last cell of table 2 (30 rows of 2 fields), so table 2 is listed to
    // its end.
    EXPECT_TRUE(m.contains(" 30.02. Имя:СИС. АДМИНИСТРАТОР"));

    const int cash = int(m.indexOf(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
    ASSERT_GT(cash, tables);
    EXPECT_EQ(m[cash - 1], "");
    EXPECT_EQ(m[cash - 2], kSep); // after the last row of table 2
    EXPECT_EQ(m[cash + 1], kCashSep);
    // A register line is the number right-aligned to four characters, a dot, the name left-aligned
    // to 44 characters, then " : " and the amount; register 0 gives "   0." followed by the padded
    // name and " : 0,00".
    EXPECT_EQ(m[cash + 2], QStringLiteral("   0.%1 : 0,00").arg(emu::RegistersState::cashName(0), -44));
    // Registers 0 to 255 follow one per line, so register 255 is 255 lines below register 0.
    EXPECT_EQ(m[cash + 2 + 255], QStringLiteral(" 255.%1 : 0,00").arg(emu::RegistersState::cashName(255), -44));
    const QStringList operations = {"", kSep, " ОПЕРАЦИОННЫЕ РЕГИСТРЫ:", kSep};
    EXPECT_EQ(m.mid(cash + 2 + 256, 4), operations);
    // After the 256 money registers come four operation header lines, 256 operation registers and
    // a closing separator.
    EXPECT_EQ(m.size(), cash + 2 + 256 + 4 + 256 + 1);
    EXPECT_EQ(m.last(), kSep);

    EXPECT_EQ(count("GetCashReg"), 256);
    EXPECT_EQ(count("GetOperationReg"), 256);
    // The walk ends at the first table the register does not have (93): every table before it
    // is asked twice, each of its fields read once.
    const auto journal = EmulatorControl::journal();
    int headers = 0, lastTable = 0, lastTableResult = 0;
    for (const QString& l : m)
        headers += l.startsWith(" ТАБЛИЦА ") ? 1 : 0;
    for (const auto& e : journal)
        if (e.method == Method::GetTableStruct) {
            // Written before the first of the two questions of a table.
            if (const auto n = e.written(Prop::TableNumber))
                lastTable = std::get<int32_t>(*n);
            lastTableResult = e.result;
        }
    EXPECT_GE(headers, 2);
    // Tables 1 to headers are listed, and table headers + 1 answers 93; with two listed tables
    // that means table 3 ends the walk after 2 * 2 + 1 = 5 structure calls.
    EXPECT_EQ(lastTable, headers + 1);
    EXPECT_EQ(lastTableResult, 93);
    EXPECT_EQ(count("GetTableStruct"), 2 * headers + 1);
    EXPECT_EQ(count("ReadTable"), count("GetFieldStruct"));
    // A field line has a space, then row and field each as two digits followed by a dot, such as "
    // 01.01. ...", so this counts one line per field read.
    EXPECT_EQ(count("ReadTable"), int(std::count_if(m.begin(), m.end(), [](const QString& l) {
                  return l.size() > 7 && l[0] == ' ' && l[3] == '.' && l[6] == '.';
              })));
    ASSERT_GE(journal.size(), 3u);
    EXPECT_STREQ(journal[0].name(), "GetDeviceMetrics");
    EXPECT_STREQ(journal[1].name(), "GetECRStatus");
    EXPECT_STREQ(journal[2].name(), "ReadModelParamValue");
    // Model parameter 28 is read third, right after the metrics and the full status.
    EXPECT_EQ(journal[2].written(Prop::ModelParamNumber), kelvane::DriverVariant(int32_t(28)));
    EXPECT_STREQ(journal.back().name(), "GetOperationReg");
    EXPECT_EQ(journal.back().written(Prop::RegisterNumber), kelvane::DriverVariant(int32_t(255)));
    // CapFN asked once for the whole listing.
    int capFN = 0;
    for (const auto& e : journal)
        if (e.method == Method::ReadModelParamValue &&
            e.written(Prop::ModelParamNumber) == kelvane::DriverVariant(int32_t(71)))
            ++capFN;
    EXPECT_EQ(capFN, 1);

    EXPECT_EQ(page()->Memo->textCursor().position(), 0);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_TRUE(allEnabled(page()));
    EXPECT_FALSE(page()->running());
}

TEST_F(FullStatusPageTest, RegisterContentsAsAmounts)
{
    struct Case {
        const char* name;
        bool pointPosition;
        const char* cash5;
        const char* operation3;
    };
    const Case cases[] = {{"two decimals", true, "123,45", "5,00"}, {"whole units", false, "123", "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device and registers are set afresh in each case; the page stays open across both
        // runs.
        device([&](emu::EmulatedDevice& d) {
            d.pointPosition = c.pointPosition;
            auto& r = d.state<emu::RegistersState>();
            r.cash[5] = kelvane::Currency::fromRaw(1234500);
            // The same raw values give "123,45" and "5,00" with two decimals and "123" and "5"
            // without, so the point position governs both money and operation registers.
            r.operations[3] = 5;
        });
        const QStringList m = run();
        EXPECT_TRUE(m.contains(QStringLiteral("   5.%1 : %2").arg(emu::RegistersState::cashName(5), -44).arg(c.cash5)));
        EXPECT_TRUE(m.contains(
            QStringLiteral("   3.%1 : %2").arg(emu::RegistersState::operationName(3), -44).arg(c.operation3)));
    }
}

TEST_F(FullStatusPageTest, RegisterWithoutFiscalStorage)
{
    struct Case {
        const char* name;
        bool cashCore;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {"plain",
         false,
         {" Версия ПО ФП            : C.1", " Количество фискализаций : 1", " Осталось фискализаций   : 11",
          " Свободных записей в ФП  : 2000", " Заводской номер         : 0012345678901234",
          " Флаги ФП                : 07h, 7", " Батарея ФП заряжена более 80 %   : [да]",
          " ЭКЛЗ есть                        : [нет]", " Ошибка ФП               : 0", " Ошибка ЭКЛЗ             : 0"},
         {" Доп. Флаги ФП           : 00h, 0", " Режим АСПД                       : [нет]"}},
        {"CashCore",
         true,
         {" Доп. Флаги ФП           : 00h, 0", " Режим АСПД                       : [нет]",
          " Повреждены 3 или более записей   : [нет]", " Повреждена запись фискализации   : [нет]"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parameter 28 tells the page whether the register is CashCore; only then does the listing
        // show the extra storage flags and the АСПД line.
        EmulatorControl::presetModelParam(28, c.cashCore);
        device([](emu::EmulatedDevice& d) {
            // Fiscal storage is removed and the older fiscal memory is reported instead, which
            // switches the status sections to the fiscal-memory lines.
            d.fsPresent = false;
            d.state<emu::DeviceStatusState>().fm2Present = true;
        });
        const QStringList m = run();
        for (const QString& l : c.present)
            EXPECT_TRUE(m.contains(l)) << l.toStdString();
        for (const QString& l : c.absent)
            EXPECT_FALSE(m.contains(l)) << l.toStdString();
        // 16 flag lines in each status section.
        int from = 0;
        for (int section = 0; section < 2; ++section) {
            // flags + 1 is the separator after the flags line and flags + 2 is the first flag
            // line; a register with fiscal storage lists 14 flag lines, this one 16.
            const int flags = int(m.indexOf(" Флаги                   : 0292h, 658", from));
            ASSERT_GT(flags, 0);
            EXPECT_EQ(m.indexOf(kSep, flags + 2) - (flags + 2), 16);
            // Searching again from just past the first match finds the flags line of the short
            // status section.
            from = flags + 1;
        }
        EXPECT_EQ(m.last(), kSep);
    }
}

TEST_F(FullStatusPageTest, FailuresEndTheListingWithTheirMarkerLine)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString last;
        QString lastListed; // the line before the marker ("" when not checked)
        QString panel;
    };
    const QString cash9 = QStringLiteral("   9.%1 : 0,00").arg(emu::RegistersState::cashName(9), -44);
    const Case cases[] = {
        {"status", [] { EmulatorControl::forceResult(Method::GetECRStatus, 115); }, kAborted, kSep, panelText(115)},
        {"short status", [] { EmulatorControl::forceResult(Method::GetShortECRStatus, 115); }, kAborted, kSep,
         panelText(115)},
        {"CapFN",
         [] {
             // The first parameter read (28) succeeds and the second (71, CapFN) fails with -6, so
             // the listing stops right after the software date line.
             EmulatorControl::forceResults(Method::ReadModelParamValue, {0, -6});
         },
         kAborted, " Дата ПО                 : 15.03.2024", panelText(-6)},
        {"table structure", [] { EmulatorControl::forceResult(Method::GetTableStruct, 115); }, kAborted, kSep,
         panelText(115)},
        {"field",
         [] {
             EmulatorControl::script(Method::GetFieldStruct, [](emu::CallContext& ctx) {
                 return ctx.getInt(Prop::FieldNumber) == 2 ? 115 : ctx.runDefault();
             });
         },
         kAborted, " 01.01. Автоматическое обнуление денежной наличности:1", panelText(115)},
        {"money register out of range",
         [] {
             // With ten money registers, register 10 is out of range and fails with 51; that
             // failure writes its own marker naming the code and text, and register 9 is the last
             // line listed.
             EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.state<emu::RegistersState>().cashCount = 10; });
         },
         "<Прервано в результате ошибки: 51 Некорректные параметры в команде>", cash9, panelText(51)},
        {"operation register", [] { EmulatorControl::forceResult(Method::GetOperationReg, 115); }, kAborted, kSep,
         panelText(115)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh emulator, so the clock scripts must be installed again
        // before the run.
        EmulatorControl::reset();
        SetUpClock();
        page();
        c.setUp();
        const QStringList m = run();
        ASSERT_GE(m.size(), 2);
        EXPECT_EQ(m.last(), c.last);
        if (!c.lastListed.isEmpty()) {
            EXPECT_EQ(m[m.size() - 2], c.lastListed);
        }
        EXPECT_EQ(panel(), c.panel);
        EXPECT_EQ(dialogs_.messageCount(), 0);
        EXPECT_TRUE(allEnabled(page()));
        // The marker is written once, so the failure does not end the run twice.
        EXPECT_EQ(m.count(c.last), 1);
    }
}

TEST_F(FullStatusPageTest, FailureEndsTheRunBeforeLaterSections)
{
    // The full status succeeds and the short status fails, so only the first section is written
    // before the marker.
    EmulatorControl::forceResult(Method::GetShortECRStatus, 115);
    const QStringList m = run();
    EXPECT_TRUE(m.contains(" Запрос состояния:"));
    for (const char* later : {" Краткий запрос состояния:", " Параметры принтера:", " ТАБЛИЦЫ:", " ДЕНЕЖНЫЕ РЕГИСТРЫ:"})
        EXPECT_FALSE(m.contains(QString::fromUtf8(later))) << later;
    EXPECT_EQ(count("GetCashReg"), 0);
    EXPECT_EQ(m.last(), kAborted);
}

TEST_F(FullStatusPageTest, TableEdgeCases)
{
    // A register without tables: the header, then straight on to the money registers.
    EmulatorControl::forceResult(Method::GetTableStruct, 93);
    // With table 1 already answering 93 the tables section holds only its header and separator.
    QStringList m = run();
    int tables = int(m.indexOf(" ТАБЛИЦЫ:"));
    ASSERT_GT(tables, 0);
    EXPECT_EQ(m.mid(tables + 1, 3), QStringList({kSep, "", " ДЕНЕЖНЫЕ РЕГИСТРЫ:"}));
    EXPECT_EQ(m.last(), kSep);
    EXPECT_EQ(panel(), panelText(0));

    // A table with no rows lists its header lines and nothing else.
    EmulatorControl::script(Method::GetTableStruct, [](emu::CallContext& ctx) {
        const int32_t r = ctx.runDefault();
        if (ctx.getInt(Prop::TableNumber) == 1)
            ctx.setInt(Prop::RowNumber, 0);
        return r;
    });
    m = run();
    tables = int(m.indexOf(" ТАБЛИЦА 1. Тип и режим кассы. Рядов:0 Полей:8"));
    ASSERT_GT(tables, 0);
    EXPECT_EQ(m.mid(tables + 1, 5), QStringList({" Ряд.Поле. Наименование:Значение", kSep, "", kSep,
                                                 " ТАБЛИЦА 2. Пароли кассиров и администраторов. Рядов:30 Полей:2"}));
    EXPECT_EQ(m.last(), kSep);

    // Code 93 from a field of a table also ends the walk as complete.
    EmulatorControl::clearScript(Method::GetTableStruct);
    EmulatorControl::script(Method::GetFieldStruct, [](emu::CallContext& ctx) {
        // A 93 from a field ends the table walk as finished: table 1 stops after field 1, and the
        // money registers follow with no marker.
        return ctx.getInt(Prop::TableNumber) == 1 && ctx.getInt(Prop::FieldNumber) == 2 ? 93 : ctx.runDefault();
    });
    m = run();
    const int cash = int(m.indexOf(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
    ASSERT_GT(cash, 0);
    EXPECT_EQ(m.mid(cash - 2, 2), QStringList({" 01.01. Автоматическое обнуление денежной наличности:1", ""}));
    EXPECT_FALSE(m.contains(kAborted));
    EXPECT_EQ(m.last(), kSep);
}

TEST_F(FullStatusPageTest, StopDuringMoneyRegistersEndsBeforeTheNextRegister)
{
    // The window must be shown and the clock set so that the run processes the queued click.
    show();
    onCashRegister(3, [this] {
        // Only "Прервать" is live while the listing runs.
        EXPECT_TRUE(page()->btnInterrupt->isEnabled());
        EXPECT_FALSE(page()->btnFullEcrStatus->isEnabled());
        EXPECT_FALSE(page()->btnSaveToFile->isEnabled());
        EXPECT_TRUE(page()->running());
        user([this] { testsupport::queueClick(page()->btnInterrupt); });
    });
    const QStringList m = run();
    EXPECT_EQ(m.last(), kUserStop);
    EXPECT_EQ(m[m.size() - 2], QStringLiteral("   3.%1 : 0,00").arg(emu::RegistersState::cashName(3), -44));
    // Registers 0 to 3 were read and register 3 listed before the stop was seen; the operation
    // registers are never reached.
    EXPECT_EQ(count("GetCashReg"), 4);
    EXPECT_EQ(count("GetOperationReg"), 0);
    EXPECT_TRUE(allEnabled(page()));
    EXPECT_FALSE(page()->running());

    // The next run starts with the flag cleared.
    EmulatorControl::clearScript(Method::GetCashReg);
    // A second run with no scripts goes through to the closing separator, so the stop request from
    // the last run did not stay set.
    EXPECT_EQ(run().last(), kSep);
}

TEST_F(FullStatusPageTest, StopDuringTablesEndsBeforeTheNextField)
{
    show();
    EmulatorControl::script(Method::ReadTable, [this](emu::CallContext& ctx) {
        if (ctx.getInt(Prop::TableNumber) == 2 && ctx.getInt(Prop::RowNumber) == 1 &&
            ctx.getInt(Prop::FieldNumber) == 1)
            user([this] { testsupport::queueClick(page()->btnInterrupt); });
        return ctx.runDefault();
    });
    const QStringList m = run();
    EXPECT_EQ(m.last(), kUserStop);
    EXPECT_EQ(m[m.size() - 2], " 01.01. Пароль:1");
    EXPECT_EQ(count("GetCashReg"), 0);
}

TEST_F(FullStatusPageTest, AnotherPagesOperationDuringTheRunLeavesTheListingWhole)
{
    // A button of another page pressed while the run processes messages runs its operation in the
    // middle of the status, a table or the operation registers; it leaves its own parameter,
    // table, row, register and answers in the driver. The listing still shows what it lists.
    struct Case {
        const char* name;
        Method method;
        std::function<bool(emu::CallContext&)> at;
        std::function<void(TDriver&)> other;
    };
    // Builds a predicate that matches field 1 of the given table and row, to pick the moment the
    // other operation runs.
    const auto field1Of = [](int table, int row) {
        return [table, row](emu::CallContext& ctx) {
            return ctx.getInt(Prop::TableNumber) == table && ctx.getInt(Prop::RowNumber) == row &&
                   ctx.getInt(Prop::FieldNumber) == 1;
        };
    };
    // Builds the other page's operation: reading field 1 of another cell through the driver, which
    // leaves that table, row and field set in it.
    const auto readCell = [](int table, int row) {
        return [table, row](TDriver& d) {
            d.setTableNumber(table);
            d.setRowNumber(row);
            d.setFieldNumber(1);
            d.ReadTable();
        };
    };
    const Case cases[] = {
        {"another model parameter", Method::ReadModelParamValue,
         [](emu::CallContext& ctx) { return ctx.getInt(Prop::ModelParamNumber) == 28; },
         [](TDriver& d) {
             // A nonzero parameter, so if the listing took this answer as its CashCore value the
             // listing would change.
             d.setModelParamNumber(32); // the model identifier: not 0, as CashCore would be
             d.ReadModelParamValue();
         }},
        {"another table", Method::ReadTable, field1Of(1, 1), readCell(2, 7)},
        {"another row", Method::ReadTable, field1Of(2, 1), readCell(2, 5)},
        {"another operation register", Method::GetOperationReg,
         [](emu::CallContext& ctx) { return ctx.getInt(Prop::RegisterNumber) == 7; },
         [](TDriver& d) {
             d.setRegisterNumber(200);
             d.GetOperationReg();
         }},
        // The storage's expiry date lands on the Date property; other pages write their own time,
        // session number and INN before their calls.
        {"the storage's expiry date and other pages' inputs", Method::GetECRStatus,
         [](emu::CallContext&) { return true; },
         [](TDriver& d) {
             // Those writes land in the Date, Time, session number and INN properties the status
             // section reads back, so the listing must keep its own answers.
             d.FNGetExpirationTime();
             d.setTime(kelvane::OleDateTime::fromTime(QTime(23, 59, 58)));
             d.setSessionNumber(4321);
             d.setINN(QStringLiteral("7707083893"));
         }},
        {"another short status", Method::GetShortECRStatus, [](emu::CallContext&) { return true; },
         [](TDriver& d) {
             double before = 0;
             emu::EmulatorControl::withDevice([&](emu::EmulatedDevice& e) {
                 // The battery voltage is 2.5 only for the other page's short status and is
                 // restored afterwards; the listing would show 2,5 if it used that answer.
                 before = e.batteryVoltage;
                 e.batteryVoltage = 2.5;
             });
             d.GetShortECRStatus();
             emu::EmulatorControl::withDevice([&](emu::EmulatedDevice& e) { e.batteryVoltage = before; });
         }},
    };
    // Register 200 holds 9, so the other page's read gives a value that would stand out if it
    // reached the listing.
    device([](emu::EmulatedDevice& d) { d.state<emu::RegistersState>().operations[200] = 9; });
    // A clean run gives the listing each case must match exactly.
    const QStringList whole = run();
    ASSERT_EQ(whole.last(), kSep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto other = c.other;
        // Status methods carry the fixed-clock script, so clockedAnswer is passed as their base
        // answer and their answers keep the fixed clock while the hook is in place.
        const bool clocked = c.method == Method::GetECRStatus || c.method == Method::GetShortECRStatus;
        const auto queued = otherOperationAfter(c.method, c.at, [other] { other(Driver()); },
                                                clocked ? emu::Script(clockedAnswer) : emu::Script());
        EXPECT_EQ(run(), whole);
        // The other page's operation did run during the listing.
        EXPECT_TRUE(*queued);
        EmulatorControl::clearScript(c.method);
        // Clearing the status method's script also removed its clock script, so it is installed
        // again for the next case.
        SetUpClock();
    }
}

TEST_F(FullStatusPageTest, StopInTheCheckedSectionsEndsWithTheUserMarker)
{
    // "Прервать" pressed inside a driver call: the check after that call ends the run with the
    // user's marker, also when the call itself failed.
    struct Case {
        const char* name;
        Method method;
        int registerNumber; // -1: the first call of the method
        int32_t forcedCode;
        QString lastListed;
        int calls;
    };
    const Case cases[] = {
        {"short status", Method::GetShortECRStatus, -1, 0, kSep, 1},
        {"operation register", Method::GetOperationReg, 7, 0,
         QStringLiteral("   6.%1 : 0").arg(emu::RegistersState::operationName(6), -44), 8},
        {"failing operation register", Method::GetOperationReg, 7, 115,
         QStringLiteral("   6.%1 : 0").arg(emu::RegistersState::operationName(6), -44), 8},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        SetUpClock();
        // Without decimals, operation registers list as a bare number such as " : 0".
        device([](emu::EmulatedDevice& d) { d.pointPosition = false; });
        EmulatorControl::script(c.method, [this, c](emu::CallContext& ctx) {
            // A registerNumber of -1 matches the first call whatever its register number; short
            // status writes no register number.
            if (c.registerNumber < 0 || ctx.getInt(Prop::RegisterNumber) == c.registerNumber) {
                user([this] { testsupport::queueClick(page()->btnInterrupt); });
                if (c.forcedCode != 0)
                    return c.forcedCode;
            }
            return ctx.runDefault();
        });
        const QStringList m = run();
        ASSERT_GE(m.size(), 2);
        // The user marker wins even when the call that took the click failed with 115; no failure
        // marker is written.
        EXPECT_EQ(m.last(), kUserStop);
        // The register whose call took the click is not listed: register 7 is read (8 calls, 0 to
        // 7) and register 6 is the last line.
        EXPECT_EQ(m[m.size() - 2], c.lastListed);
        EXPECT_EQ(count(QString::fromUtf8(kelvane::info(c.method).name)), c.calls);
        EXPECT_EQ(m.count(kAborted), 0);
        EXPECT_EQ(dialogs_.messageCount(), 0);
        EXPECT_TRUE(allEnabled(page()));
    }
}

TEST_F(FullStatusPageTest, ClosingTheWindowStopsTheRun)
{
    show();
    // The user closes the window (its close button) during the listing.
    onCashRegister(10, [this] { user([this] { testsupport::queueClose(window_.get()); }); });
    const QStringList m = run();
    EXPECT_EQ(m.last(), kUserStop);
    // Registers 0 to 10 are read, so the close is seen after the call that queued it.
    EXPECT_EQ(count("GetCashReg"), 11);
    EXPECT_TRUE(allEnabled(page()));
}

TEST_F(FullStatusPageTest, NoSecondRunStartsInsideARun)
{
    // Calls the click handler directly during the run, without the button, to try to start a
    // second listing.
    onCashRegister(3, [this] { page()->btnFullEcrStatusClick(); });
    const QStringList m = run();
    // The first run goes on untouched: all 256 registers, a single full status and one heading,
    // with one warning for the refused start.
    EXPECT_EQ(count("GetCashReg"), 256);
    EXPECT_EQ(count("GetECRStatus"), 1);
    EXPECT_EQ(m.last(), kSep);
    EXPECT_EQ(m.count(" Полное состояние"), 1);
    EXPECT_EQ(dialogs_.texts(testsupport::ScriptedDialogs::Kind::Warning).size(), 1) << "the refused start says so";
}

TEST_F(FullStatusPageTest, ValueTexts)
{
    using fmuFullStatus::DateTimeText;
    using kelvane::OleDateTime;
    struct Case {
        OleDateTime value;
        const char* text;
    };
    const Case cases[] = {
        {OleDateTime::fromDate(QDate(2024, 3, 15)), "15.03.2024"},
        {OleDateTime::fromTime(QTime(12, 34, 56)), "12:34:56"},
        {OleDateTime::fromTime(QTime(0, 0)), "00:00:00"},
        {OleDateTime::fromQDateTime(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5))), "02.01.2025 03:04:05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeText(c.value), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(fmuFullStatus::FloatText(3.12), "3,12");
    EXPECT_EQ(fmuFullStatus::FloatText(24.0), "24");
    // The sum of 0.1 and 0.2 is not exactly 0.3 in binary floating point, yet it prints as "0,3";
    // the decimal mark is a comma and trailing zeros are dropped, as "24" shows.
    EXPECT_EQ(fmuFullStatus::FloatText(0.1 + 0.2), "0,3");
}

// The memo is saved as a new text file of this system: UTF-8, lines ended by LF.
TEST_F(FullStatusPageTest, SaveWritesTheMemoInUtf8WithLineFeeds)
{
    // The memo text has no trailing newline; the saved file ends with one.
    page()->Memo->setPlainText(QStringLiteral(" Полное состояние\n строка 2"));
    const QString path = dir_.filePath(QStringLiteral("full.txt"));
    dialogs_.answerFiles({path});
    page()->btnSaveToFile->click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral(" Полное состояние\n строка 2\n").toUtf8());
    // Saving makes no driver call.
    EXPECT_TRUE(EmulatorControl::calledMethods().isEmpty());

    // Cancelled: nothing written.
    const QString other = dir_.filePath(QStringLiteral("other.txt"));
    // An empty answer is a cancelled dialog; other.txt is checked to make sure no file appears.
    dialogs_.answerFiles({""});
    page()->btnSaveToFile->click();
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(dialogs_.messageCount(), 0);

    // A file that cannot be created: the file error in an error box, not a silent success.
    const QString bad = dir_.filePath(QStringLiteral("no such folder/full.txt"));
    dialogs_.answerFiles({bad});
    page()->btnSaveToFile->click();
    EXPECT_FALSE(QFile::exists(bad));
    const QStringList errors = dialogs_.texts(testsupport::ScriptedDialogs::Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    // The error text quotes the path as it was chosen, followed by the system's reason.
    EXPECT_EQ(errors[0], QStringLiteral("Не удалось создать файл \"%1\": Нет такого файла или каталога").arg(bad));
    EXPECT_TRUE(allEnabled(page()));
}

} // namespace
