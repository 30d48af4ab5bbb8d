// The reports page against the emulated register: each button's call and what the register does
// with it (paper, session), the key-update lines of the session opening on the key-update model,
// the settlement report's listing, and silent failures.
#include "tests/support/page_test_fixture.h"

#include "common/fn_errors.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/device_status_state.h"
#include "tester/pages/status-print/fmu_reports.h"

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;

// Expected key-update failure texts: the short one goes with result code 254, the one that adds
// the request for support goes with status 6 and code 255, as the table further down shows.
const QString kUpdateFailed = QStringLiteral("Обновление ключей проверки не выполнено.");
const QString kUpdateFailedCall =
    QStringLiteral("Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки");

using Button = QPushButton*(TfmReports::*);

// Opens the reports page once per test and reads the emulated register's session fields through
// device(), so each test checks both what the page shows and what the register did.
class ReportsPageTest : public PageTest {
protected:
    // Opens the page on the first call and returns the same pointer afterwards, so that every
    // later call, including those inside run, acts on one page.
    TfmReports* page()
    {
        if (!page_)
            page_ = open<TfmReports>();
        return page_;
    }
    QStringList memo() { return lines(page()->memResult); }
    // Presses the button over a memo that holds an old line, so that clearing shows.
    QStringList run(Button button)
    {
        // The old line goes in before the press, and run returns the memo's lines after it. An
        // empty result therefore shows that the handler cleared the memo and wrote nothing, not
        // merely that nothing was added.
        memoAdd(page()->memResult, QStringLiteral("old line"));
        // Journal and paper are emptied before each press, so calledMethods and paperLines
        // afterwards hold only this press's calls and printout.
        EmulatorControl::clearJournal();
        EmulatorControl::clearPaper();
        return press(page()->*button, page()->memResult);
    }
    // Sets the session open directly in the emulated device, without an OpenSession call. The
    // closing buttons then have a session to close, and no extra journal entry or paper appears.
    static void openSession()
    {
        device([](emu::EmulatedDevice& d) {
            d.sessionOpen = true;
            d.sessionOpenedAt = d.now();
        });
    }
    static bool sessionOpen()
    {
        bool open = false;
        device([&open](emu::EmulatedDevice& d) { open = d.sessionOpen; });
        return open;
    }
    // The number of the last session the register counts; it rises by one when a Z report closes a
    // session.
    static int sessionNumber()
    {
        int n = 0;
        device([&n](emu::EmulatedDevice& d) { n = d.sessionNumber; });
        return n;
    }

    // Null until page() first opens the page.
    TfmReports* page_ = nullptr;
};

// One row per button that makes a single driver call and writes nothing to the memo. The rows feed
// the caption, result and failure tests.
struct OneCall {
    const char* name;
    Button button;
    Method method;
    const char* caption;
    // Null when the report goes to the buffer and nothing reaches paper.
    const char* title; // first line on paper
    // The row's button closes a session, so the test opens one before pressing it.
    bool needsSession;
};

// Nine rows. With btnOpenSession, btnPrintZReportFromBuffer and btnBuildCalculationStateReport
// they make the twelve buttons that the form test counts.
const OneCall kOneCalls[] = {
    {"btnPrintDepartmentReport", &TfmReports::btnPrintDepartmentReport, Method::PrintDepartmentReport,
     "Снять отчёт по отделам", "ОТЧЕТ ПО ОТДЕЛАМ", false},
    {"btnPrintReportWithCleaning", &TfmReports::btnPrintReportWithCleaning, Method::PrintReportWithCleaning,
     "Закрыть смену", "ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ", true},
    {"btnPrintTaxReport", &TfmReports::btnPrintTaxReport, Method::PrintTaxReport, "Снять отчет по налогам",
     "ОТЧЕТ ПО НАЛОГАМ", false},
    {"btnPrintOperationReg", &TfmReports::btnPrintOperationReg, Method::PrintOperationReg,
     "Печать операционных регистров", "ОПЕРАЦИОННЫЕ РЕГИСТРЫ", false},
    {"btnPrintReportWithoutCleaning", &TfmReports::btnPrintReportWithoutCleaning, Method::PrintReportWithoutCleaning,
     "Снять отчёт без гашения", "СУТОЧНЫЙ ОТЧЕТ БЕЗ ГАШЕНИЯ", false},
    {"btnPrintZReportInBuffer", &TfmReports::btnPrintZReportInBuffer, Method::PrintZReportInBuffer,
     "Снять отчёт с гашением в буфер", nullptr, true},
    {"btnPrintCashierReport", &TfmReports::btnPrintCashierReport, Method::PrintCashierReport, "Снять отчёт по кассирам",
     "ОТЧЕТ ПО КАССИРАМ", false},
    {"btnPrintHourlyReport", &TfmReports::btnPrintHourlyReport, Method::PrintHourlyReport, "Снять отчёт почасовой",
     "ПОЧАСОВОЙ ОТЧЕТ", false},
    {"btnPrintWareReport", &TfmReports::btnPrintWareReport, Method::PrintWareReport, "Снять отчёт по товарам",
     "ОТЧЕТ ПО ТОВАРАМ", false},
};

// The driver's own method name; it serves both as the expected tooltip and as the name the journal
// records.
QString methodName(Method m) { return QString::fromLatin1(kelvane::info(m).name); }

TEST_F(ReportsPageTest, FormHasTheCaptionControlsAndHints)
{
    TfmReports* p = page();
    EXPECT_EQ(p->objectName(), "fmReports");
    EXPECT_EQ(p->windowTitle(), "Отчеты");
    EXPECT_EQ(p->memResult->objectName(), "memResult");
    EXPECT_TRUE(p->memResult->isReadOnly());
    EXPECT_EQ(p->memResult->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(p->memResult->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Each one-call button carries its caption and, as its tooltip, the name of the method it
    // calls.
    for (const OneCall& c : kOneCalls) {
        SCOPED_TRACE(c.name);
        QPushButton* b = p->*c.button;
        EXPECT_EQ(b->objectName(), c.name);
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(b->toolTip(), methodName(c.method));
    }
    EXPECT_EQ(p->btnOpenSession->text(), "Открыть смену");
    EXPECT_EQ(p->btnOpenSession->toolTip(), "OpenSession");
    EXPECT_EQ(p->btnPrintZReportFromBuffer->text(), "Распечатать отчёт с гашением из буфера");
    EXPECT_EQ(p->btnPrintZReportFromBuffer->toolTip(), "PrintZReportFromBuffer");
    EXPECT_EQ(p->btnBuildCalculationStateReport->text(), "Отчет о состоянии расчетов");
    EXPECT_EQ(p->btnBuildCalculationStateReport->toolTip(), "BuildCalculationStateReport");
    // Twelve in all: the nine table rows and the three buttons checked by hand, so any new button
    // must be counted here too.
    EXPECT_EQ(testsupport::pushButtons(p).size(), 12u);
}

// Each one-call button clears the memo, makes its one call and leaves the answer to the panel;
// the register prints the report.
TEST_F(ReportsPageTest, OneCallButtonsMakeTheirCallAndTheRegisterPrints)
{
    page();
    for (const OneCall& c : kOneCalls) {
        SCOPED_TRACE(c.name);
        // After the Z report closes its session, the later buffer row needs a session again, so it
        // opens one of its own.
        if (c.needsSession)
            openSession();
        // Empty: the memo was cleared and the result went only to the panel.
        EXPECT_TRUE(run(c.button).isEmpty());
        EXPECT_EQ(EmulatorControl::calledMethods(), QStringList{methodName(c.method)});
        EXPECT_EQ(panel(), panelText(0));
        const QStringList paper = EmulatorControl::paperLines();
        // The title is the first printed line; a buffer row must leave the paper empty.
        if (c.title) {
            ASSERT_FALSE(paper.isEmpty());
            EXPECT_EQ(paper.first(), QString::fromUtf8(c.title));
        } else {
            EXPECT_TRUE(paper.isEmpty());
        }
        // The buttons are enabled again after every press, including those that close a session.
        EXPECT_TRUE(allEnabled(page()));
        EXPECT_EQ(dialogs_.messageCount(), 0);
    }
}

// A device failure ends in the panel: no message, the memo cleared, nothing printed, the buttons back.
TEST_F(ReportsPageTest, FailuresGoToThePanelOnly)
{
    testsupport::FailureTable<TfmReports> table;
    for (const OneCall& c : kOneCalls)
        table.push_back({c.button, c.method});
    // The settlement report makes one call too, but it is not in kOneCalls because it writes its
    // answer to the memo.
    table.push_back({&TfmReports::btnBuildCalculationStateReport, Method::FNBuildCalculationStateReport});
    // After each forced failure, the journal holds only that row's method and nothing was printed.
    checkFailures(page(), table, {.clearedMemo = &TfmReports::memResult, .after = [](TfmReports*, const auto& line) {
                                      EXPECT_EQ(called(), QStringList{methodName(line.method)});
                                      EXPECT_TRUE(EmulatorControl::paperLines().isEmpty());
                                  }});
}

TEST_F(ReportsPageTest, OpenAndCloseSessionFollowTheRegistersState)
{
    page();
    // A real OpenSession call, unlike openSession(), goes through the register and prints the
    // opening report.
    run(&TfmReports::btnOpenSession);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_TRUE(sessionOpen());
    const int before = sessionNumber(); // the last closed session (the storage's archive counts)
    EXPECT_EQ(EmulatorControl::paperLines().first(), "ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ");

    // The register refuses a second opening, and the panel shows code 115.
    run(&TfmReports::btnOpenSession); // already open
    EXPECT_EQ(panel(), panelText(115));

    run(&TfmReports::btnPrintReportWithoutCleaning);
    EXPECT_EQ(panel(), panelText(0));
    // The X report names the session in progress, numbered one above the last closed session.
    EXPECT_TRUE(EmulatorControl::paperLines().contains(QStringLiteral("СМЕНА: %1").arg(before + 1)));
    EXPECT_TRUE(sessionOpen()) << "the report without cleaning keeps the session";

    // The Z report closes the session, the register now counts it as the last one, and the
    // printout is exactly the title and the session line.
    run(&TfmReports::btnPrintReportWithCleaning);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_FALSE(sessionOpen());
    EXPECT_EQ(sessionNumber(), before + 1);
    EXPECT_EQ(EmulatorControl::paperLines(),
              (QStringList{"ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ", QStringLiteral("СМЕНА: %1").arg(before + 1)}));

    // With no session open, the register refuses the Z report and nothing is printed.
    run(&TfmReports::btnPrintReportWithCleaning); // no session to close
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_TRUE(EmulatorControl::paperLines().isEmpty());
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(ReportsPageTest, ReportWithCleaningWaitsInTheBufferUntilPrinted)
{
    page();
    // Before any Z report has gone to the buffer, there is nothing to print, so the register
    // refuses.
    run(&TfmReports::btnPrintZReportFromBuffer); // nothing in the buffer
    EXPECT_EQ(panel(), panelText(115));

    openSession();
    const int before = sessionNumber();
    // The Z report into the buffer closes and counts the session like the printed Z report, but
    // prints nothing.
    run(&TfmReports::btnPrintZReportInBuffer);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_FALSE(sessionOpen());
    EXPECT_EQ(sessionNumber(), before + 1);
    EXPECT_TRUE(EmulatorControl::paperLines().isEmpty());

    openSession();
    // A second Z report into the buffer is refused while the first waits there, and the new
    // session stays open.
    run(&TfmReports::btnPrintZReportInBuffer); // the buffer still holds the last one
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_TRUE(sessionOpen());

    // Printing from the buffer gives the same first two lines as a printed Z report, with the
    // number of the session that went into the buffer.
    run(&TfmReports::btnPrintZReportFromBuffer);
    EXPECT_EQ(panel(), panelText(0));
    const QStringList paper = EmulatorControl::paperLines();
    ASSERT_GE(paper.size(), 2);
    EXPECT_EQ(paper[0], "ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ");
    EXPECT_EQ(paper[1], QStringLiteral("СМЕНА: %1").arg(before + 1));

    // Printing empties the buffer, so a second try is refused and prints nothing.
    run(&TfmReports::btnPrintZReportFromBuffer); // printed once only
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_TRUE(EmulatorControl::paperLines().isEmpty());
}

// The register refuses reports in the modes that do not allow them and without paper.
TEST_F(ReportsPageTest, RegisterRefusesReportsByModeAndPaper)
{
    struct Case {
        const char* name;
        std::function<void(emu::EmulatedDevice&)> setUp;
        Button button;
        QString panel;
    };
    // Only a prefix of the panel text is compared; panelText(115) is compared the same way.
    const QString noPaper = QStringLiteral("(107) ");
    const std::vector<Case> cases = {
        {"open document, X report",
         [](emu::EmulatedDevice& d) {
             d.sessionOpen = true;
             d.documentOpen = true;
         },
         &TfmReports::btnPrintReportWithoutCleaning, panelText(115)},
        {"open document, Z report",
         [](emu::EmulatedDevice& d) {
             d.sessionOpen = true;
             d.documentOpen = true;
         },
         &TfmReports::btnPrintReportWithCleaning, panelText(115)},
        {"date to confirm, opening", [](emu::EmulatedDevice& d) { d.pendingDate = QDate(2025, 1, 1); },
         &TfmReports::btnOpenSession, panelText(115)},
        {"no paper, department report", [](emu::EmulatedDevice& d) { d.sensors.receiptRibbonPresent = false; },
         &TfmReports::btnPrintDepartmentReport, noPaper},
        {"no paper, opening", [](emu::EmulatedDevice& d) { d.sensors.receiptRibbonPresent = false; },
         &TfmReports::btnOpenSession, noPaper},
        {"no session, Z in buffer", [](emu::EmulatedDevice&) {}, &TfmReports::btnPrintZReportInBuffer, panelText(115)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state (no session, no document, no pending date, paper
        // present), so one case's setup cannot carry into the next.
        device([](emu::EmulatedDevice& d) {
            d.sessionOpen = false;
            d.documentOpen = false;
            d.pendingDate.reset();
            d.sensors.receiptRibbonPresent = true;
        });
        device(c.setUp);
        // A refusal also clears the memo and writes nothing into it.
        EXPECT_TRUE(run(c.button).isEmpty());
        EXPECT_TRUE(panel().startsWith(c.panel)) << panel().toStdString();
        EXPECT_TRUE(EmulatorControl::paperLines().isEmpty());
        EXPECT_EQ(dialogs_.messageCount(), 0);
    }
}

TEST_F(ReportsPageTest, ReportsPrintTheRegistersContents)
{
    device([](emu::EmulatedDevice& d) {
        auto& r = d.state<emu::RegistersState>();
        // fromRaw(1234500) prints as 123,45, and 500000 prints as 50,00, so the raw value holds
        // four decimal places: 1234500 / 10000 = 123.45.
        r.cash[2] = kelvane::Currency::fromRaw(1234500); // sales in department 3
        r.cash[241] = kelvane::Currency::fromRaw(500000);
        // The operation-register report prints this value on its document-number line.
        r.operations[152] = 7;
    });
    page();
    run(&TfmReports::btnPrintDepartmentReport);
    // With only department 3 filled, the department line and the total are the same amount.
    EXPECT_TRUE(EmulatorControl::paperLines().contains("ОТДЕЛ 3: 123,45"));
    EXPECT_TRUE(EmulatorControl::paperLines().contains("ИТОГ: 123,45"));
    run(&TfmReports::btnPrintReportWithoutCleaning);
    EXPECT_TRUE(EmulatorControl::paperLines().contains("ПРОДАЖА: 123,45"));
    EXPECT_TRUE(EmulatorControl::paperLines().contains("НАЛИЧНОСТЬ В КАССЕ: 50,00"));
    run(&TfmReports::btnPrintOperationReg);
    // The whole printout is the title and one line.
    EXPECT_EQ(EmulatorControl::paperLines(), (QStringList{"ОПЕРАЦИОННЫЕ РЕГИСТРЫ", "Номер документа: 7"}));
}

TEST_F(ReportsPageTest, OpeningOnAnotherModelWritesNothing)
{
    // No model parameter is preset here, so opening takes the other model's path: nothing is
    // written to the memo.
    EXPECT_TRUE(run(&TfmReports::btnOpenSession).isEmpty());
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(EmulatorControl::calledMethods().first(), "OpenSession");
    // The short status is asked only on the key-update model.
    EXPECT_FALSE(EmulatorControl::calledMethods().contains("GetShortECRStatus"));
}

TEST_F(ReportsPageTest, OpeningOnTheKeyUpdateModelShowsTheUpdateState)
{
    struct Case {
        int code;
        int status;
        QStringList lines;
    };
    // code is the update result code and status the update status. Code 0 gives the key count with
    // no errors, 254 and 255 give their own texts, and code 3 gives the storage's error
    // description.
    const std::vector<Case> cases = {
        {0, 6, {"ОБНОВЛЕНО КЛЮЧЕЙ: 1, ОШИБОК НЕТ", kUpdateFailedCall}}, // bit 1 wins over bit 0
        {0, 0, {"ОБНОВЛЕНО КЛЮЧЕЙ: 0, ОШИБОК НЕТ"}},
        {0, 8, {"ОБНОВЛЕНО КЛЮЧЕЙ: 2, ОШИБОК НЕТ"}},
        {254, 1, {"Обновление не требуется", kUpdateFailed}},
        {255, 2, {"НЕТ СВЯЗИ", kUpdateFailedCall}},
        {3, 0, {GetFNErrorDescription(3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << "/" << c.status);
        // Preset on every pass so the page takes the key-update path. The session is closed again
        // so that each OpenSession succeeds.
        EmulatorControl::presetModelParam(32, 254);
        device([&c](emu::EmulatedDevice& d) {
            d.sessionOpen = false;
            auto& s = d.state<emu::DeviceStatusState>();
            s.updateKeysResultCode = c.code;
            s.updateKeysStatus = c.status;
        });
        // The memo holds a heading, then the result text split into lines at its CR LF.
        QStringList expected{"Состояние обновления ключей:"};
        expected += c.lines;
        EXPECT_EQ(run(&TfmReports::btnOpenSession), expected);
        EXPECT_EQ(EmulatorControl::calledMethods().first(), "OpenSession");
        // OpenSession comes first and GetShortECRStatus last: the status is read only after a
        // successful opening.
        EXPECT_EQ(EmulatorControl::calledMethods().last(), "GetShortECRStatus");
        EXPECT_EQ(panel(), panelText(0));
    }
}

TEST_F(ReportsPageTest, UpdateKeysTextKeepsTheCrLf)
{
    // In the raw text the two parts are joined by CR LF; the memo test above sees them as two
    // lines.
    EXPECT_EQ(fmuReports::GetUpdateKeysResult(0, 6), "ОБНОВЛЕНО КЛЮЧЕЙ: 1, ОШИБОК НЕТ\r\n" + kUpdateFailedCall);
    EXPECT_EQ(fmuReports::GetUpdateKeysResult(0, 0), "ОБНОВЛЕНО КЛЮЧЕЙ: 0, ОШИБОК НЕТ");
    // -1 read as unsigned is 0xFFFFFFFF, and 0x3FFFFFFF is that shifted right by two. This fits
    // status 6 giving 1 key and status 8 giving 2 keys above.
    EXPECT_EQ(fmuReports::GetKeysCount(-1), 0x3FFFFFFFu);
}

TEST_F(ReportsPageTest, OpeningFailuresEndSilently)
{
    // On the key-update model the status is asked after the opening; on another model it is not.
    // A model identifier that cannot be read ends the handler after a successful opening.
    for (const bool keyModel : {true, false}) {
        SCOPED_TRACE(keyModel);
        // OpenSession and ReadModelParamValue can fail on both models. GetShortECRStatus is
        // reached only on the key-update model, so only there is its failure added.
        testsupport::FailureTable<TfmReports> table = {{&TfmReports::btnOpenSession, Method::OpenSession},
                                                       {&TfmReports::btnOpenSession, Method::ReadModelParamValue}};
        if (keyModel)
            table.push_back({&TfmReports::btnOpenSession, Method::GetShortECRStatus});
        checkFailures(page(), table,
                      {.clearedMemo = &TfmReports::memResult, .before = [keyModel](TfmReports*, const auto&) {
                           // The model is set anew before each row, so a row's failure cannot
                           // leave the next row on the wrong model.
                           EmulatorControl::presetModelParam(32, keyModel ? 254 : 19);
                       }});
    }
}

TEST_F(ReportsPageTest, SettlementReportListsItsFiscalData)
{
    EmulatorControl::script(Method::FNBuildCalculationStateReport, [](emu::CallContext& ctx) {
        // The default answer runs first; the fields set afterwards replace its values, so the
        // listing's content is known.
        const int32_t r = ctx.runDefault();
        ctx.setInt(Prop::DocumentNumber, 42);
        // 3000000000 does not fit int32_t, so it is stored as its wrapped bit pattern. The
        // expected line shows the page prints it unsigned.
        ctx.setInt(Prop::FiscalSign, int32_t(3000000000u));
        ctx.setInt(Prop::DocumentCount, 3);
        // Date and time go in as separate properties; the listing joins them into one
        // DateTimeToStr value.
        ctx.setDate(Prop::Date, kelvane::OleDateTime::fromDate(QDate(2025, 3, 1)));
        ctx.setDate(Prop::Time, kelvane::OleDateTime::fromTime(QTime(12, 34, 56)));
        return r;
    });
    const QStringList expected = {
        " Номер ФД                : 42",
        " Фискальный признак      : 3000000000",
        " Кол-во неподтвержденных документов: 3",
        " Дата первого неподтвержденного документа: " + DateTimeToStr(QDateTime(QDate(2025, 3, 1), QTime(12, 34, 56))),
    };
    EXPECT_EQ(run(&TfmReports::btnBuildCalculationStateReport), expected);
    // No other driver method is called to build the listing.
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList{"FNBuildCalculationStateReport"});
    EXPECT_EQ(panel(), panelText(0));
}

} // namespace
