// The registration and report pages, the settlement report and the archive closing against the
// emulator.
#include "registration_test_support.h"

#include "wizard/fmu_before_close_fn.h"
#include "wizard/fmu_calculation_state_report.h"
#include "wizard/fmu_close_fn.h"
#include "wizard/fmu_fiscalization_before.h"
#include "wizard/fmu_fiscalization_info.h"
#include "wizard/wizard_page_helpers.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

// A record as the pages before registration leave it.
TRegParams filled(bool firstTime, bool newFN, int ffd)
{
    // The other fields are fixed values that the tests read back or look for in reports. The
    // taxpayer and registration numbers come from the emulator profile, so the emulated register
    // accepts the registration. firstTime picks registration over re-registration, and ffd sets
    // the protocol-version code.
    TRegParams p;
    p.FirstTime = firstTime;
    p.NewFN = newFN;
    p.OFDEnabled = true;
    p.FFD = ffd;
    p.INN = kUserInn;
    p.RNM = validRegister().rnm;
    p.User = QStringLiteral("ООО \"Ромашка\"");
    p.Cashier = QStringLiteral("Иванов");
    p.Address = QStringLiteral("г. Москва");
    p.PayPlace = QStringLiteral("Магазин");
    p.SenderEmail = QStringLiteral("shop@example.ru");
    p.TaxOfficeURL = QStringLiteral("www.nalog.gov.ru");
    p.OFDName = QStringLiteral("ОФД");
    p.OFDUrl = QStringLiteral("ofd.example");
    p.OFDINN = QStringLiteral("7709364346");
    p.OFDServer = QStringLiteral("ofd.example");
    p.OFDPort = 7777;
    p.ServerKM = QStringLiteral("km.example");
    p.PortKM = 7790;
    p.TaxSystem = 0x01;
    p.WorkMode = 0x00;
    p.WorkModeEx = 0x00;
    p.Agent = 0x00;
    // Reason 3 is the re-registration reason that the re-registration road later reads back from
    // the storage.
    p.ReasonCode = 3;
    p.ReasonCodesEx = 0x80000000u;
    return p;
}

// The fixture opens the wizard out of X5 mode on the valid-register profile, so every test starts
// connected to an emulated register with known serials.
class ReportPagesTest : public WizardWindowTest {
protected:
    void SetUp() override
    {
        WizardWindowTest::SetUp();
        open(false, validRegister());
    }
    template <class Page>
    Page* show()
    {
        auto* page = this->page<Page>();
        // outcome runs the call and returns the error text it produced, empty on success. So show
        // also asserts that showing the page raised nothing.
        EXPECT_EQ(outcome([page] { page->FormShow(); }), QString());
        return page;
    }
    // A storage not yet registered: a first registration's (a registered one takes only a
    // re-registration).
    static void storageReady()
    {
        EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.fsLifeState = 1; });
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // On a failed open the failure is recorded, and readAll on the unopened file returns an
        // empty array.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
};

// --- Before registration ----------------------------------------------------------------

TEST_F(ReportPagesTest, BeforeRegistrationShowsTheReportOnScreen)
{
    Controller().RegParams = filled(true, false, 2);
    storageReady();
    EmulatorControl::clearJournal();
    auto* p = show<TfmFiscalizationBefore>();
    EXPECT_EQ(p->lbl1->text(), QStringLiteral("Будет произведена регистрация ККТ со следующими параметрами:"));
    // Showing the page reads exactly the register serial, then the storage serial, then
    // disconnects, in that order and with nothing else.
    EXPECT_EQ(calls(), (QStringList{"ReadSerialNumber", "FNGetSerial", "Disconnect"}));
    const TRegParams& r = Controller().RegParams;
    EXPECT_EQ(r.KKTSerial, validRegister().serialNumber);
    EXPECT_EQ(r.FNSerial, QStringLiteral("9999078900012345")) << "the storage's serial after the register's";
    const QStringList lines = MemoLines(p->Memo);
    ASSERT_FALSE(lines.isEmpty());
    // The label column is padded with 16 blanks before ": ", so the values line up in the
    // on-screen report.
    EXPECT_EQ(lines[0], QStringLiteral("РНМ ККТ:") + QString(16, QLatin1Char(' ')) + QStringLiteral(": ") + r.RNM);
    // The preview on this page is 80 characters wide; it is not sized from the printer font as the
    // information page is.
    EXPECT_EQ(p->FSlip.Width, 80);

    // Only the record's FirstTime flag changes; showing again rewords the heading without any
    // registration having run.
    Controller().RegParams.FirstTime = false;
    p = show<TfmFiscalizationBefore>();
    EXPECT_EQ(p->lbl1->text(), QStringLiteral("Будет произведена перерегистрация ККТ со следующими параметрами:"));
}

TEST_F(ReportPagesTest, RegistersOncePerPass)
{
    // Re-registration (FirstTime false) at protocol code 4, so Next must use the re-registration
    // report and not the first-registration one.
    Controller().RegParams = filled(false, false, 4);
    auto* p = show<TfmFiscalizationBefore>();
    EmulatorControl::clearJournal();
    ASSERT_EQ(nextOutcome(p), QString());
    EXPECT_EQ(callCount(Method::FNBuildReregistrationReport), 1);
    EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmFiscalizationInfo));

    // Back and Next again: the page says the re-registration is done, with what was registered,
    // and nothing more is registered.
    Controller().RegParams.Address = QStringLiteral("изменен после перерегистрации");
    EmulatorControl::clearJournal();
    p = show<TfmFiscalizationBefore>();
    EXPECT_TRUE(p->lbl1->text().startsWith(QStringLiteral("Перерегистрация ККТ уже произведена")));
    EXPECT_FALSE(MemoLines(p->Memo).join(u'\n').contains(QStringLiteral("изменен после")));
    EXPECT_TRUE(calls().isEmpty()) << "nothing to read: the report is the registered one";
    ASSERT_EQ(nextOutcome(p), QString());
    EXPECT_EQ(Controller().RegParams.Address, QStringLiteral("г. Москва")) << "the record as registered";
    EXPECT_EQ(callCount(Method::FNBuildReregistrationReport), 0);
    EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 0);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmFiscalizationInfo));

    // Choosing the work type anew allows the next registration.
    Controller().ClearRegParams();
    Controller().RegParams = filled(false, false, 4);
    ASSERT_EQ(nextOutcome(p), QString());
    EXPECT_EQ(callCount(Method::FNBuildReregistrationReport), 1);
}

TEST_F(ReportPagesTest, AFailedRegistrationStaysAndMayBeRepeated)
{
    Controller().RegParams = filled(true, false, 2);
    storageReady();
    auto* p = show<TfmFiscalizationBefore>();
    // The forced result 3 makes the report build fail. The page must cancel the open document,
    // disconnect, and leave Registered false. The journal is not cleared before the retry, so the
    // count of 2 is the failed call plus the successful one.
    EmulatorControl::forceResult(Method::FNBuildRegistrationReport, 3);
    EmulatorControl::clearJournal();
    EXPECT_TRUE(nextOutcome(p).startsWith(QStringLiteral("Ошибка 3, ")));
    EXPECT_EQ(callCount(Method::FNCancelDocument), 1);
    EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));
    EXPECT_FALSE(Controller().Registered);
    ASSERT_EQ(nextOutcome(p), QString());
    EXPECT_EQ(callCount(Method::FNBuildRegistrationReport), 2);
}

// --- Registration information -----------------------------------------------------------

class InfoPageTest : public ReportPagesTest {
protected:
    // A registration is done directly, without the pages. Journal and paper are then cleared so
    // that each test sees only the calls and printed lines of its own actions.
    void SetUp() override
    {
        ReportPagesTest::SetUp();
        Controller().RegParams = filled(true, false, 2);
        storageReady();
        ASSERT_NO_THROW(RegisterKKT(Controller().RegParams));
        DisconnectDriver();
        EmulatorControl::clearJournal();
        EmulatorControl::clearPaper();
    }
};

TEST_F(InfoPageTest, ShowReadsTheRegistrationBack)
{
    // A value that only the read-back can overwrite, proving that showing the page reloads the
    // record from the register.
    Controller().RegParams.User = QStringLiteral("затрётся");
    auto* p = show<TfmFiscalizationInfo>();
    const TRegParams& r = Controller().RegParams;
    EXPECT_EQ(r.User, QStringLiteral("ООО \"Ромашка\"")) << "read back from 18/1/7";
    EXPECT_EQ(r.INN, kUserInn);
    EXPECT_EQ(r.RNM, validRegister().rnm);
    EXPECT_EQ(r.KKTSerial, validRegister().serialNumber);
    EXPECT_EQ(r.TaxSystem, 0x01);
    EXPECT_EQ(r.VersionKKT, QStringLiteral("001"));
    EXPECT_EQ(r.DocType, 1);
    EXPECT_GT(r.DocNumber, 0);
    EXPECT_FALSE(r.FiscalSign.isEmpty());
    EXPECT_TRUE(r.DateTime.isValid());
    EXPECT_EQ(p->lbl1->text(), QStringLiteral("Произведена фискализация ККТ со следующими параметрами:"));
    EXPECT_FALSE(p->btnSaveX5->isVisibleTo(p)) << "X5 mode only";
    // Font 1 is 12 dots wide on 576: 48 characters, values on the right.
    EXPECT_EQ(p->FSlip.Width, 48);
    const QStringList lines = MemoLines(p->Memo);
    ASSERT_GE(lines.size(), 4);
    // The title is 19 characters; (48 − 19) / 2 = 14 leading blanks, consistent with centring on
    // the 48-character slip.
    EXPECT_EQ(lines[0], QString(14, QLatin1Char(' ')) + QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Номер ФД:")));
    EXPECT_TRUE(lines[2].endsWith(QString::number(uint32_t(r.DocNumber))));
    EXPECT_TRUE(lines[3].endsWith(r.FiscalSign));
    for (const QString& l : lines)
        EXPECT_LE(l.size(), 48) << l.toStdString();
    EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));
}

// A character width of 0, or one wider than the print width, gives 40 characters instead of 0 or a
// division by zero. An exact fit of two characters (24 / 12) is kept as 2.
TEST_F(InfoPageTest, PrinterWidthsBelowOneCharacterGiveForty)
{
    struct Case {
        const char* name;
        int printWidth, charWidth, width;
    } const cases[] = {
        {"no character width", 576, 0, 40}, {"narrower than a character", 10, 12, 40}, {"two characters", 24, 12, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The default handler runs first so the call still succeeds; only the two metrics it
        // returns are then overwritten.
        EmulatorControl::script(Method::GetFontMetrics, [c](emu::CallContext& ctx) {
            const int32_t code = ctx.runDefault();
            ctx.setInt(Prop::PrintWidth, c.printWidth);
            ctx.setInt(Prop::CharWidth, c.charWidth);
            return code;
        });
        auto* p = show<TfmFiscalizationInfo>();
        EXPECT_EQ(p->FSlip.Width, c.width);
        EXPECT_FALSE(MemoLines(p->Memo).isEmpty());
    }
}

TEST_F(InfoPageTest, PrintPutsTheMemoOnPaperThenFeedsAndCuts)
{
    auto* p = show<TfmFiscalizationInfo>();
    EmulatorControl::forceResults(Method::PrintString, {80, 75, 0}); // busy twice, then a forced success
    p->btnPrintReceipt->click();
    EXPECT_EQ(dialogs.messageCount(), 0);
    const QStringList memo = MemoLines(p->Memo);
    // The first line's third call answered without printing; the retries paused twice.
    EXPECT_EQ(EmulatorControl::paperLines(), memo.mid(1));
    EXPECT_EQ(emulator->pauses, 2);
    std::vector<emu::PaperLine> paper = EmulatorControl::paper();
    ASSERT_GE(paper.size(), 9u);
    // The last nine paper entries are eight feeds and then the cut.
    for (size_t i = paper.size() - 9; i < paper.size() - 1; ++i)
        EXPECT_EQ(paper[i].kind, emu::PaperLine::Kind::Feed);
    EXPECT_EQ(paper.back().kind, emu::PaperLine::Kind::Cut);
    EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));

    // Without a cutter: no cut.
    EmulatorControl::clearPaper();
    // Turns off the cutter in the model's parameters.
    EmulatorControl::presetModelParam(35, false);
    p->btnPrintReceipt->click();
    EXPECT_EQ(EmulatorControl::paperLines(), memo);
    EXPECT_EQ(EmulatorControl::paper().back().kind, emu::PaperLine::Kind::Feed);
    // The journal was not cleared, so the one CutCheck counted is the first print's; the print
    // without a cutter sends none.
    EXPECT_EQ(callCount(Method::CutCheck), 1);
}

// A printer of 2 lines a second (the emulator's test clock moves on only by the waits): the
// receipt's feed of 8 lines goes on well past one wait for printing, and the receipt still ends
// with its feed and its cut, with no error.
TEST_F(ReportPagesTest, TheReceiptOnASlowPrinterEndsWithItsCut)
{
    // Only the print speed differs from the valid profile. With the test clock, paper moves on
    // only while the program waits, so the 8-line feed outlasts a single wait.
    emu::EmulatorProfile slow = validRegister();
    slow.printLinesPerSecond = 2;
    open(false, slow);
    EmulatorControl::useTestClock();
    Controller().RegParams = filled(true, false, 2);
    storageReady();
    ASSERT_NO_THROW(RegisterKKT(Controller().RegParams));
    DisconnectDriver();
    auto* p = show<TfmFiscalizationInfo>();
    EmulatorControl::clearPaper();
    p->btnPrintReceipt->click();
    EXPECT_EQ(dialogs.messageCount(), 0) << dialogs.texts(Kind::Error).join(u'|').toStdString();
    EXPECT_EQ(EmulatorControl::paperLines(), MemoLines(p->Memo));
    const std::vector<emu::PaperLine> paper = EmulatorControl::paper();
    ASSERT_GE(paper.size(), 9u);
    for (size_t i = paper.size() - 9; i < paper.size() - 1; ++i)
        EXPECT_EQ(paper[i].kind, emu::PaperLine::Kind::Feed);
    EXPECT_EQ(paper.back().kind, emu::PaperLine::Kind::Cut);
}

TEST_F(InfoPageTest, APrintErrorStopsThePrint)
{
    auto* p = show<TfmFiscalizationInfo>();
    // With no receipt ribbon the first PrintString fails. The print must stop there, with one
    // call, no feed, and the driver still disconnected.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.sensors.receiptRibbonPresent = false; });
    EmulatorControl::clearJournal();
    p->btnPrintReceipt->click();
    ASSERT_EQ(dialogs.count(Kind::Error), 1) << "the failure is reported, not hidden";
    EXPECT_TRUE(dialogs.texts(Kind::Error)[0].startsWith(QStringLiteral("Ошибка ")));
    EXPECT_EQ(callCount(Method::PrintString), 1);
    EXPECT_EQ(callCount(Method::FeedDocument), 0);
    EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));
}

// A read-back that fails leaves no report: printing says there is nothing to print and sends
// nothing, not even the feed and cut of an empty receipt; so again at a second press.
TEST_F(InfoPageTest, AFailedReadBackLeavesNothingToPrint)
{
    auto* p = show<TfmFiscalizationInfo>();
    ASSERT_FALSE(MemoLines(p->Memo).isEmpty()) << "a report read back before";
    // Forcing this result on the read-back makes FormShow fail, replacing the good report shown
    // before.
    EmulatorControl::forceResult(Method::FNGetFiscalizationResult, 115);
    ASSERT_NE(outcome([p] { p->FormShow(); }), QString());
    // Two presses: the first refusal must leave no state that lets a second press print.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        EmulatorControl::clearJournal();
        EmulatorControl::clearPaper();
        dialogs.clear();
        p->btnPrintReceipt->click();
        EXPECT_EQ(dialogs.texts(Kind::Error), QStringList{QStringLiteral("Нет отчета для печати")});
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(EmulatorControl::paper().empty());
        EXPECT_EQ(calls(), QStringList());
    }
}

// Nor anything to save, in either form: the page says so before it asks a file name, and an
// earlier file of the name it would have been given stays as it was; so again at a second press.
TEST_F(InfoPageTest, AFailedReadBackLeavesNothingToSave)
{
    // X5 mode makes the X5 save button visible, so both save forms can be tried.
    Controller().X5Mode = true;
    auto* p = show<TfmFiscalizationInfo>();
    for (QPushButton* button : {p->btnSave, p->btnSaveX5}) {
        SCOPED_TRACE(button->text().toStdString());
        ASSERT_TRUE(button->isVisibleTo(p));
        // Each button's pass begins by showing the page again with a good report, because the
        // previous pass left a failed read-back.
        ASSERT_EQ(outcome([p] { p->FormShow(); }), QString());
        const QString path = dataDir.filePath(button->objectName() + QStringLiteral(".txt"));
        dialogs.answerFiles({path});
        button->click();
        const QByteArray earlier = read(path);
        ASSERT_FALSE(earlier.isEmpty()) << "a report saved before";
        EmulatorControl::forceResult(Method::FNGetFiscalizationResult, 115);
        ASSERT_NE(outcome([p] { p->FormShow(); }), QString());
        // If a file name were asked after all, the dialog would return this same path and
        // overwrite the earlier file. The unchanged bytes therefore prove that no save ran.
        dialogs.defaultFileName = path; // were a name asked
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE(press);
            dialogs.clear();
            button->click();
            EXPECT_EQ(dialogs.texts(Kind::Error), QStringList{QStringLiteral("Нет отчета для сохранения")});
            EXPECT_EQ(dialogs.count(Kind::Save), 0) << "no file name asked";
            EXPECT_EQ(read(path), earlier);
        }
        dialogs.defaultFileName.clear();
    }
}

// "Сохранить..." writes the report as a new text file of this system: UTF-8 without a mark, each
// line ended by LF, so that the Russian text reads as the page shows it.
TEST_F(InfoPageTest, SaveWritesTheReportInUtf8WithLineFeeds)
{
    auto* p = show<TfmFiscalizationInfo>();
    const QString path = dataDir.filePath(QStringLiteral("report.txt"));
    dialogs.answerFiles({path});
    p->btnSave->click();
    ASSERT_EQ(dialogs.count(Kind::Save), 1);
    EXPECT_EQ(dialogs.shown().last().request.defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(dialogs.shown().last().request.filter, QStringLiteral("*.txt (*.txt);;*.* (*)"));
    const QStringList lines = MemoLines(p->Memo);
    ASSERT_GT(lines.size(), 10);
    const QByteArray bytes = read(path);
    EXPECT_EQ(bytes, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.startsWith(QByteArray(14, ' ') + QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ\n").toUtf8()))
        << "\"ОТЧЕТ\" in UTF-8: " << bytes.left(60).toStdString();

    // An empty file name stands for a cancelled dialog: nothing is written and no message is
    // shown.
    dialogs.answerFiles({QString()});
    p->btnSave->click();
    EXPECT_EQ(dialogs.messageCount(), 0) << "a cancelled dialog writes nothing";
    // A path inside a folder that does not exist makes the write fail, which must be reported as
    // an error.
    dialogs.answerFiles({dataDir.filePath(QStringLiteral("no/such/folder/r.txt"))});
    p->btnSave->click();
    EXPECT_EQ(dialogs.count(Kind::Error), 1) << "a failed save is reported";
}

// --- Settlement report and archive closing ------------------------------------------------

TEST_F(ReportPagesTest, SettlementReportPrintsOrStays)
{
    // The page is used without being shown; Next alone builds the report.
    auto* p = page<TfmCalculationStateReport>();
    EmulatorControl::clearJournal();
    ASSERT_EQ(nextOutcome(p), QString());
    EXPECT_EQ(dialogs.texts(Kind::Information), QStringList{QStringLiteral("Отчет успешно распечатан")});
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmSelectWorkType));
    // Unlike the registration pages, no Disconnect follows the report.
    EXPECT_EQ(calls(), QStringList{"FNBuildCalculationStateReport"}) << "the driver stays connected";

    // On failure the page stays with the error, and no second success message is added.
    EmulatorControl::forceResult(Method::FNBuildCalculationStateReport, 3);
    EXPECT_TRUE(nextOutcome(p).startsWith(QStringLiteral("Ошибка 3, ")));
    EXPECT_EQ(dialogs.count(Kind::Information), 1);
}

TEST_F(ReportPagesTest, CashierIsRequiredBeforeClosing)
{
    auto* p = page<TfmBeforeCloseFN>();
    EmulatorControl::clearJournal();
    // With an empty cashier, Next refuses before any driver call.
    EXPECT_EQ(nextOutcome(p), QStringLiteral("Введите имя и должность кассира"));
    EXPECT_TRUE(calls().isEmpty()) << "an empty name never reaches the register";
    p->edtCashier->setText(QStringLiteral("Кассир Петров"));
    ASSERT_EQ(nextOutcome(p), QString());
    const auto writes = tableWrites();
    ASSERT_EQ(writes.size(), 1u);
    // Exactly one table write, at table 2, row 30, field 2, holding the cashier text as entered.
    EXPECT_EQ(writes[0], std::make_tuple(2, 30, 2));
    EXPECT_EQ(writes[0].text, kelvane::DriverVariant(QStringLiteral("Кассир Петров")));
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmCloseFN));
}

TEST_F(ReportPagesTest, ClosingOutsideX5IsOneCallAndASecondShowClosesAgain)
{
    EmulatorControl::clearJournal();
    auto* p = show<TfmCloseFN>();
    // Showing the page closes the archive at once: one FNCloseFiscalMode, then Disconnect.
    EXPECT_EQ(calls(), (QStringList{"FNCloseFiscalMode", "Disconnect"}));
    EXPECT_EQ(p->lblStatus->text(), QStringLiteral("Архив ФН успешно закрыт "));
    EXPECT_EQ(p->lblStatus->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_FALSE(p->btnSaveX5->isVisibleTo(p));
    EXPECT_FALSE(p->edtX5FactoryCode->isVisibleTo(p));

    EmulatorControl::clearJournal();
    // A second show closes again. The archive is already closed, so the register returns a
    // non-zero code, which the label shows in red with the register's description.
    p = show<TfmCloseFN>();
    EXPECT_EQ(calls(), (QStringList{"FNCloseFiscalMode", "Disconnect"}));
    const int32_t code = EmulatorControl::journal().front().result;
    EXPECT_NE(code, 0);
    EXPECT_TRUE(p->lblStatus->text().startsWith(QStringLiteral("Ошибка при закрытии архива ФН: %1, ").arg(code)))
        << p->lblStatus->text().toStdString();
    EXPECT_GT(p->lblStatus->text().size(), QStringLiteral("Ошибка при закрытии архива ФН: 2, ").size())
        << "with the register's description";
    EXPECT_EQ(p->lblStatus->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Even after a failed close, Next moves on to the work-type page.
    EXPECT_EQ(nextOutcome(p), QString());
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmSelectWorkType));
}

TEST_F(ReportPagesTest, ClosingInX5CollectsTheReportData)
{
    open(true, validRegister());
    auto* p = show<TfmCloseFN>();
    ASSERT_TRUE(p->btnSaveX5->isVisibleTo(p));
    EXPECT_TRUE(p->edtX5FactoryCode->isVisibleTo(p));
    const TX5CloseFNRec& r = p->FX5Params;
    EXPECT_EQ(r.INN, kUserInn);
    EXPECT_EQ(r.RNM, validRegister().rnm);
    EXPECT_EQ(r.KKTSerial, validRegister().serialNumber);
    EXPECT_EQ(r.FNSerial, QStringLiteral("9999078900012345"));
    EXPECT_EQ(r.UserName, QStringLiteral("ООО \"ТЕСТ\""));
    EXPECT_EQ(r.Cashier, QStringLiteral("СИС. АДМИНИСТРАТОР"));
    EXPECT_EQ(r.FFD, 2);
    EXPECT_GT(r.DocNumber, 0);
    // The fiscal sign is compared as an unsigned 32-bit value, as the driver reports it.
    EXPECT_EQ(r.FiscalSign.toUInt(), uint32_t(WizardDriver().FiscalSign()));
    EXPECT_EQ(r.DateTime.date(), QDate::currentDate()) << "the closing document's time";
    EXPECT_GT(r.SessionNumber, 0);

    p->edtX5FactoryCode->setText(QStringLiteral("F/01"));
    const QString path = dataDir.filePath(QStringLiteral("close.txt"));
    dialogs.answerFiles({path});
    p->btnSaveX5->click();
    EXPECT_EQ(dialogs.shown().last().request.directory,
              X5ReportFileName(3, r.KKTSerial, r.DateTime, QStringLiteral("F/01")));
    EXPECT_TRUE(dialogs.shown().last().request.directory.contains(QStringLiteral("_03_F_01_")));
    EXPECT_EQ(read(path), x5ReportBytes(X5CloseReportLines(r)));
}

TEST_F(ReportPagesTest, AFailureWhileCollectingLeavesTheX5ControlsHidden)
{
    open(true, validRegister());
    // A forced failure of FNFindDocument happens while the report data is collected, after the
    // close has succeeded.
    EmulatorControl::forceResult(Method::FNFindDocument, 8);
    auto* p = page<TfmCloseFN>();
    EXPECT_TRUE(outcome([p] { p->FormShow(); }).startsWith(QStringLiteral("Ошибка 8, ")));
    // The close is still reported as done, but the X5 save controls stay hidden because there is
    // no data to save.
    EXPECT_EQ(p->lblStatus->text(), QStringLiteral("Архив ФН успешно закрыт ")) << "the close itself happened";
    EXPECT_FALSE(p->btnSaveX5->isVisibleTo(p));
    EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));
}

} // namespace
