// The page "ОФД": the exchange status block against the register's link and queue, the extended
// status with the exchange tables and the service state, the ticket, the marking notifications,
// printing, saving and the failures of its operations.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_fiscal_status.h"
#include "platform/emulator/area_fn_documents.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/fiscal_model.h"
#include "platform/service_manager.h"
#include "tester/pages/fiscal-storage/fmu_fn.h"
#include "tester/pages/fiscal-storage/fmu_fn_ofd.h"

#include <QFile>
#include <QLineEdit>

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;

class FnOfdPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // This default answer is the not-installed case, so the first extended-status case expects
        // "Служба не установлена" without any setup of its own.
        serviceAnswer("LoadState=not-found\nActiveState=inactive\n");
    }
    void TearDown() override
    {
        // Puts the real query runner back before the base teardown; without this, the stub from
        // SetUp or from a case would stay in place for later tests in the same process.
        ServiceManager::setQueryRunner(ServiceManager::defaultQueryRunner());
        PageTest::TearDown();
    }
    static void serviceAnswer(const QString& text)
    {
        // The stub ignores the query's arguments and always returns the given text, so the test
        // alone decides the LoadState and ActiveState that the page parses.
        ServiceManager::setQueryRunner([text](const QStringList&) { return std::optional<QString>(text); });
    }
    static void link(const std::function<void(emu::OperatorLinkState&)>& fn)
    {
        // Hands fn the operator-link state of the emulated device; fn is captured by reference, so
        // it must finish inside device().
        device([&](emu::EmulatedDevice& d) { fn(emu::operatorLink(d)); });
    }
};

// Lines are joined with newlines so that a mismatch prints as one readable block in the failure
// output.
std::string text(const QStringList& lines) { return lines.join("\n").toStdString(); }

// Builds the 14 expected lines of the basic exchange status: the status header, the six flag lines
// for bits 0 to 5 in order, the reading state, then the queue count, the first number and its
// date; bits must hold six entries.
QStringList statusBlock(const QString& status, const QStringList& bits, const QString& reading, int count,
                        const QString& number, const QString& at)
{
    const QString sep(40, QLatin1Char('-'));
    QStringList l{" " + sep, " Статус инф. обмена      : " + status, " " + sep};
    const char* names[] = {"Транспортное соединение установлено",   "Есть сообщение для передачи в ОФД",
                           "Ожидание ответного сообщения от ОФД",   "Есть команда от ОФД",
                           "Изменились настройки соединения с ОФД", "Ожидание ответа на команду от ОФД"};
    // Each flag name is padded to 40 characters, so the colons line up as they do on the page.
    for (int i = 0; i < 6; ++i)
        l << " " + QString::fromUtf8(names[i]).leftJustified(40) + ": " + bits[i];
    l << " " + sep << " " + QString("Состояние чтения сообщения").leftJustified(40) + ": " + reading;
    l << QString(" Количество сообщений для ОФД: %1").arg(count);
    l << " Номер документа для ОФД первого в очереди: " + number;
    l << " Дата и время документа для ОФД первого в очереди: " + at;
    return l;
}

TEST_F(FnOfdPageTest, ExchangeStatusFollowsTheLinkAndTheArchiveQueue)
{
    TfmFNOFD* p = open<TfmFNOFD>();
    const QString no = "[нет]", yes = "[да]";
    // A fresh register has an empty queue: status 0h, no flag set, count 0, number 0 and the date
    // 30.12.1899; only one driver method is called, and the panel shows result 0.
    EXPECT_EQ(text(press(p->btnGetInfoExchangeStatus, p->Memo)),
              text(statusBlock("0h", {no, no, no, no, no, no}, no, 0, "0", "30.12.1899")));
    EXPECT_EQ(called(), QStringList({"FNGetInfoExchangeStatus"}));
    EXPECT_EQ(panel(), panelText(0));

    struct Case {
        const char* name;
        std::function<void(emu::EmulatedDevice&)> setUp;
        QStringList expected;
    };
    // Each case resets the emulator and prepares only its own state, so the cases do not depend on
    // their order.
    const std::vector<Case> cases = {
        {"link bits 0 and 5, reading",
         [](emu::EmulatedDevice& d) {
             // 33 is 0x21, bits 0 and 5, so the header reads 21h and only the first and sixth
             // flags read [да].
             emu::operatorLink(d).statusFlags = 33;
             emu::operatorLink(d).messageState = 1;
         },
         statusBlock("21h", {yes, no, no, no, no, yes}, yes, 0, "0", "30.12.1899")},
        {"operator out of reach: the unconfirmed correction form waits",
         [](emu::EmulatedDevice& d) { emu::operatorLink(d).offline = true; },
         statusBlock("2h", {no, yes, no, no, no, no}, no, 1, "7", "06.02.2025 10:00:00")},
        {"its ticket came back",
         [](emu::EmulatedDevice& d) {
             // With document 7 confirmed, the offline link has nothing left to send, so the status
             // falls back to 0h and the empty-queue defaults.
             emu::operatorLink(d).offline = true;
             d.archive().confirm(7);
         },
         statusBlock("0h", {no, no, no, no, no, no}, no, 0, "0", "30.12.1899")},
        {"a queue set on the register, first number unsigned",
         [](emu::EmulatedDevice& d) {
             // The counters set on the fiscal status give the queue directly; a non-zero count
             // alone sets bit 1, shown as 2h.
             auto& st = d.state<emu::FiscalStatusState>();
             st.unsentCount = 3;
             // -2 read as an unsigned 32-bit number is 2^32 - 2 = 4294967294, which is how the
             // page prints the first number.
             st.firstUnsentNumber = -2;
             st.firstUnsentAt = QDateTime(QDate(2025, 3, 1), QTime(12, 30));
         },
         statusBlock("2h", {no, yes, no, no, no, no}, no, 3, "4294967294", "01.03.2025 12:30:00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset clears the link and archive changes that the case before made.
        EmulatorControl::reset();
        device(c.setUp);
        EXPECT_EQ(text(press(p->btnGetInfoExchangeStatus, p->Memo)), text(c.expected));
    }

    EmulatorControl::reset();
    // While offline, nothing gets confirmed, so the waiting correction form and the document from
    // the session opening make the count 2.
    link([](emu::OperatorLinkState& l) { l.offline = true; });
    device([](emu::EmulatedDevice& d) { d.session.open(); }); // a new document waits too
    EXPECT_EQ(press(p->btnGetUnconfirmedDocCount, p->Memo), QStringList({" Кол-во неподтвержденных документов: 2"}));
}

// The status block of the default register, then what the tables add.
QStringList extendedTail(const QString& codeLine, const QStringList& log, const QString& service)
{
    // The tail is the log block, headed by the response-code line, then the exchange parameters,
    // the network and Socks5 groups, and the service state last; the empty strings are the blank
    // lines the page writes between groups.
    const QString sep = " " + QString(40, QLatin1Char('-'));
    QStringList l{sep, " Лог обмена с ОФД", sep, codeLine};
    l << log;
    l << sep << " Параметры обмена с ОФД" << sep;
    // These values are the ones presetTables writes, so the two must change together.
    l << " ИНН ОФД    : 7704211201"
      << " Сервер ОФД : ofd.example.ru"
      << " Порт ОФД   : 7790"
      << "";
    l << " IP KKT     : Статический"
      << " IP ККТ     : 192.168.137.111"
      << "";
    l << " Socks5 клиент: Включен"
      << " IP Socks5  : 10.0.0.5"
      << " Порт Socks5: 1080"
      << "";
    l << " Nemrix    : " + service;
    return l;
}

TEST_F(FnOfdPageTest, ExtendedStatusListsTheExchangeTablesAndTheService)
{
    TfmFNOFD* p = open<TfmFNOFD>();
    // Writes the values that every case expects in extendedTail; it runs after each reset, so
    // every case starts from the same tables.
    const auto presetTables = [] {
        EmulatorControl::presetTableValue(18, 1, 12, QString("7704211201"));
        EmulatorControl::presetTableValue(19, 1, 1, QString("ofd.example.ru"));
        EmulatorControl::presetTableValue(19, 1, 2, int32_t(7790));
        // Fields 1 to 6 of table 16 take these values in order; the last four make the address
        // that is printed.
        const int network[] = {1, 0, 192, 168, 137, 111};
        for (int f = 1; f <= 6; ++f)
            EmulatorControl::presetTableValue(16, 1, f, int32_t(network[f - 1]));
        EmulatorControl::presetTableValue(16, 1, 19, int32_t(1));
        const int socks[] = {10, 0, 0, 5};
        for (int f = 20; f <= 23; ++f)
            EmulatorControl::presetTableValue(16, 1, f, int32_t(socks[f - 20]));
        EmulatorControl::presetTableValue(16, 1, 24, int32_t(1080));
    };
    // The basic block is 14 lines (three header lines, six flags, a separator, the reading state
    // and three queue lines); everything after it is the extended part.
    const int statusLines = 14;

    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString code;
        QStringList log;
        QString service;
    };
    const std::vector<Case> cases = {
        {"no error, empty log, no service", [] {}, " Код ответа ОФД: 0, Нет ошибок", {}, "Служба не установлена"},
        {"CRC error, log lines, service running",
         [] {
             // Field 7 holds the response code, 5, expected as "Неверный CRC"; the texts in fields
             // 8 and 12 become the two log lines, each led by a space.
             EmulatorControl::presetTableValue(20, 1, 6, int32_t(1));
             EmulatorControl::presetTableValue(20, 1, 7, int32_t(5));
             EmulatorControl::presetTableValue(20, 1, 8, QString("Соединение установлено"));
             EmulatorControl::presetTableValue(20, 1, 12, QString("Ответ получен"));
             // A loaded and active unit is reported as a running service.
             serviceAnswer("LoadState=loaded\nActiveState=active\n");
         },
         " Код ответа ОФД: 5, Неверный CRC",
         {" Соединение установлено", " Ответ получен"},
         "Служба запущена"},
        {"unknown code, service stopped",
         [] {
             EmulatorControl::presetTableValue(20, 1, 6, int32_t(1));
             EmulatorControl::presetTableValue(20, 1, 7, int32_t(9));
             // Loaded but inactive is reported as stopped; code 9 has no name of its own, so the
             // generic text shows.
             serviceAnswer("LoadState=loaded\nActiveState=inactive\n");
         },
         " Код ответа ОФД: 9, Неизвестный код ошибки",
         {},
         "Служба остановлена"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        presetTables();
        c.setUp();
        const QStringList m = press(p->btnGetInfoExchangeStatusEx, p->Memo);
        // Only the lines after the status block are compared; the block itself is checked by the
        // test above.
        EXPECT_EQ(text(m.mid(statusLines)), text(extendedTail(c.code, c.log, c.service)));
        // Once the listing is done, the memo's updates and every control must be enabled again.
        EXPECT_TRUE(p->Memo->updatesEnabled());
        EXPECT_TRUE(allEnabled(p));
    }

    // The table numbers of the storage and operator tables come from the model.
    EmulatorControl::clearJournal();
    EmulatorControl::reset();
    presetTables();
    press(p->btnGetInfoExchangeStatusEx, p->Memo);
    QStringList tables;
    // Collects the TableNumber written for each ReadTable call; a call without one counts as an
    // empty variant and matches none of the expected numbers.
    for (const auto& call : EmulatorControl::journal())
        if (call.method == Method::ReadTable)
            tables << kelvane::variantText(call.written(Prop::TableNumber).value_or(kelvane::DriverVariant{}));
    // One read of table 18, two of table 19 and twelve of table 20; the check fails if a read goes
    // to another table or if these counts change.
    EXPECT_EQ(tables.count("18"), 1);
    EXPECT_EQ(tables.count("19"), 2);
    EXPECT_EQ(tables.count("20"), 12);

    // A CashCore model shows only the status block.
    EmulatorControl::reset();
    // For this model, nothing follows the status block.
    EmulatorControl::presetModelParam(28, true);
    EXPECT_EQ(press(p->btnGetInfoExchangeStatusEx, p->Memo).size(), statusLines);

    // A failing table read ends the listing silently, the memo painted again.
    EmulatorControl::reset();
    // reads counts every ReadTable call; the fourth returns 115, and the others run the emulator's
    // default handling.
    int reads = 0;
    EmulatorControl::script(Method::ReadTable,
                            [&reads](emu::CallContext& ctx) { return ++reads == 4 ? int32_t(115) : ctx.runDefault(); });
    const QStringList cut = press(p->btnGetInfoExchangeStatusEx, p->Memo);
    // The memo keeps the status block and four extended lines, and the failure shows only in the
    // panel, with no message box.
    EXPECT_EQ(cut.size(), statusLines + 4);
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_TRUE(p->Memo->updatesEnabled());
    EXPECT_TRUE(allEnabled(p));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(FnOfdPageTest, TicketShowsTheOperatorSignByteForByte)
{
    TfmFNOFD* p = open<TfmFNOFD>();
    p->edtDocumentNumber->setText("3");
    QByteArray sign;
    device([&](emu::EmulatedDevice& d) { sign = emu::operatorSign(*d.archive().find(3)); });
    // The sign is 18 bytes and holds at least one byte of 0x80 or more, so the hex line proves
    // that each byte prints as two unsigned digits and not sign-extended.
    ASSERT_EQ(sign.size(), 18);
    ASSERT_TRUE(std::any_of(sign.begin(), sign.end(), [](char c) { return uint8_t(c) >= 0x80; }));
    const QString sep = " " + QString(40, QLatin1Char('-'));
    // The fiscal sign is expected as upper-case hex, with the bytes separated by spaces.
    EXPECT_EQ(press(p->btnGetOFDTicket, p->Memo),
              QStringList({sep, "Квитанция", sep, " Дата и время            : 15.01.2025 10:16:00",
                           " Фискальный признак ОФД  : " + QString::fromLatin1(sign.toHex(' ').toUpper()),
                           " Номер ФД                : 3"}));
    // The typed "3" is written to the driver as an integer on the first call.
    EXPECT_EQ(written(0, Prop::DocumentNumber), kelvane::DriverVariant(int32_t(3)));

    // The correction form has no ticket yet.
    p->edtDocumentNumber->setText("7");
    // Document 7 has no ticket, so the memo stays empty and the panel shows result 8.
    EXPECT_TRUE(press(p->btnGetOFDTicket, p->Memo).isEmpty());
    EXPECT_EQ(panel(), panelText(8));

    // Its printed confirmation comes once the ticket is there.
    device([](emu::EmulatedDevice& d) { d.archive().confirm(7); });
    // Clearing the paper makes the confirmation's heading the first printed line.
    EmulatorControl::clearPaper();
    p->btnPrintOperatorConfirm->click();
    EXPECT_EQ(EmulatorControl::paperLines().value(0), "ПОДТВЕРЖДЕНИЕ ОПЕРАТОРА");
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(FnOfdPageTest, NotificationExchangeStateFollowsTheStoredNotifications)
{
    TfmFNOFD* p = open<TfmFNOFD>();
    // The storage's three notifications wait for their tickets; the first is the current one.
    EXPECT_EQ(press(p->btnGetKMServerExchangeStatus, p->Memo),
              QStringList({"Состояние передачи уведомлений   : 2, ожидание квитанции на уведомление",
                           "Количество уведомлений в очереди : 3", "Номер текущего уведомления       : 1",
                           "Дата и время текущего уведомления: 20.03.2024 10:00:00",
                           "Заполн. обл. хранения уведомлений  : 1%"}));
    // Dropping the first notification makes the second one current; the pushed one, number 17 of
    // 40000 bytes, keeps the count at 3 and raises the fill to 62%.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        emu::MarkingState& m = emu::markingState(d);
        m.notifications.erase(m.notifications.begin());
        m.notifications.push_back({17, emu::makeNotification(17, 40000),
                                   QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9), Qt::UTC)});
    });
    EXPECT_EQ(press(p->btnGetKMServerExchangeStatus, p->Memo),
              QStringList({"Состояние передачи уведомлений   : 2, ожидание квитанции на уведомление",
                           "Количество уведомлений в очереди : 3", "Номер текущего уведомления       : 2",
                           "Дата и время текущего уведомления: 20.03.2024 10:10:00",
                           "Заполн. обл. хранения уведомлений  : 62%"}));
    // With no notifications, the state is 0, every counter is 0, and the date line says every
    // notification has its ticket.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { emu::markingState(d).notifications.clear(); });
    EXPECT_EQ(press(p->btnGetKMServerExchangeStatus, p->Memo),
              QStringList({"Состояние передачи уведомлений   : 0, нет активного обмена",
                           "Количество уведомлений в очереди : 0", "Номер текущего уведомления       : 0",
                           "Дата и время текущего уведомления: на все уведомления получена квитанция",
                           "Заполн. обл. хранения уведомлений  : 0%"}));
    // A state code with no text of its own gives the fallback string.
    EXPECT_EQ(fmuFNOFD::NotificationStateText(7), "неизвестное значение");
}

// The fill of the storage's room for notifications is one figure: the page "Состояние ФН" reads it
// with the free memory, this page with the notifications' exchange, and both grow as the storage
// keeps more notifications.
TEST_F(FnOfdPageTest, BothPagesShowTheSameFillOfTheNotificationsRoom)
{
    // Both pages must be open, because the same figure is read through each of them.
    openAll();
    TfmFNOFD* ofd = window_->Pages().PageByClass<TfmFNOFD>();
    TfmFN* fn = window_->Pages().PageByClass<TfmFN>();
    ASSERT_TRUE(ofd && fn);
    struct Case {
        int added; // bytes of a notification the storage makes, 0 for none
        int percent;
    };
    // 580 bytes in the three notifications of a new storage, then 20000 and 30000 more, of 64 KiB.
    const Case cases[] = {{0, 1}, {20000, 32}, {30000, 78}};
    // Numbers start above those of the storage's own notifications, and each added notification
    // takes the next one.
    int32_t number = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        // The case with 0 adds nothing and checks the fill of a new storage.
        if (c.added)
            EmulatorControl::withDevice([&](emu::EmulatedDevice& d) {
                ++number;
                emu::markingState(d).notifications.push_back({number, emu::makeNotification(number, c.added)});
            });
        // The notifications pile up across the cases, and the expected figures are the percentage
        // rounded up: 580 of 65536 is 0.9% → 1, 20580 is 31.4% → 32, and 50580 is 77.2% → 78.
        EXPECT_EQ(press(ofd->btnGetKMServerExchangeStatus, ofd->Memo).value(4),
                  QStringLiteral("Заполн. обл. хранения уведомлений  : %1%").arg(c.percent));
        // The storage page shows the same figure on its third line.
        EXPECT_EQ(press(fn->btnFNGetFreeMemoryResource, fn->Memo).value(2),
                  QStringLiteral(" Процент заполнения оласти хранения увед. о реализации маркир. товара: %1 %")
                      .arg(c.percent));
    }
}

TEST_F(FnOfdPageTest, PrintingAnEmptyMemoPrintsOneEmptyLineAndSavingWritesTheMemo)
{
    TfmFNOFD* p = open<TfmFNOFD>();
    // Cleared paper means only what btnPrint prints is checked; an empty memo still prints one
    // empty line.
    EmulatorControl::clearPaper();
    p->btnPrint->click();
    EXPECT_EQ(EmulatorControl::paperLines(), QStringList({""}));
    EXPECT_EQ(called().last(), "FinishDocument");
    // The font type is read from the PrintStringWithFont call, wherever that call falls in the
    // journal.
    EXPECT_EQ(written(size_t(called().indexOf("PrintStringWithFont")), Prop::FontType),
              kelvane::DriverVariant(int32_t(5)));
    EXPECT_EQ(panel(), panelText(0));

    // Fills the memo so there is text to save; the page's lines start with a space, which the file
    // must begin with.
    press(p->btnGetUnconfirmedDocCount, p->Memo);
    const QString file = dir_.filePath("ofd.txt");
    // The file dialog answers with a path in the test's directory.
    dialogs_.answerFiles({file});
    p->btnSave->click();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith(" "));
}

TEST_F(FnOfdPageTest, FailuresShowInThePanel)
{
    TfmFNOFD* p = open<TfmFNOFD>();
    // The before hook sets document number 3, so the ticket and confirmation buttons have a number
    // to send; the extended status fails through the same method as the basic one.
    checkFailures(p,
                  {{&TfmFNOFD::btnGetInfoExchangeStatus, Method::FNGetInfoExchangeStatus},
                   {&TfmFNOFD::btnGetInfoExchangeStatusEx, Method::FNGetInfoExchangeStatus},
                   {&TfmFNOFD::btnGetUnconfirmedDocCount, Method::FNGetUnconfirmedDocCount},
                   {&TfmFNOFD::btnGetOFDTicket, Method::FNGetOFDTicketByDocNumber},
                   {&TfmFNOFD::btnGetKMServerExchangeStatus, Method::FNGetKMServerExchangeStatus},
                   {&TfmFNOFD::btnPrintOperatorConfirm, Method::FNPrintOperatorConfirm},
                   {&TfmFNOFD::btnPrint, Method::FinishDocument}},
                  {.before = [](TfmFNOFD* page, const auto&) { page->edtDocumentNumber->setText("3"); }});
}

} // namespace
