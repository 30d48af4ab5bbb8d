// The receipt database pages against the emulated register's documents: one document found or
// printed again by its number, the database selection (folder and storage), the control tape of
// a session (fed after each document, finished once, stopped in the middle, a code in the
// middle) and the totals of a session's receipts.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"
#include "tests/support/register_sessions.h"

#include "platform/emulator/emulator_codes.h"
#include "tester/pages/service/fmu_db.h"
#include "tester/pages/service/fmu_db_session.h"

#include <QLineEdit>

namespace {

using emu::EmulatorControl;
using kelvane::Currency;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using Kind = testsupport::ScriptedDialogs::Kind;

// Session 2: a sale of 10, a buy of 20,50 and a return of sale of 3; session 3 holds no receipt.
void moreSessions(emu::EmulatedDevice& d)
{
    // Raw amounts run at 10000 per unit: 100000 is 10, 205000 is 20,50 and 30000 is 3.
    testsupport::addSession(
        d, {{1, Currency::fromRaw(100000)}, {3, Currency::fromRaw(205000)}, {2, Currency::fromRaw(30000)}});
    // An empty list gives a session that holds its reports and no receipt.
    testsupport::addSession(d, {});
}

// Copies a document out of the emulator's archive; it is used only for numbers the archive holds.
emu::FiscalDocument document(uint32_t number)
{
    emu::FiscalDocument doc;
    EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { doc = *d.archive().find(number); });
    return doc;
}

// The panel text for the code the emulator returns when no document is left.
QString noDocument() { return testsupport::panelText(emu::codes::kNoMoreDocuments); }

class ReceiptDbPagesTest : public PageTest {
protected:
    // The four memo lines the totals give for one receipt: session and document number, date with
    // the receipt's kind word, the total, then an empty line.
    static QStringList listed(const emu::FiscalDocument& doc, const QString& word)
    {
        return {QStringLiteral("СМЕНА %1/ФД %2").arg(doc.sessionNumber).arg(doc.number),
                DateTimeToStr(doc.at) + QStringLiteral("  КАССОВЫЙ ЧЕК/") + word,
                QStringLiteral("ИТОГ =") + amountText(doc.summ), QString()};
    }
};

// ---- One document ----

TEST_F(ReceiptDbPagesTest, FindingADocumentShowsItsData)
{
    auto* p = open<TfmDB>();
    p->edtDocumentNumber->setText(QStringLiteral("3"));
    p->btnDBFindDocument->click();
    const emu::FiscalDocument doc = document(3);
    const auto journal = EmulatorControl::journal();
    ASSERT_EQ(journal.size(), 1u);
    // A single call that writes just these three properties, in this order.
    EXPECT_EQ(journal[0].writtenNames(), (QStringList{"DocumentNumber", "DBFilePath", "SerialNumber"}));
    EXPECT_EQ(p->edtFiscalSign->text(), QString::number(doc.fiscalSign));
    EXPECT_EQ(p->edtDateTime->text(), DateTimeToStr(doc.at));
    EXPECT_EQ(p->edtSessionNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(p->edtSumm->text(), QStringLiteral("123,45"));
    EXPECT_EQ(lines(p->Memo), (QStringList{"КАССОВЫЙ ЧЕК / ПРИХОД", "СМЕНА 1", doc.at.toString("dd.MM.yy hh:mm"),
                                           "ИТОГ =123,45", QStringLiteral("ФД 3 ФП %1").arg(doc.fiscalSign)}));

    // Found and printed again: the sign and the date, nothing else.
    p->btnDBFindDocumentDBPrintDocument->click();
    EXPECT_EQ(p->edtFiscalSign->text(), QString::number(doc.fiscalSign));
    EXPECT_TRUE(p->edtSumm->text().isEmpty());
    EXPECT_TRUE(lines(p->Memo).isEmpty());
    // The printed copy starts with the copy mark, followed by the receipt's heading.
    EXPECT_EQ(EmulatorControl::paperLines().mid(0, 2), (QStringList{"КОПИЯ", "КАССОВЫЙ ЧЕК / ПРИХОД"}));
}

TEST_F(ReceiptDbPagesTest, TheSelectionNamesTheDatabase)
{
    struct Case {
        const char* name;
        QString number, path, serial;
        QString panel; // empty: found
    };
    const QString folder = dir_.path();
    const std::vector<Case> cases = {
        {"the folder and the storage given", "1", folder, EmulatorControl::profile().fsSerial, {}},
        {"an unknown number", "99", {}, {}, noDocument()},
        {"another storage",
         "3",
         {},
         QStringLiteral("9999000000000001"),
         QStringLiteral("(-41) БД чеков ФН не найдена")},
        {"no such folder",
         "3",
         folder + QStringLiteral("/none"),
         {},
         QStringLiteral("(-30) Папка БД чеков не найдена")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The emulator is reset so that each case starts from the same archive and an empty
        // journal.
        EmulatorControl::reset();
        auto* p = open<TfmDB>();
        p->edtDocumentNumber->setText(c.number);
        p->edtDBFilePath->setText(c.path);
        p->edtSerialNumber->setText(c.serial);
        // A stale sum: a refusal clears it, and a found document replaces it with its own.
        p->edtSumm->setText(QStringLiteral("x"));
        p->btnDBFindDocument->click();
        // The path and the serial are written exactly as typed, empty ones included.
        EXPECT_EQ(written(0, Prop::DBFilePath), DriverVariant(c.path));
        EXPECT_EQ(written(0, Prop::SerialNumber), DriverVariant(c.serial));
        EXPECT_EQ(panel(), c.panel.isEmpty() ? panelText(0) : c.panel);
        EXPECT_EQ(p->edtSumm->text().isEmpty(), !c.panel.isEmpty());
    }
}

TEST_F(ReceiptDbPagesTest, ANumberThatIsNoIntegerIsRefusedBeforeAnyCall)
{
    auto* p = open<TfmDB>();
    // "3a" fails the integer check, so no driver call is made and an error names the field.
    p->edtDocumentNumber->setText(QStringLiteral("3a"));
    p->btnDBFindDocument->click();
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(dialogs_.texts(Kind::Error), QStringList{"Некорректное значение в поле \"Номер ФД\""});

    auto* s = open<TfmDBSession>();
    // An empty session number is refused the same way on the session page.
    s->edtSessionNumber->setText(QString());
    s->btnDBPrintKL->click();
    EXPECT_TRUE(called().isEmpty());
    EXPECT_EQ(dialogs_.texts(Kind::Error).size(), 2);
}

TEST_F(ReceiptDbPagesTest, FailuresOfTheDocumentPage)
{
    auto* p = open<TfmDB>();
    p->edtDocumentNumber->setText(QStringLiteral("3"));
    // A failure clears both the memo and the fiscal sign; before fills the sign so that after can
    // see it emptied.
    checkFailures(p,
                  {{&TfmDB::btnDBFindDocument, Method::DBFindDocument},
                   {&TfmDB::btnDBFindDocumentDBPrintDocument, Method::DBPrintDocument}},
                  {.clearedMemo = &TfmDB::Memo,
                   .before = [](TfmDB* db, const auto&) { db->edtFiscalSign->setText(QStringLiteral("x")); },
                   .after = [](TfmDB* db, const auto&) { EXPECT_TRUE(db->edtFiscalSign->text().isEmpty()); }});
}

// ---- A session ----

TEST_F(ReceiptDbPagesTest, SessionTotalsListTheReceipts)
{
    device(moreSessions);
    auto* p = open<TfmDBSession>();
    p->edtSessionNumber->setText(QStringLiteral("2"));
    // btn1 lists the session's receipts.
    p->btn1->click();
    // The session's opening and closing reports are read but not listed.
    EXPECT_EQ(lines(p->Memo),
              listed(document(9), "ПРИХОД") + listed(document(10), "РАСХОД") + listed(document(11), "ВОЗВРАТ ПРИХОДА"));
    // Six reads: the opening report, the three receipts, the closing report, and the read that
    // finds no more.
    EXPECT_EQ(called().count(QStringLiteral("DBGetNextDocument")), 6);
    // ClearResult follows the end of the loop, so the panel shows success rather than the
    // no-more-documents code.
    EXPECT_EQ(called().last(), QStringLiteral("ClearResult"));
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_TRUE(dialogs_.shown().isEmpty());
    EXPECT_EQ(written(0, Prop::SessionNumber), DriverVariant(2));

    // Only reports: nothing listed, and no message either.
    p->edtSessionNumber->setText(QStringLiteral("3"));
    p->btn1->click();
    EXPECT_TRUE(lines(p->Memo).isEmpty());
    EXPECT_TRUE(dialogs_.shown().isEmpty());
}

TEST_F(ReceiptDbPagesTest, AnEmptySessionSaysSo)
{
    auto* p = open<TfmDBSession>();
    // Session 99 has no documents: each button makes the query and one read or print that finds
    // nothing, then ClearResult and one information box.
    p->edtSessionNumber->setText(QStringLiteral("99"));
    for (QPushButton* button : {p->btn1, p->btnDBPrintKL}) {
        EmulatorControl::clearJournal();
        dialogs_.clear();
        button->click();
        // mid(1) skips the query call.
        EXPECT_EQ(called().mid(1),
                  (QStringList{button == p->btn1 ? "DBGetNextDocument" : "DBPrintNextDocument", "ClearResult"}));
        EXPECT_EQ(dialogs_.texts(Kind::Information), QStringList{"Нет найденных документов"});
        EXPECT_EQ(panel(), panelText(0));
    }
}

TEST_F(ReceiptDbPagesTest, TheControlTapePrintsFeedsAndFinishes)
{
    auto* p = open<TfmDBSession>();
    p->btnDBPrintKL->click();
    // The default session: three documents, each followed by a feed; the fourth print finds none,
    // then ClearResult and one FinishDocument.
    QStringList calls = {"DBQueryDocumentsInSession"};
    for (int i = 0; i < 3; ++i)
        calls << "DBPrintNextDocument"
              << "FeedDocument";
    calls << "DBPrintNextDocument"
          << "ClearResult"
          << "FinishDocument";
    EXPECT_EQ(called(), calls);
    // The third call, which is the first FeedDocument, writes a string quantity of 2.
    EXPECT_EQ(written(2, Prop::StringQuantity), DriverVariant(2));
    EXPECT_EQ(EmulatorControl::paperLines().count(QStringLiteral("КОПИЯ")), 3);
    EXPECT_TRUE(p->btnStopPrintKL->isEnabled()) << "left on, as the page framework leaves it";
    EXPECT_TRUE(dialogs_.shown().isEmpty());
}

TEST_F(ReceiptDbPagesTest, AStopAfterTheThirdDocumentStillFeedsAndFinishes)
{
    device(moreSessions);
    auto* p = open<TfmDBSession>();
    window_->show();
    p->edtSessionNumber->setText(QStringLiteral("2"));
    int n = 0;
    bool stopOn = false;
    // The script runs inside each print call: it records whether the stop button was on while btn1
    // was off, and it queues a stop click at the third call.
    EmulatorControl::script(Method::DBPrintNextDocument, [p, &n, &stopOn](emu::CallContext& ctx) {
        stopOn = p->btnStopPrintKL->isEnabled() && !p->btn1->isEnabled();
        if (++n == 3)
            testsupport::queueClick(p->btnStopPrintKL);
        return ctx.runDefault();
    });
    p->btnDBPrintKL->click();
    EXPECT_TRUE(stopOn);
    const QStringList calls = called();
    EXPECT_EQ(calls.count(QStringLiteral("DBPrintNextDocument")), 3);
    EXPECT_EQ(calls.count(QStringLiteral("FeedDocument")), 3);
    // The stop skips ClearResult, but the third document is still fed and the tape is finished.
    EXPECT_FALSE(calls.contains(QStringLiteral("ClearResult")));
    EXPECT_EQ(calls.last(), QStringLiteral("FinishDocument"));
}

TEST_F(ReceiptDbPagesTest, AnotherCodeInTheMiddleEndsTheLoop)
{
    device(moreSessions);
    auto* p = open<TfmDBSession>();
    p->edtSessionNumber->setText(QStringLiteral("2"));
    int n = 0;
    // The second call fails with another code; n is reset between the two runs.
    const auto failSecond = [&n](emu::CallContext& ctx) {
        return ++n == 2 ? emu::codes::kNotInThisMode : ctx.runDefault();
    };

    // The totals keep the code in the result panel.
    EmulatorControl::script(Method::DBGetNextDocument, failSecond);
    p->btn1->click();
    // The totals stop at the failed read and keep its code.
    EXPECT_EQ(called().last(), QStringLiteral("DBGetNextDocument"));
    EXPECT_EQ(panel(), panelText(emu::codes::kNotInThisMode));
    EXPECT_TRUE(dialogs_.shown().isEmpty()) << "a document was read";

    // The control tape finishes what it printed.
    n = 0;
    EmulatorControl::clearJournal();
    EmulatorControl::script(Method::DBPrintNextDocument, failSecond);
    p->btnDBPrintKL->click();
    // The tape feeds the one document it printed and finishes without ClearResult.
    EXPECT_EQ(called(), (QStringList{"DBQueryDocumentsInSession", "DBPrintNextDocument", "FeedDocument",
                                     "DBPrintNextDocument", "FinishDocument"}));
}

TEST_F(ReceiptDbPagesTest, AFailedQueryEndsTheRun)
{
    auto* p = open<TfmDBSession>();
    for (QPushButton* button : {p->btn1, p->btnDBPrintKL}) {
        // The query fails, so nothing is read or printed, no message is shown, and every button
        // comes back on.
        EmulatorControl::forceResult(Method::DBQueryDocumentsInSession, emu::codes::kNotInThisMode);
        EmulatorControl::clearJournal();
        button->click();
        EXPECT_EQ(called(), QStringList{"DBQueryDocumentsInSession"});
        EXPECT_EQ(panel(), panelText(emu::codes::kNotInThisMode));
        EXPECT_TRUE(dialogs_.shown().isEmpty());
        EXPECT_TRUE(allEnabled(p));
    }
}

} // namespace
