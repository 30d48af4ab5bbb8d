// The operator, user, taxpayer-number and work-mode pages and the reason-code dialog against
// the emulator.
#include "registration_test_support.h"

#include "platform/emulator/method_table.h"
#include "tests/support/reason_list.h"
#include "wizard/fmu_inn.h"
#include "wizard/fmu_ofd_params.h"
#include "wizard/fmu_reason_codes.h"
#include "wizard/fmu_select_work_type.h"
#include "wizard/fmu_user_params.h"
#include "wizard/fmu_work_mode.h"
#include "wizard/ofd_template.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <sys/stat.h>

#include <map>
#include <tuple>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;
using Kind = testsupport::ScriptedDialogs::Kind;

namespace {

// The tax authority's public web address, the operator page's default.
const QString kTaxUrl = QStringLiteral("www.nalog.gov.ru");

// Whether a ReadTable of the cell ran (through the logical table's real number).
bool readCell(int table, int row, int field)
{
    // Replays the emulator journal in order and keeps, per driver instance, the last table, row
    // and field number written to it, because those properties stay set on an instance between
    // calls. A ReadTable counts for the cell its instance holds at that moment. For example,
    // instance 7 writing TableNumber 19, RowNumber 1 and FieldNumber 5 and then calling ReadTable
    // makes readCell(19, 1, 5) true. A fresh instance starts at (0, 0, 0).
    std::map<uint64_t, std::tuple<int, int, int>> at;
    for (const auto& e : EmulatorControl::journal()) {
        auto& cell = at[e.instance];
        // std::get<int32_t> expects the written value to hold an int32_t, which is the type used
        // for these three properties.
        if (auto v = e.written(Prop::TableNumber))
            std::get<0>(cell) = std::get<int32_t>(*v);
        if (auto v = e.written(Prop::RowNumber))
            std::get<1>(cell) = std::get<int32_t>(*v);
        if (auto v = e.written(Prop::FieldNumber))
            std::get<2>(cell) = std::get<int32_t>(*v);
        // The property writes of this entry are applied before the method is checked, so an entry
        // that both sets the numbers and reads sees the new cell.
        if (e.method == Method::ReadTable && cell == std::make_tuple(table, row, field))
            return true;
    }
    // An empty journal, or one with no ReadTable of this exact cell, gives false.
    return false;
}

// --- Operator page ----------------------------------------------------------------------

class OFDParamsTest : public WizardWindowTest {
protected:
    // Sets FFD and OFDEnabled on the controller's record, then clears the journal so that readCell
    // and calls() see only what FormShow did. outcome returns the message the call ended with, and
    // an empty string means no error. The tests use ffd 2 for FFD 1.05 and 4 for FFD 1.2.
    TfmOFDParams* show(int ffd = 2, bool ofdEnabled = true)
    {
        auto& p = Controller().RegParams;
        p.FFD = ffd;
        p.OFDEnabled = ofdEnabled;
        auto* page = this->page<TfmOFDParams>();
        EmulatorControl::clearJournal();
        EXPECT_EQ(outcome([page] { page->FormShow(); }), QString());
        return page;
    }
    // The folder under the test's data directory where the page lists templates. The save and open
    // dialogs are expected to start in it.
    QString templates() const { return dataDir.path() + QStringLiteral("/TestKelvane/Ostrela/Templates/"); }
    void writeTemplate(const QString& name, const OFDTemplate& t) const
    {
        // The folder is absent on a fresh data directory, so it is created before SaveOFDTemplate
        // writes into it.
        QDir().mkpath(templates());
        SaveOFDTemplate(templates() + name, t);
    }
    // A template with every field set. Most values are built from the name, so a loaded template
    // can be told apart from another. For example, the name "beta" gives "beta" in the
    // operator-name edit and "km.beta" in the KM-server edit. The INN and the tax URL are the same
    // in every template.
    static OFDTemplate full(const QString& name)
    {
        return {QStringLiteral("srv.") + name, QStringLiteral("7001"),       name,
                QStringLiteral("url.") + name, QStringLiteral("7709364346"), kTaxUrl,
                QStringLiteral("km.") + name,  QStringLiteral("7002"),       QStringLiteral("mail@") + name};
    }
};

// With an empty record, the operator fields come from the emulated register and the tax URL comes
// from kTaxUrl. With FFD 1.05 the KM-server cell 19/1/5 is not read at all. FDefRegParams keeps
// the shown values so that the template list's first item can restore them later.
TEST_F(OFDParamsTest, ShowReadsTheRegisterWhereTheRecordIsEmpty)
{
    auto* p = show();
    EXPECT_EQ(p->edtOFDServer->text(), QStringLiteral("ofd.test"));
    EXPECT_EQ(p->edtOFDPort->text(), QStringLiteral("7779"));
    EXPECT_EQ(p->edtOFDName->text(), QStringLiteral("ООО \"ОПЕРАТОР ФД\""));
    EXPECT_EQ(p->edtOFDUrl->text(), QStringLiteral("ofd.test"));
    EXPECT_EQ(p->edtINNOFD->text(), QStringLiteral("7709364346"));
    EXPECT_EQ(p->edtTaxOfficeURL->text(), kTaxUrl) << "the program's default, not the register's";
    EXPECT_TRUE(p->edtSenderEmail->text().isEmpty());
    EXPECT_TRUE(p->edtOFDServer->isEnabled());
    EXPECT_FALSE(p->edtServerKM->isEnabled()) << "FFD 1.05";
    EXPECT_FALSE(p->lblPortKM->isEnabled());
    EXPECT_FALSE(readCell(19, 1, 5));
    // The page ends its register work with a Disconnect.
    EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));
    // No template folder: the list has its first item only, and the defaults are kept.
    EXPECT_EQ(p->cbTemplate->count(), 1);
    EXPECT_EQ(p->FDefRegParams.OFDPort, 7779);
    EXPECT_EQ(p->FDefRegParams.OFDName, p->edtOFDName->text());
}

// Fields already set in the record are not read from the register (18/1/10 and 18/1/15 stay
// unread). A KM server already typed into the edit survives the show, while the KM port still
// comes from the register.
TEST_F(OFDParamsTest, RecordValuesWinAndKMFieldsFollowFFD12)
{
    auto& r = Controller().RegParams;
    r.OFDName = QStringLiteral("Из записи");
    r.OFDPort = 1234;
    r.ServerKM = QStringLiteral("km.record");
    r.SenderEmail = QStringLiteral("a@b");
    auto* p = page<TfmOFDParams>();
    // Typed before show(4), so FormShow finds a non-empty KM-server edit and must leave it alone.
    p->edtServerKM->setText(QStringLiteral("typed"));
    p = show(4);
    EXPECT_EQ(p->edtOFDName->text(), QStringLiteral("Из записи"));
    EXPECT_FALSE(readCell(18, 1, 10));
    EXPECT_EQ(p->edtOFDPort->text(), QStringLiteral("1234"));
    EXPECT_EQ(p->edtSenderEmail->text(), QStringLiteral("a@b"));
    EXPECT_FALSE(readCell(18, 1, 15));
    EXPECT_TRUE(p->edtServerKM->isEnabled());
    EXPECT_EQ(p->edtServerKM->text(), QStringLiteral("typed")) << "a set KM server is not read again";
    EXPECT_EQ(p->edtPortKM->text(), QStringLiteral("7790")) << "the KM port from 19/1/6";
}

// With OFDEnabled false, the server and port are disabled, the port stays empty and 19/1/1 is not
// read. Next must not try to convert the empty port, must store 0 and must move on to the user
// page.
TEST_F(OFDParamsTest, RegisterWithoutOperatorTableStoresPortZero)
{
    auto* p = show(2, false);
    EXPECT_FALSE(p->edtOFDServer->isEnabled());
    EXPECT_FALSE(p->edtOFDPort->isEnabled());
    EXPECT_TRUE(p->edtOFDPort->text().isEmpty());
    EXPECT_FALSE(readCell(19, 1, 1));
    EXPECT_EQ(p->FDefRegParams.OFDPort, 0);
    // A sender e-mail is required by Next, so every test that expects success sets one.
    p->edtSenderEmail->setText(QStringLiteral("shop@example.ru"));
    EXPECT_EQ(nextOutcome(p), QString()) << "no conversion of the disabled, empty port";
    EXPECT_EQ(Controller().RegParams.OFDPort, 0);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmUserParams));
}

// Three templates: two complete ones and one written by hand that holds only the server and the
// name. The combo starts with a placeholder item, lists the "ЯРУС (ОФД-Я)" template right after it
// and then the others, so index 3 is "Бета". Choosing an item loads it at once. The placeholder
// brings back the values the page showed when it opened, and none of this raises a message.
TEST_F(OFDParamsTest, TemplatesListedLoadedAndDefaultsRestored)
{
    writeTemplate(QStringLiteral("Альфа.xml"), full(QStringLiteral("alpha")));
    writeTemplate(QStringLiteral("Бета.xml"), full(QStringLiteral("beta")));
    QFile f(templates() + QStringLiteral("ЯРУС (ОФД-Я).xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only OFDServer and OFDName are present, so loading this file must empty the edits for every
    // missing element, such as the KM server and the port.
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><OFDParams><OFDServer>srv.marked</OFDServer>"
            "<OFDName>marked</OFDName></OFDParams>");
    f.close();

    auto* p = show(4);
    ASSERT_EQ(p->cbTemplate->count(), 4);
    EXPECT_EQ(p->cbTemplate->itemText(0), QStringLiteral("--Выбрать шаблон--"));
    EXPECT_EQ(p->cbTemplate->itemText(1), QStringLiteral("ЯРУС (ОФД-Я)")) << "the marked template first";
    EXPECT_EQ(p->cbTemplate->itemText(2), QStringLiteral("Альфа"));
    const QString shownName = p->edtOFDName->text();

    p->cbTemplate->setCurrentIndex(3);
    EXPECT_EQ(p->edtOFDName->text(), QStringLiteral("beta"));
    EXPECT_EQ(p->edtServerKM->text(), QStringLiteral("km.beta"));
    p->cbTemplate->setCurrentIndex(1);
    EXPECT_EQ(p->edtOFDName->text(), QStringLiteral("marked"));
    EXPECT_TRUE(p->edtServerKM->text().isEmpty()) << "a missing element empties its edit";
    EXPECT_TRUE(p->edtOFDPort->text().isEmpty());
    p->cbTemplate->setCurrentIndex(0);
    EXPECT_EQ(p->edtOFDName->text(), shownName) << "the first item restores what the page showed";
    EXPECT_EQ(p->edtServerKM->text(), QStringLiteral("oism.test"));
    EXPECT_EQ(dialogs.messageCount(), 0);
}

// The name holds the XML special characters & and < >, so saving and reopening it checks that they
// survive the round trip. The save request's directory, suffix and filter are checked as the
// dialog receives them.
TEST_F(OFDParamsTest, SaveAndOpenButtons)
{
    auto* p = show();
    p->edtOFDName->setText(QStringLiteral("ОФД & <Ко>"));
    const QString path = dataDir.filePath(QStringLiteral("saved.xml"));
    dialogs.answerFiles({path});
    p->btnSaveFile->click();
    ASSERT_EQ(dialogs.count(Kind::Save), 1);
    const dialogs::FileRequest request = dialogs.shown().last().request;
    EXPECT_EQ(request.directory, templates());
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("xml"));
    EXPECT_EQ(request.filter, QStringLiteral("*.xml (*.xml);;*.* (*)"));
    ASSERT_TRUE(QFile::exists(path));

    p->edtOFDName->setText(QStringLiteral("changed"));
    dialogs.answerFiles({path});
    p->btnOpenFile->click();
    EXPECT_EQ(p->edtOFDName->text(), QStringLiteral("ОФД & <Ко>"));

    QFile bad(dataDir.filePath(QStringLiteral("bad.xml")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The OFDName element is never closed, so the parser fails. Its error goes to an error dialog,
    // and the edits keep their previous values.
    bad.write("<OFDParams><OFDName>x</OFDParams>");
    bad.close();
    dialogs.answerFiles({bad.fileName()});
    p->btnOpenFile->click();
    EXPECT_EQ(dialogs.count(Kind::Error), 1) << "the parser's error is shown";
    EXPECT_EQ(p->edtOFDName->text(), QStringLiteral("ОФД & <Ко>")) << "a broken template changes nothing";

    // A FIFO is refused before it is opened (an open would wait for a writer).
    const QString fifo = dataDir.filePath(QStringLiteral("fifo.xml"));
    // ::mkfifo creates a named pipe with mode 0600. The expected error text uses the native form
    // of its path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    dialogs.answerFiles({fifo});
    p->btnOpenFile->click();
    ASSERT_EQ(dialogs.count(Kind::Error), 2);
    EXPECT_EQ(
        dialogs.texts(Kind::Error).last(),
        QStringLiteral("Не удалось открыть файл \"%1\": Это не обычный файл").arg(QDir::toNativeSeparators(fifo)));
    EXPECT_EQ(p->edtOFDName->text(), QStringLiteral("ОФД & <Ко>"));
}

// The template buttons show their captions. On a machine without the template folder the save
// dialog opens in it, made for the first template, and the template saved there is listed at
// once; the open dialog opens in it too.
TEST_F(OFDParamsTest, TemplateButtonsAndTheTemplateFolderOnAFreshMachine)
{
    // The template folder must not exist yet, so the save below proves that the page creates it.
    ASSERT_FALSE(QDir(templates()).exists());
    auto* p = show();
    EXPECT_EQ(p->btnOpenFile->text(), QStringLiteral("Открыть шаблон..."));
    EXPECT_EQ(p->btnSaveFile->text(), QStringLiteral("Сохранить шаблон..."));
    for (QToolButton* b : {p->btnOpenFile, p->btnSaveFile})
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << b->objectName().toStdString();

    p->edtOFDName->setText(QStringLiteral("Мой ОФД"));
    // The answer is a path inside the template folder. After saving, the combo lists the new
    // template and selects it without changing the edits.
    dialogs.answerFiles({templates() + QStringLiteral("Мой.xml")});
    p->btnSaveFile->click();
    EXPECT_EQ(dialogs.count(Kind::Error), 0) << dialogs.texts(Kind::Error).join(u'|').toStdString();
    EXPECT_EQ(dialogs.shown().last().request.directory, templates());
    EXPECT_TRUE(QFile::exists(templates() + QStringLiteral("Мой.xml")));
    ASSERT_EQ(p->cbTemplate->count(), 2);
    EXPECT_EQ(p->cbTemplate->currentText(), QStringLiteral("Мой"));
    EXPECT_EQ(p->edtOFDName->text(), QStringLiteral("Мой ОФД"));
    // Choosing the first item still restores what the page showed when it was opened.
    p->cbTemplate->setCurrentIndex(0);
    EXPECT_EQ(p->edtOFDName->text(), QStringLiteral("ООО \"ОПЕРАТОР ФД\""));

    // An empty answer from the scripted dialog. This part only checks the kind of the dialog and
    // the folder it started in.
    dialogs.answerFiles({QString()});
    p->btnOpenFile->click();
    EXPECT_EQ(dialogs.shown().last().kind, Kind::Open);
    EXPECT_EQ(dialogs.shown().last().request.directory, templates());
}

// Each case starts from an empty record and a freshly shown page. It sets a valid e-mail, applies
// one edit and expects Next to return the given message, where "" means accepted. The KM entries
// are required only with FFD 1.2. An e-mail needs text on both sides of "@". A wrong check digit
// or length gives one message and a non-digit gives another. Blanks around the INN are accepted.
TEST_F(OFDParamsTest, NextChecksTheEntries)
{
    struct Case {
        const char* name;
        int ffd;
        std::function<void(TfmOFDParams*)> edit;
        const char* error;
    } const cases[] = {
        {"all set", 2, [](TfmOFDParams*) {}, ""},
        {"no server", 2, [](TfmOFDParams* p) { p->edtOFDServer->clear(); }, "Введите значение \"Сервер ОФД\"!"},
        {"no port", 2, [](TfmOFDParams* p) { p->edtOFDPort->clear(); }, "Введите значение \"Порт сервера ОФД\"!"},
        {"no name", 2, [](TfmOFDParams* p) { p->edtOFDName->clear(); }, "Введите значение \"Имя ОФД\"!"},
        {"no URL", 2, [](TfmOFDParams* p) { p->edtOFDUrl->clear(); }, "Введите значение \"URL ОФД\"!"},
        {"no INN", 2, [](TfmOFDParams* p) { p->edtINNOFD->clear(); }, "Введите значение \"ИНН ОФД\"!"},
        {"no tax URL", 2, [](TfmOFDParams* p) { p->edtTaxOfficeURL->clear(); },
         "Введите значение \"URL налог. органа\"!"},
        {"no KM server with FFD 1.2", 4, [](TfmOFDParams* p) { p->edtServerKM->clear(); },
         "Введите значение \"Сервер KM\"!"},
        {"no KM port with FFD 1.2", 4, [](TfmOFDParams* p) { p->edtPortKM->clear(); },
         "Введите значение \"Порт сервера KM\"!"},
        {"no KM server with FFD 1.05", 2, [](TfmOFDParams* p) { p->edtServerKM->clear(); }, ""},
        {"no e-mail", 2, [](TfmOFDParams* p) { p->edtSenderEmail->clear(); },
         "Введите значение \"E-mail отправителя\"!"},
        {"e-mail a@b", 2, [](TfmOFDParams* p) { p->edtSenderEmail->setText(QStringLiteral("a@b")); }, ""},
        {"e-mail @ab", 2, [](TfmOFDParams* p) { p->edtSenderEmail->setText(QStringLiteral("@ab")); },
         "Введен некорректный E-mail отправителя"},
        {"e-mail ab@", 2, [](TfmOFDParams* p) { p->edtSenderEmail->setText(QStringLiteral("ab@")); },
         "Введен некорректный E-mail отправителя"},
        {"e-mail without @", 2, [](TfmOFDParams* p) { p->edtSenderEmail->setText(QStringLiteral("ab")); },
         "Введен некорректный E-mail отправителя"},
        {"wrong check digit", 2, [](TfmOFDParams* p) { p->edtINNOFD->setText(QStringLiteral("7709364347")); },
         "ИНН ОФД не валидный!"},
        {"wrong length", 2, [](TfmOFDParams* p) { p->edtINNOFD->setText(QStringLiteral("77093")); },
         "ИНН ОФД не валидный!"},
        {"a letter", 2, [](TfmOFDParams* p) { p->edtINNOFD->setText(QStringLiteral("77093643x6")); },
         "Ошибка в ИНН ОФД"},
        {"INN with blanks around", 2, [](TfmOFDParams* p) { p->edtINNOFD->setText(QStringLiteral(" 7709364346 ")); },
         ""},
        {"a port that is no number", 2, [](TfmOFDParams* p) { p->edtOFDPort->setText(QStringLiteral("77a")); },
         "Некорректное значение в поле \"Порт сервера ОФД\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the record makes show() read every value from the register again, so no case
        // inherits the previous one's entries.
        Controller().RegParams = TRegParams();
        auto* p = show(c.ffd);
        p->edtSenderEmail->setText(QStringLiteral("shop@example.ru"));
        c.edit(p);
        // The journal is cleared after the show, so callCount counts only writes made by Next. A
        // refusal must write nothing.
        EmulatorControl::clearJournal();
        EXPECT_EQ(nextOutcome(p), QString::fromUtf8(c.error));
        EXPECT_EQ(callCount(Method::WriteTable), 0) << "nothing is written to the register";
    }
}

// Next copies the edits into the record, parsing the ports to integers, and chooses the user page
// as the next page.
TEST_F(OFDParamsTest, NextCopiesTheEntriesAndChoosesTheSuccessor)
{
    auto* p = show(4);
    p->edtSenderEmail->setText(QStringLiteral("shop@example.ru"));
    p->edtPortKM->setText(QStringLiteral("7795"));
    ASSERT_EQ(nextOutcome(p), QString());
    const TRegParams& r = Controller().RegParams;
    EXPECT_EQ(r.OFDServer, QStringLiteral("ofd.test"));
    EXPECT_EQ(r.OFDPort, 7779);
    EXPECT_EQ(r.OFDINN, QStringLiteral("7709364346"));
    EXPECT_EQ(r.TaxOfficeURL, kTaxUrl);
    EXPECT_EQ(r.ServerKM, QStringLiteral("oism.test"));
    EXPECT_EQ(r.PortKM, 7795);
    EXPECT_EQ(r.SenderEmail, QStringLiteral("shop@example.ru"));
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmUserParams));

    // In OFD-setting mode the same Next leads to the network-type page instead.
    Controller().IsOFDSettingMode = true;
    ASSERT_EQ(nextOutcome(p), QString());
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmSelectNetType));
}

// The operator-link work from the work-type page: the operator page's Next writes the servers
// chosen into the register before the network pages (the marking server too on a register with
// FFD 1.2). A register of the new table layout, whose table 16 is the automatic device's, gets
// no network pages: the page says so and the road goes on to the exchange state.
TEST_F(OFDParamsTest, OperatorLinkWritesTheServersBeforeTheNetworkPages)
{
    // Two register kinds: an old layout whose FFD is preset in 17/1/17, and the new layout. The
    // expected page after the operator page depends on which one is used.
    const struct Case {
        const char* name;
        bool newLayout;
        int ffd;
        const char* next;
    } cases[] = {
        {"FFD 1.05", false, 2, pc::TfmSelectNetType},
        {"FFD 1.2", false, 4, pc::TfmSelectNetType},
        {"new table layout", true, 2, pc::TfmOFDExchangeState},
    };
    const QString km = QStringLiteral("oism.test");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // open(false) restarts the wizard for each case, so the register presets below apply to a
        // fresh session.
        open(false);
        if (c.newLayout)
            presetNewLayout();
        else
            EmulatorControl::presetTableValue(17, 1, 17, int32_t(c.ffd));
        reachWorkType();
        auto* work = page<TfmSelectWorkType>();
        // The work-type list has six entries, and row 5 is the operator-link work.
        ASSERT_EQ(work->listBox->count(), 6);
        work->listBox->setCurrentRow(5);
        next();
        ASSERT_EQ(shownClass(), QByteArray(pc::TfmOFDParams));
        auto* p = page<TfmOFDParams>();
        // The KM edits follow the FFD the register reports, not the record's default.
        EXPECT_EQ(p->edtServerKM->isEnabled(), c.ffd == 4) << "the register's FFD version";
        p->edtOFDServer->setText(QStringLiteral("ofd.chosen"));
        p->edtOFDPort->setText(QStringLiteral("7001"));
        if (c.ffd == 4) {
            p->edtServerKM->setText(QStringLiteral("km.chosen"));
            p->edtPortKM->setText(QStringLiteral("7002"));
        }
        p->edtSenderEmail->setText(QStringLiteral("shop@example.ru"));
        // Dialogs and the journal are cleared so that the messages and table writes checked below
        // come only from this Next.
        dialogs.clear();
        EmulatorControl::clearJournal();
        next();
        ASSERT_EQ(shownClass(), QByteArray(c.next)) << dialogs.texts(Kind::Error).join(u'|').toStdString();
        EXPECT_EQ(ReadTableStr(19, 1, 1), QStringLiteral("ofd.chosen"));
        EXPECT_EQ(ReadTableInt(19, 1, 2), 7001);
        // With FFD 1.05 the KM edits are disabled and the register keeps its own marking server.
        EXPECT_EQ(ReadTableStr(19, 1, 5), c.ffd == 4 ? QStringLiteral("km.chosen") : km);
        DisconnectDriver();
        // No write may touch table 16, on either layout.
        for (const TableWrite& w : tableWrites())
            EXPECT_NE(w.table, 16) << "field " << w.field;
        if (c.newLayout) {
            // On the new layout the page reports that the settings were written and that the
            // network is not set up here. The next Next then ends at the final message.
            EXPECT_EQ(dialogs.texts(Kind::Information),
                      QStringList{QStringLiteral("Настройки ОФД записаны в ККТ.\r\nСеть этой ККТ из мастера не "
                                                 "настраивается.")});
            next();
            EXPECT_EQ(shownClass(), QByteArray(pc::TfmFinalMessage));
        } else {
            EXPECT_EQ(dialogs.messageCount(), 0);
        }
    }
}

// A tax URL other than kTaxUrl raises a warning whose default is Cancel. Answering Cancel refuses
// with a request to correct the URL. The second Next is answered OK and stores the typed URL.
TEST_F(OFDParamsTest, OtherTaxUrlAsksFirst)
{
    auto* p = show();
    p->edtSenderEmail->setText(QStringLiteral("shop@example.ru"));
    p->edtTaxOfficeURL->setText(QStringLiteral("nalog.example"));
    dialogs.answerQuestions({false, true});
    EXPECT_EQ(nextOutcome(p), QStringLiteral("Исправьте URL налогового органа"));
    ASSERT_EQ(dialogs.count(Kind::WarningOkCancelDefaultCancel), 1);
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Внимание!"));
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("URL налогового органа отличается от \r\n\"") + kTaxUrl +
                                               QStringLiteral("\"\r\nПродолжить?"));
    EXPECT_EQ(nextOutcome(p), QString());
    EXPECT_EQ(Controller().RegParams.TaxOfficeURL, QStringLiteral("nalog.example"));
}

// --- User page --------------------------------------------------------------------------

class UserParamsTest : public WizardWindowTest {
protected:
    // Only the FFD is set. The record's other fields are left to each test.
    TfmUserParams* show(int ffd)
    {
        Controller().RegParams.FFD = ffd;
        auto* page = this->page<TfmUserParams>();
        EXPECT_EQ(outcome([page] { page->FormShow(); }), QString());
        return page;
    }
};

// The organisation name and e-mail come from the record, and the operator, address and place of
// settlements come from the register. The cashier INN edit keeps text typed before the show.
TEST_F(UserParamsTest, ShowTakesTheRecordThenTheRegister)
{
    auto& r = Controller().RegParams;
    r.User = QStringLiteral("Из записи");
    r.SenderEmail = QStringLiteral("shop@example.ru");
    auto* p = page<TfmUserParams>();
    p->edtCashierINN->setText(QStringLiteral("kept"));
    p = show(2);
    EXPECT_EQ(p->edtUser->text(), QStringLiteral("Из записи"));
    EXPECT_EQ(p->edtOperator->text(), QStringLiteral("СИС. АДМИНИСТРАТОР"));
    EXPECT_EQ(p->edtAddress->text(), QStringLiteral("г. Москва, ул. Тестовая, д. 1"));
    EXPECT_EQ(p->edtPaymentPlace->text(), QStringLiteral("Магазин"));
    EXPECT_EQ(p->edtSenderEmail->text(), QStringLiteral("shop@example.ru"));
    EXPECT_EQ(p->edtCashierINN->text(), QStringLiteral("kept"));
    EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));

    // A register without the place of settlements shows it empty.
    EmulatorControl::script(Method::ReadTable, [](emu::CallContext& ctx) {
        return ctx.getInt(Prop::FieldNumber) == 14 ? 93 : ctx.runDefault();
    });
    r.PayPlace.clear();
    p = show(2);
    EXPECT_TRUE(p->edtPaymentPlace->text().isEmpty());
}

// answers feeds the scripted question dialog, and questions is the number of OK/Cancel warnings
// Next must raise. A missing place of settlements under FFD 1.05 asks whether to go on: OK
// accepts, Cancel refuses. Under FFD 1.2, an empty address and place pass without asking. The
// cashier INN is optional, but a non-empty one must be valid.
TEST_F(UserParamsTest, NextChecksTheEntries)
{
    struct Case {
        const char* name;
        int ffd;
        std::function<void(TfmUserParams*)> edit;
        std::initializer_list<bool> answers;
        const char* error;
        int questions;
    } const cases[] = {
        {"all set", 2, [](TfmUserParams*) {}, {}, "", 0},
        {"no organisation",
         2,
         [](TfmUserParams* p) { p->edtUser->clear(); },
         {},
         "Введите значение \"Наименование организации\"!",
         0},
        {"no operator",
         2,
         [](TfmUserParams* p) { p->edtOperator->clear(); },
         {},
         "Введите значение \"Имя оператора\"!",
         0},
        {"place without address",
         2,
         [](TfmUserParams* p) { p->edtAddress->clear(); },
         {},
         "Введите значение \"Адрес организации\"!",
         0},
        {"address and place empty with FFD 1.2: only name, operator and e-mail",
         4,
         [](TfmUserParams* p) {
             p->edtAddress->clear();
             p->edtPaymentPlace->clear();
         },
         {},
         "",
         0},
        {"no place, continue", 2, [](TfmUserParams* p) { p->edtPaymentPlace->clear(); }, {true}, "", 1},
        {"no place, cancel",
         2,
         [](TfmUserParams* p) { p->edtPaymentPlace->clear(); },
         {false},
         "Введите значение \"Место расчетов\"!",
         1},
        {"no e-mail",
         2,
         [](TfmUserParams* p) { p->edtSenderEmail->clear(); },
         {},
         "Введите значение \"E-mail отправителя\"!",
         0},
        {"bad e-mail",
         2,
         [](TfmUserParams* p) { p->edtSenderEmail->setText(QStringLiteral("shop@")); },
         {},
         "Введен некорректный E-mail отправителя",
         0},
        {"a cashier INN", 2, [](TfmUserParams* p) { p->edtCashierINN->setText(kPersonInn); }, {}, "", 0},
        {"a cashier INN with a wrong digit",
         2,
         [](TfmUserParams* p) { p->edtCashierINN->setText(QStringLiteral("500100732258")); },
         {},
         "Введен невалидный \"ИНН кассира\" !",
         0},
        {"a cashier INN with letters",
         2,
         [](TfmUserParams* p) { p->edtCashierINN->setText(QStringLiteral("50010073225x")); },
         {},
         "Введен невалидный \"ИНН кассира\" !",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Controller().RegParams = TRegParams();
        Controller().RegParams.SenderEmail = QStringLiteral("shop@example.ru");
        auto* p = show(c.ffd);
        // The edit keeps its text across shows, so it is cleared to keep one case's cashier INN
        // out of the next.
        p->edtCashierINN->clear();
        c.edit(p);
        dialogs.clear();
        dialogs.answerQuestions(c.answers);
        EXPECT_EQ(nextOutcome(p), QString::fromUtf8(c.error));
        EXPECT_EQ(dialogs.count(Kind::WarningOkCancel), c.questions);
        if (c.questions) {
            EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Не введено место расчета\r\nПродолжить?\r\n"));
        }
    }
    // A final accepted pass checks the values copied into the record and that the taxpayer-number
    // page comes next.
    auto* p = show(2);
    p->edtCashierINN->setText(kPersonInn);
    ASSERT_EQ(nextOutcome(p), QString());
    const TRegParams& r = Controller().RegParams;
    EXPECT_EQ(r.User, QStringLiteral("ООО \"ТЕСТ\""));
    EXPECT_EQ(r.Cashier, QStringLiteral("СИС. АДМИНИСТРАТОР"));
    EXPECT_EQ(r.PayPlace, QStringLiteral("Магазин"));
    EXPECT_EQ(r.CashierINN, kPersonInn);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmINN));
}

// --- Taxpayer-number page ---------------------------------------------------------------

class INNTest : public WizardWindowTest {
protected:
    // Opens the wizard on validRegister(), whose serial number and registration number match,
    // which the number check in Next relies on.
    void SetUp() override
    {
        WizardWindowTest::SetUp();
        open(false, validRegister());
    }
    // FirstTime, NewFN and Yur decide which edits are enabled and how long the INN may be.
    TfmINN* show(bool firstTime, bool newFN, bool yur)
    {
        auto& c = Controller();
        c.RegParams.FirstTime = firstTime;
        c.RegParams.NewFN = newFN;
        c.Yur = yur;
        auto* page = this->page<TfmINN>();
        EXPECT_EQ(outcome([page] { page->FormShow(); }), QString());
        return page;
    }
};

// A first registration gives an empty, editable INN of at most 10 characters for a legal entity
// and 12 for an entrepreneur. A re-registration shows the register's INN and registration number,
// read-only and with the info label. A replacement makes the INN editable again.
TEST_F(INNTest, ShowByKindOfWorkAndClientType)
{
    auto* p = show(true, false, true);
    EXPECT_TRUE(p->edtINN->isEnabled());
    EXPECT_FALSE(p->lblInfo->isVisibleTo(p));
    EXPECT_TRUE(p->edtINN->text().isEmpty());
    EXPECT_EQ(p->edtINN->maxLength(), 10) << "a legal entity";
    p = show(true, false, false);
    EXPECT_EQ(p->edtINN->maxLength(), 12) << "an entrepreneur";

    p = show(false, false, true);
    EXPECT_FALSE(p->edtINN->isEnabled());
    EXPECT_FALSE(p->edtRNM->isEnabled());
    EXPECT_TRUE(p->lblInfo->isVisibleTo(p));
    EXPECT_EQ(p->edtINN->text(), kUserInn);
    EXPECT_EQ(p->edtRNM->text(), validRegister().rnm);

    // A replacement may change both; a 12-digit number read back stays whole.
    EmulatorControl::presetTableValue(18, 1, 2, QStringLiteral(" ") + kPersonInn + QStringLiteral(" "));
    p = show(false, true, true);
    EXPECT_TRUE(p->edtINN->isEnabled());
    EXPECT_FALSE(p->lblInfo->isVisibleTo(p));
    EXPECT_EQ(p->edtINN->text(), kPersonInn);
}

// The order of checks: an empty or invalid INN is refused first, then a missing registration
// number. A registration number that does not match the register triggers a question with Cancel
// as default. Cancel returns kSilent after only ReadSerialNumber and Disconnect, and stores
// nothing. OK stores the number. A matching number asks nothing and leads to the work-mode page.
TEST_F(INNTest, NextChecksTheNumbers)
{
    auto* p = show(true, false, true);
    EXPECT_EQ(nextOutcome(p), QStringLiteral("Введен некорректный ИНН!"));
    p->edtINN->setText(QStringLiteral("7707083894"));
    EXPECT_EQ(nextOutcome(p), QStringLiteral("Введен некорректный ИНН!"));
    p->edtINN->setText(kUserInn);
    EXPECT_EQ(nextOutcome(p), QStringLiteral("Введите РНМ!"));

    p->edtRNM->setText(QStringLiteral("0000000001000000"));
    dialogs.answerQuestions({false});
    EmulatorControl::clearJournal();
    EXPECT_EQ(nextOutcome(p), kSilent) << "Cancel stays silently";
    EXPECT_EQ(dialogs.texts(Kind::WarningOkCancelDefaultCancel),
              QStringList{QStringLiteral("Введен некорректный РНМ для данной ККТ\r\nВсе равно продолжить?")});
    EXPECT_EQ(calls(), (QStringList{"ReadSerialNumber", "Disconnect"}));
    EXPECT_TRUE(Controller().RegParams.RNM.isEmpty());
    dialogs.answerQuestions({true});
    EXPECT_EQ(nextOutcome(p), QString());
    EXPECT_EQ(Controller().RegParams.RNM, QStringLiteral("0000000001000000"));

    dialogs.clear();
    p->edtRNM->setText(validRegister().rnm);
    EXPECT_EQ(nextOutcome(p), QString());
    EXPECT_EQ(dialogs.count(Kind::WarningOkCancelDefaultCancel), 0) << "a matching number asks nothing";
    EXPECT_EQ(Controller().RegParams.INN, kUserInn);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmWorkMode));
}

// A register that reports its serial number with blanks around it: the number is checked
// against the trimmed serial, so a matching registration number asks nothing.
TEST_F(INNTest, TheRegistersSerialIsTrimmedForTheCheck)
{
    // The scripted serial has two blanks on each side. Returning 0 makes the call itself succeed.
    EmulatorControl::script(Method::ReadSerialNumber, [](emu::CallContext& ctx) {
        ctx.setString(Prop::SerialNumber, QStringLiteral("  ") + validRegister().serialNumber + QStringLiteral("  "));
        return 0;
    });
    auto* p = show(true, false, true);
    p->edtINN->setText(kUserInn);
    p->edtRNM->setText(validRegister().rnm);
    EXPECT_EQ(nextOutcome(p), QString());
    EXPECT_EQ(dialogs.count(Kind::WarningOkCancelDefaultCancel), 0);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmWorkMode));
}

// --- Work-mode page ---------------------------------------------------------------------

class WorkModeTest : public WizardWindowTest {
protected:
    // A first registration writes its time zone only into a register whose storage takes it.
    static void storageReadyForRegistration()
    {
        // The emulated device's storage life state is set to 1 before the page is shown.
        EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.fsLifeState = 1; });
    }
    // The journal is cleared after the record is set, so calls() and tableWrites() see only the
    // show and what follows.
    TfmWorkMode* show(bool firstTime, bool newFN, int ffd)
    {
        auto& r = Controller().RegParams;
        r.FirstTime = firstTime;
        r.NewFN = newFN;
        r.FFD = ffd;
        auto* page = this->page<TfmWorkMode>();
        EmulatorControl::clearJournal();
        EXPECT_EQ(outcome([page] { page->FormShow(); }), QString());
        return page;
    }
};

TEST_F(WorkModeTest, FirstRegistrationShowsEmptyBoxesAndTheAgentsOfTheRegister)
{
    // The agent mask 0x05 has bits 0 and 2, so agent boxes 0 and 2 are ticked and box 1 is not.
    // The FFD 1.2 boxes are disabled. Reason codes are disabled and the reason combo is hidden on
    // a first registration. No time zone is chosen.
    EmulatorControl::presetTableValue(18, 1, 16, int32_t(0x05));
    auto* p = show(true, false, 2);
    for (QCheckBox* b : p->chkTax)
        EXPECT_FALSE(b->isChecked());
    for (QCheckBox* b : p->chkWorkMode)
        EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(p->chkAgent[0]->isChecked());
    EXPECT_FALSE(p->chkAgent[1]->isChecked());
    EXPECT_TRUE(p->chkAgent[2]->isChecked());
    EXPECT_TRUE(p->chkAgent[0]->isEnabled());
    EXPECT_FALSE(p->chkWorkModeEx[4]->isEnabled());
    EXPECT_FALSE(p->chkWorkMode[6]->isEnabled());
    EXPECT_TRUE(p->chkWorkModeEx[3]->isEnabled());
    EXPECT_FALSE(p->edtReasonCodes->isEnabled());
    EXPECT_FALSE(p->btnSelectReasonCodes->isEnabled());
    EXPECT_FALSE(p->cbReasonCode->isVisibleTo(p));
    EXPECT_FALSE(p->edtAutomatNumber->isEnabled());
    EXPECT_EQ(p->cbTimeZone->currentIndex(), -1);
    EXPECT_EQ(p->cbTimeZone->toolTip(), QStringLiteral("Выберите часовой пояс, если необходимо"));
    EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));

    // A register without the agent field shows no agent.
    EmulatorControl::script(Method::ReadTable, [](emu::CallContext& ctx) {
        return ctx.getInt(Prop::FieldNumber) == 16 ? 93 : ctx.runDefault();
    });
    p = show(true, false, 2);
    for (QCheckBox* b : p->chkAgent)
        EXPECT_FALSE(b->isChecked());
}

// A re-registration takes its tax and work modes from the register and shows the reason combo.
// With FFD 1.2 the agent boxes are disabled.
TEST_F(WorkModeTest, ReRegistrationTakesTheModesOfTheLastRegistration)
{
    auto* p = show(false, false, 4);
    // The register's last registration: OSN and simplified income, encryption and services.
    EXPECT_TRUE(p->chkTax[0]->isChecked());
    EXPECT_TRUE(p->chkTax[1]->isChecked());
    EXPECT_FALSE(p->chkTax[2]->isChecked());
    EXPECT_TRUE(p->chkWorkMode[0]->isChecked());
    EXPECT_TRUE(p->chkWorkMode[3]->isChecked());
    EXPECT_TRUE(p->cbReasonCode->isVisibleTo(p));
    EXPECT_TRUE(p->edtReasonCodes->isEnabled());
    EXPECT_TRUE(p->chkWorkModeEx[7]->isEnabled());
    EXPECT_FALSE(p->chkAgent[0]->isEnabled()) << "agents only with FFD 1.05";
    // Model 19 keeps the automat number and extended modes out of reach.
    EXPECT_FALSE(readCell(24, 1, 1));

    // The record's own choice wins over the register's.
    Controller().RegParams.TaxSystem = 0x20;
    p = show(false, true, 4);
    EXPECT_FALSE(p->chkTax[0]->isChecked());
    EXPECT_TRUE(p->chkTax[4]->isChecked());
    EXPECT_FALSE(p->cbReasonCode->isVisibleTo(p)) << "no reason for a replacement";
}

// Model 16 reads the automat number from 24/1/1 and the extended modes from 18/1/21. 0xA3 has bits
// 0, 1, 5 and 7. With FFD 1.05 only bits 0 and 1 are shown ticked, because bits 4 to 7 count only
// under FFD 1.2.
TEST_F(WorkModeTest, OtherModelsReadTheAutomatNumberAndExtendedModes)
{
    emu::EmulatorProfile profile = emu::EmulatorProfile::defaults();
    profile.modelId = 16;
    open(false, profile);
    Controller().RegParams.OFDEnabled = true;
    EmulatorControl::presetTableValue(24, 1, 1, QStringLiteral("A-17"));
    EmulatorControl::presetTableValue(18, 1, 21, int32_t(0xA3));
    auto* p = show(false, false, 2);
    EXPECT_EQ(p->edtAutomatNumber->text(), QStringLiteral("A-17"));
    EXPECT_TRUE(p->chkWorkModeEx[0]->isChecked());
    EXPECT_TRUE(p->chkWorkModeEx[1]->isChecked());
    EXPECT_FALSE(p->chkWorkModeEx[5]->isChecked()) << "bits 4-7 only with FFD 1.2";
    EXPECT_FALSE(p->chkWorkModeEx[7]->isChecked());
}

// Refusals come in order: no tax system first, then extended reason codes left empty while
// re-registering. 4294967296 (2^32) does not fit 32 bits and is refused, while 4294967295 is
// accepted.
TEST_F(WorkModeTest, NextRefusalsAndQuestions)
{
    auto* p = show(false, false, 4);
    for (QCheckBox* b : p->chkTax)
        b->setChecked(false);
    EXPECT_EQ(nextOutcome(p), QStringLiteral("Внимание!\r\nВыберите систему налогообложения"));
    p->chkTax[3]->setChecked(true);
    EXPECT_EQ(nextOutcome(p), QStringLiteral("Внимание!\r\nНе выбрана ни один из расширенных кодов\r\nпричин "
                                             "изменения сведений о ККТ.\r\nЕсли причины нет в списке, укажите "
                                             "\"32. Иные причины\""));
    p->edtReasonCodes->setText(QStringLiteral("4294967296"));
    EXPECT_EQ(nextOutcome(p),
              QStringLiteral("Некорректное значение в поле\r\n\"Расширенн. коды причин изменения сведений о ККТ\""));
    p->edtReasonCodes->setText(QStringLiteral("4294967295"));

    const QString firmware = QStringLiteral("Текущая прошивка ККТ \r\nне поддерживает следующие параметры: \r\n ККТ в "
                                            "обществ. питании,\r\n Опт. торговля с организациями и ИП,\r\n ККТ с "
                                            "торговым автоматом.\r\nПродолжить в любом случае?");
    const QString storage =
        QStringLiteral("ФН не поддерживает ОСУ.\r\nСледующие параметры не поддерживаются:\r\n ККТ в "
                       "обществ. питании,\r\n Опт. торговля с организациями и ИП,\r\n ККТ с "
                       "торговым автоматом.\r\nПродолжить в любом случае?");
    // Each case makes FNGetOSUSupportStatus answer differently. Results 55 and 51 lead to the
    // firmware question, and a status of 255 leads to the storage question. Cancel refuses
    // silently after the page disconnects.
    struct Osu {
        const char* name;
        std::function<void()> setUp;
        QString question;
    } const osu[] = {
        {"unsupported by the firmware (55)", [] { EmulatorControl::forceResult(Method::FNGetOSUSupportStatus, 55); },
         firmware},
        {"unknown command (51)", [] { EmulatorControl::forceResult(Method::FNGetOSUSupportStatus, 51); }, firmware},
        {"the storage lacks OSU",
         [] {
             EmulatorControl::script(Method::FNGetOSUSupportStatus, [](emu::CallContext& ctx) {
                 ctx.setInt(Prop::FNOSUSupportStatus, 255);
                 return 0;
             });
         },
         storage},
    };
    // Ticking extended mode 7 makes Next query OSU support, which is where the questions come
    // from.
    p->chkWorkModeEx[7]->setChecked(true);
    for (const Osu& c : osu) {
        SCOPED_TRACE(c.name);
        c.setUp();
        dialogs.clear();
        dialogs.answerQuestions({false});
        EmulatorControl::clearJournal();
        EXPECT_EQ(nextOutcome(p), kSilent);
        EXPECT_EQ(dialogs.texts(Kind::WarningOkCancelDefaultCancel), QStringList{c.question});
        EXPECT_EQ(calls().last(), QStringLiteral("Disconnect"));
        // The forced result or script is removed so the next case, and the final pass, start from
        // the emulator's default answer.
        EmulatorControl::clearScript(Method::FNGetOSUSupportStatus);
    }
    dialogs.clear();
    // With the default answer no question is raised, and the whole reason mask is stored unsigned.
    EXPECT_EQ(nextOutcome(p), QString()) << "OSU supported: no question";
    EXPECT_EQ(dialogs.count(Kind::WarningOkCancelDefaultCancel), 0);
    EXPECT_EQ(Controller().RegParams.ReasonCodesEx, 0xFFFFFFFFu);
}

// On the new layout, a first registration with a chosen tax system and a ready storage makes
// exactly one register write: the time zone in 17/1/66, which succeeds.
TEST_F(WorkModeTest, ANewLayoutRegisterTakesTheTimeZoneToo)
{
    presetNewLayout();
    storageReadyForRegistration();
    auto* p = show(true, false, 2);
    p->cbTimeZone->setCurrentIndex(2);
    p->chkTax[0]->setChecked(true); // a first registration chooses its tax system
    EmulatorControl::clearJournal();
    ASSERT_EQ(nextOutcome(p), QString());
    const auto writes = tableWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], std::make_tuple(17, 1, 66));
    EXPECT_EQ(writes[0].result, 0);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmFiscalizationBefore));
}

TEST_F(WorkModeTest, NextCopiesTheMasksAndWritesTheTimeZone)
{
    storageReadyForRegistration();
    auto* p = show(true, false, 2);
    p->chkTax[2]->setChecked(true);
    p->chkTax[4]->setChecked(true);
    // click() runs the box's handler, which enables the automat-number edit. setChecked would not
    // show that.
    p->chkWorkMode[2]->click();
    EXPECT_TRUE(p->edtAutomatNumber->isEnabled());
    p->edtAutomatNumber->setText(QStringLiteral("A-17"));
    // The FFD 1.2 boxes are disabled with FFD 1.05 but still count.
    p->chkWorkMode[6]->setChecked(true);
    p->chkWorkModeEx[5]->setChecked(true);
    p->chkAgent[6]->setChecked(true);
    p->cbTimeZone->setCurrentIndex(11);
    EXPECT_EQ(p->cbTimeZone->toolTip(), QStringLiteral("Выберите часовой пояс, если необходимо"));
    // The combo's index 2 is stored as reason code 4.
    p->cbReasonCode->setCurrentIndex(2);
    EmulatorControl::clearJournal();
    ASSERT_EQ(nextOutcome(p), QString());
    const auto writes = tableWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], std::make_tuple(17, 1, 66));
    EXPECT_EQ(writes[0].integer, kelvane::DriverVariant(int32_t(12))) << "the empty twelfth zone writes 12";
    const TRegParams& r = Controller().RegParams;
    // chkTax[2] and chkTax[4] give 0x04 | 0x20 = 0x24. Work modes 2 and 6 give 0x44. Extended mode
    // 5 gives 0x20, and agent 6 gives 0x40.
    EXPECT_EQ(r.TaxSystem, 0x24);
    EXPECT_EQ(r.WorkMode, 0x44);
    EXPECT_EQ(r.WorkModeEx, 0x20);
    EXPECT_EQ(r.Agent, 0x40);
    EXPECT_EQ(r.AutomatNumber, QStringLiteral("A-17"));
    EXPECT_EQ(r.ReasonCode, 4);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmFiscalizationBefore));

    // A chosen zone replaces the generic tooltip with a description of that zone.
    p->cbTimeZone->setCurrentIndex(0);
    EXPECT_TRUE(p->cbTimeZone->toolTip().startsWith(QStringLiteral("1-я часовая зона (МСК-1, московское время")));
    // Clicking the automatic mode again clears the time zone, as the show does.
    p->chkWorkMode[2]->click();
    EXPECT_EQ(p->cbTimeZone->currentIndex(), -1);
    EXPECT_FALSE(p->edtAutomatNumber->isEnabled());
}

// 23 boxes: reasons 1 to 22 on bits 0 to 21 and "32. Иные причины" on bit 31. SetCode(0x82000001)
// sets bits 0, 25 and 31. Bit 25 has no box and is lost, so GetCode returns 0x80000001.
TEST_F(WorkModeTest, ReasonCodesDialog)
{
    auto* p = show(false, false, 4);
    TfmReasonCodes& d = *p->fmReasonCodes;
    ASSERT_EQ(d.boxes.size(), 23u);
    EXPECT_EQ(d.boxes[0]->text(), QStringLiteral("1. Замена фискального накопителя"));
    EXPECT_EQ(d.boxes[21]->text(), QStringLiteral("22. Изменение версии ФФД"));
    EXPECT_EQ(d.boxes[22]->text(), QStringLiteral("32. Иные причины"));
    d.SetCode(0x82000001u); // bit 25 has no box
    EXPECT_EQ(d.GetCode(), 0x80000001u);

    p->edtReasonCodes->setText(QStringLiteral("3"));
    uint32_t seen = 0;
    // ExecReasonCodes stands in for running the dialog. The dialog is filled from the edit
    // beforehand, and a true result counts as OK. Starting from "3" (bits 0 and 1), box 1 is
    // unticked and box 22 ticked, giving 0x80000001, which the edit shows as 2147483649.
    p->ExecReasonCodes = [&seen](TfmReasonCodes& dialog) {
        seen = dialog.GetCode();
        dialog.boxes[1]->setChecked(false);
        dialog.boxes[22]->setChecked(true);
        return true;
    };
    p->btnSelectReasonCodes->click();
    EXPECT_EQ(seen, 3u);
    EXPECT_EQ(p->edtReasonCodes->text(), QStringLiteral("2147483649")) << "shown unsigned";
    // Returning false acts as Cancel. The edit is unchanged even though SetCode(0) altered the
    // dialog.
    p->ExecReasonCodes = [](TfmReasonCodes& dialog) {
        dialog.SetCode(0);
        return false;
    };
    p->btnSelectReasonCodes->click();
    EXPECT_EQ(p->edtReasonCodes->text(), QStringLiteral("2147483649")) << "Cancel keeps the edit";
}

// Opened from the page at its first size on the smallest screen, the dialog shows every reason
// whole, the long ones wrapped; a click on a reason's last line ticks it, and OK brings its bit
// back to the page.
TEST_F(WorkModeTest, TheReasonCodesDialogShowsEveryReasonWholeAndItsTextTicksIt)
{
    // Starting from "0", the only ticked reason after the click is the one clicked, so the edit
    // must show exactly 1 << bit.
    auto* p = show(false, false, 4);
    p->edtReasonCodes->setText(QStringLiteral("0"));
    int bit = -1;
    bool ticked = false;
    p->ExecReasonCodes = [&bit, &ticked](TfmReasonCodes& dialog) {
        dialog.show();
        // The scope guard hides the dialog on every exit, including the early return when no
        // reason box is found.
        const auto close = qScopeGuard([&dialog] { dialog.hide(); });
        QCheckBox* longest = testsupport::expectEveryReasonReadsWhole(&dialog, dialog.scrlbx);
        if (!longest)
            return false;
        // At least three font lines tall means the longest caption wraps onto several lines.
        EXPECT_GE(longest->height(), 3 * longest->fontMetrics().height()) << "the longest reason wraps";
        // The box's "Tag" property holds its bit in the reason mask.
        bit = longest->property("Tag").toInt();
        testsupport::clickCaptionLastLine(dialog.scrlbx, longest);
        ticked = longest->isChecked();
        return true;
    };
    p->btnSelectReasonCodes->click();
    EXPECT_TRUE(ticked);
    ASSERT_GE(bit, 0);
    EXPECT_EQ(p->edtReasonCodes->text(), QString::number(1u << bit));
}

} // namespace
