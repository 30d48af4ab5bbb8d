// The registration page against the emulated register: the registration and re-registration
// reports with the table writes around them, the INN and OSU checks before anything is sent, the
// driver timeout, the result listings with their fall-backs and the controls they set, the
// registration document as text and as a tag, silent failures, and the reason-code dialog.
#include "tests/support/page_test_fixture.h"

#include "platform/emulator/area_fiscal_status.h"
#include "platform/emulator/area_fiscal_storage.h"
#include "tests/support/reason_list.h"
#include "tests/support/storage_phase_cases.h"
#include "tests/support/modal_answer.h"
#include "tester/pages/fiscal-storage/fmu_fn_fiscalization.h"
#include "tester/reason_codes_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <map>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using Page = TfmFNFiscalization;
using Button = QPushButton* Page::*;

// The separator line that every listing puts under its title.
const QString kSep = QStringLiteral(" ----------------------------------------");

// A storage not yet registered: the register registers nothing else anew.
void newStorage()
{
    // Life state 1 is a storage the register can still register; the phase test below expects
    // state 3 after a report is made.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.fsLifeState = 1; });
}

// The page is shared by all steps of one test. Loops that need a clean register reset the emulator
// but reuse the page and its controls.
class FiscalizationPageTest : public PageTest {
protected:
    Page* page()
    {
        if (!page_) {
            page_ = open<Page>();
            // After this the lists sit on their first items, so the time zone is index 0 here but
            // -1 on a bare form.
            page_->UpdateForm(); // as showing the page does: the main window's defaults chose zone 1
        }
        return page_;
    }
    QStringList memo() { return lines(page()->Memo); }
    // Presses the button and returns the memo lines that the press left.
    QStringList run(Button button) { return press(page()->*button, page()->Memo); }
    // The calls of one method in the journal.
    static std::vector<emu::JournalEntry> calls(Method m)
    {
        // Keeps journal order, so index 0 is the method's first call.
        std::vector<emu::JournalEntry> result;
        for (const emu::JournalEntry& e : EmulatorControl::journal())
            if (e.method == m)
                result.push_back(e);
        return result;
    }
    // The value last written to the property on any instance up to the first call of the method
    // (the page sets the report's properties before its table reads and writes).
    static std::optional<DriverVariant> writtenBefore(Method m, Prop p)
    {
        // Later writes replace earlier ones. The scan stops after the method's own entry, so
        // properties written on that call count and anything after it is ignored. A method that is
        // never called makes the scan cover the whole journal.
        std::optional<DriverVariant> v;
        for (const emu::JournalEntry& e : EmulatorControl::journal()) {
            if (auto w = e.written(p))
                v = w;
            if (e.method == m)
                break;
        }
        return v;
    }
    // The value last written to a table cell of the register, if any.
    static std::optional<DriverVariant> cell(int table, int row, int field)
    {
        // Reads the device's table presets, where the page's WriteTable values end up. Nullopt
        // means the cell was never written or preset.
        std::optional<DriverVariant> v;
        device([&](emu::EmulatedDevice& d) {
            if (auto it = d.tablePresets.find({table, row, field}); it != d.tablePresets.end())
                v = it->second;
        });
        return v;
    }
    // The default model is in the second family, which reads and writes no storage-table fields 21
    // and 22. Model parameter 32 set to 0 takes it out.
    static void notModelType2() { EmulatorControl::presetModelParam(32, int32_t(0)); }
    // The registration number and a tax system, without which the register takes no report.
    void fillReportData()
    {
        // A 16-character registration number.
        page()->edtKKTRegistrationNumber->setText("0000000001012345");
        // click() toggles the box, so it is clicked only when unchecked; a checked box stays
        // checked.
        if (!page()->chbTax0->isChecked())
            page()->chbTax0->click();
    }
    void setInn(int type, const QString& inn)
    {
        // The type is set first because it limits how long the INN edit may be.
        page()->cbINNType->setCurrentIndex(type);
        page()->edtINN->setText(inn);
    }

    Page* page_ = nullptr;
};

TEST_F(FiscalizationPageTest, FormHasItsControlsAndDefaults)
{
    // The form's own defaults; the main window then chooses the first item of every list.
    {
        // A bare form without the main window's defaults: no time zone chosen and the reason list
        // on its own default.
        Page form;
        EXPECT_EQ(form.cbReasonCode->currentText(), "2. Замена ОФД");
        EXPECT_EQ(form.cbTimeZone->currentIndex(), -1);
    }
    Page* p = page();
    EXPECT_EQ(p->objectName(), "fmFNFiscalization");
    EXPECT_EQ(p->windowTitle(), "Фискализация ФН");
    EXPECT_EQ(p->edtINN->text(), "123456789012");
    EXPECT_EQ(p->edtINN->maxLength(), 12);
    EXPECT_EQ(p->cbINNType->currentText(), "ИП (12 цифр)");
    EXPECT_EQ(p->cbReportTypeInt->currentIndex(), 0);
    // Eleven zones. Index n is zone n+1, as the item texts show.
    EXPECT_EQ(p->cbTimeZone->count(), 11);
    EXPECT_EQ(p->cbTimeZone->itemText(0), "1-я часовая зона (МСК-1, UTC+2)");
    EXPECT_EQ(p->cbTimeZone->itemText(1), "2-я часовая зона (МСК, UTC+3)");
    EXPECT_EQ(p->cbTimeZone->itemText(10), "11-я часовая зона (МСК+9, UTC+12)");
    EXPECT_EQ(p->cbTimeZone->toolTip(), "Часовая зона места (адреса) расчетов");
    EXPECT_EQ(p->edtReasonCodeEx->text(), "0");
    EXPECT_EQ(p->edtRegistrationNumber->text(), "1");
    EXPECT_EQ(p->edtTagNumber->text(), "0");
    EXPECT_FALSE(p->edtAutomatNumber->isEnabled());
    EXPECT_TRUE(p->edtTaxType->isReadOnly());
    EXPECT_TRUE(p->Memo->isReadOnly());
    EXPECT_EQ(p->findChild<QCheckBox*>("chbWorkmode0")->text(), "Шифрование");
    EXPECT_EQ(p->findChild<QCheckBox*>("chbWorkMode6")->toolTip(), "Требуется ФФД 1.2 и ФН с поддержкой ОСУ");
    EXPECT_EQ(p->findChild<QCheckBox*>("chkWorkModeEx7")->text(), "ККТ с торговым автоматом (1.2) *");
    EXPECT_EQ(p->findChild<QLabel*>("lblReasonCodeEx")->text(), "Коды причин изм. сведений о ККТ (ФФД 1.2):");
    // The page has eight push buttons.
    EXPECT_EQ(testsupport::pushButtons(p).size(), 8);
    p->cbINNType->setCurrentIndex(1);
    // The type only limits typing: a 12-digit INN already in the edit stays, and the limit of 10
    // shows once the edit is empty.
    EXPECT_EQ(p->edtINN->text(), "123456789012") << "the type bounds typing only";
    p->edtINN->clear();
    EXPECT_EQ(p->edtINN->maxLength(), 10);
}

TEST_F(FiscalizationPageTest, BoxesMakeTheBytesAndTheFormFollows)
{
    Page* p = page();
    struct Case {
        QCheckBox* box;
        QLineEdit* edit;
        QString value;
    };
    const Case cases[] = {
        {p->chbTax0, p->edtTaxType, "1"},
        {p->chbTax2, p->edtTaxType, "5"},
        {p->chbTax5, p->edtTaxType, "37"},
        {p->chbWorkMode[0], p->edtWorkMode, "1"},
        {p->chbWorkMode[7], p->edtWorkMode, "129"},
        {p->chkWorkModeEx[4], p->edtWorkModeEx, "16"},
        {p->chkWorkModeEx[7], p->edtWorkModeEx, "144"},
    };
    // The clicks add up on the same page, so each edit shows the sum of the boxes clicked so far:
    // tax 1, then 1+4=5, then 5+32=37; work mode 1, then 1+128=129; extended 16, then 16+128=144.
    for (const Case& c : cases) {
        c.box->click();
        EXPECT_EQ(c.edit->text(), c.value) << c.box->objectName().toStdString();
    }
    // A chosen zone shows its hint; a work-mode box clears the choice; automatic mode enables the number.
    p->cbTimeZone->setCurrentIndex(4);
    EXPECT_EQ(p->cbTimeZone->toolTip(),
              "5-я часовая зона (МСК+3, московское время плюс 3 часа, UTC+6): Омская область");
    // Box 2 is automatic mode; clicking it clears the time zone choice and enables the automat
    // number edit.
    p->chbWorkMode[2]->click();
    EXPECT_EQ(p->cbTimeZone->currentIndex(), -1);
    EXPECT_TRUE(p->edtAutomatNumber->isEnabled());
    p->cbTimeZone->setCurrentIndex(0);
    // Tax boxes, unlike work-mode boxes, leave the zone as it is.
    p->chbTax1->click(); // tax boxes leave the zone
    EXPECT_EQ(p->cbTimeZone->currentIndex(), 0);
    // The hint puts a line break before the region, while the tool tip above has a space there.
    EXPECT_EQ(fmuFNFiscalization::TimeZoneHint(0),
              "1-я часовая зона (МСК-1, московское время минус 1 час, UTC+2):\nКалининградская область");
}

TEST_F(FiscalizationPageTest, RegistrationSendsThePageAndListsTheDocument)
{
    // A new storage, so the begin of a registration report is accepted.
    device([](emu::EmulatedDevice& d) { d.fsLifeState = 1; });
    Page* p = page();
    // The blanks around the number are trimmed before sending, as checked at the INN's neighbour
    // below.
    p->edtKKTRegistrationNumber->setText("  0000000001012345 ");
    p->chbTax0->click();
    p->chbTax2->click();
    // Work-mode bit 3 alone gives work mode 8.
    p->chbWorkMode[3]->click();
    // Zone index 3 is written as 4 to table 17, field 66.
    p->cbTimeZone->setCurrentIndex(3);
    p->btnFNBeginRegistrationReport->click();
    EXPECT_EQ(panel(), panelText(0));
    const QStringList m = run(&Page::btnFNBuildRegistrationReport);
    // The listing is title, separator, document number and fiscal sign. The sign's value is not
    // fixed, so only its prefix is checked.
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m[0], " Сформировать отчет о регистрации ККТ");
    EXPECT_EQ(m[1], kSep);
    EXPECT_EQ(m[2], " Номер ФД                : 1");
    EXPECT_TRUE(m[3].startsWith(" Фискальный признак      : "));
    EXPECT_EQ(panel(), panelText(0));
    // The default model is of the second family: no fields 21 and 22.
    EXPECT_EQ(EmulatorControl::calledMethods(),
              QStringList({"FNBeginRegistrationReport", "WriteTable", "ReadModelParamValue", "ReadModelParamValue",
                           "FNBuildRegistrationReport"}));
    const auto begin = calls(Method::FNBeginRegistrationReport);
    EXPECT_EQ(begin[0].written(Prop::ReportTypeInt), DriverVariant(int32_t(0)));
    const auto tz = calls(Method::WriteTable);
    EXPECT_EQ(tz[0].written(Prop::TableNumber), DriverVariant(int32_t(17)));
    EXPECT_EQ(tz[0].written(Prop::FieldNumber), DriverVariant(int32_t(66)));
    EXPECT_EQ(cell(17, 1, 66), DriverVariant(int32_t(4)));
    const Method build = Method::FNBuildRegistrationReport;
    // writtenBefore is used because the report's properties may be set on calls other than the
    // build itself.
    EXPECT_EQ(writtenBefore(build, Prop::INN), DriverVariant(QStringLiteral("123456789012")));
    EXPECT_EQ(writtenBefore(build, Prop::KKTRegistrationNumber), DriverVariant(QStringLiteral("0000000001012345")));
    // Tax boxes 0 and 2 give 1 + 4 = 5.
    EXPECT_EQ(writtenBefore(build, Prop::TaxType), DriverVariant(int32_t(5)));
    EXPECT_EQ(writtenBefore(build, Prop::WorkMode), DriverVariant(int32_t(8)));
    // A first registration sends no reason code.
    EXPECT_FALSE(writtenBefore(build, Prop::RegistrationReasonCode));

    // The results show the registration just made.
    const QStringList r = run(&Page::btnFNGetFiscalizationResult);
    EXPECT_TRUE(r.contains(" ИНН                     : 123456789012"));
    EXPECT_TRUE(r.contains(" Рег. номер ККТ          : 0000000001012345"));
    EXPECT_TRUE(r.contains(" Код сист. налогообложения: 5"));
    EXPECT_TRUE(r.contains(" Номер ФД                : 1"));
    EXPECT_TRUE(r.contains(" Код причины перерегистрации: 0, "));
}

TEST_F(FiscalizationPageTest, ReregistrationSendsTheReasonAndSkipsTheTimeZone)
{
    Page* p = page();
    p->edtKKTRegistrationNumber->setText("0000000001012345");
    p->chbTax1->click();
    // Report type index 2 asks for a re-registration, and it is sent as 2.
    p->cbReportTypeInt->setCurrentIndex(2);
    p->cbReasonCode->setCurrentIndex(3);
    // A zone is chosen, but a re-registration writes no zone to the table.
    p->cbTimeZone->setCurrentIndex(1);
    p->btnFNBeginRegistrationReport->click();
    EmulatorControl::script(Method::FNBuildReregistrationReport, [](emu::CallContext& ctx) {
        const int32_t r = ctx.runDefault();
        // 0xF0000001 fits in int32 only as a negative number; the listing shows it unsigned, as
        // 4026531841.
        ctx.setInt(Prop::FiscalSign, int32_t(0xF0000001u)); // shown unsigned
        return r;
    });
    const QStringList m = run(&Page::btnFNBuildReregistrationReport);
    EXPECT_EQ(m.value(0), " Сформировать отчет о перерегистрации");
    EXPECT_EQ(m.value(2), " Номер ФД                : 8");
    EXPECT_EQ(m.value(3), " Фискальный признак      : 4026531841");
    EXPECT_EQ(calls(Method::FNBeginRegistrationReport)[0].written(Prop::ReportTypeInt), DriverVariant(int32_t(2)));
    EXPECT_TRUE(calls(Method::WriteTable).empty());
    ASSERT_EQ(calls(Method::FNBuildReregistrationReport).size(), 1u);
    // Reason list index 3 is sent as code 4, the number at the start of its item text.
    EXPECT_EQ(writtenBefore(Method::FNBuildReregistrationReport, Prop::RegistrationReasonCode),
              DriverVariant(int32_t(4)));
    const QStringList r = run(&Page::btnFNGetFiscalizationResult);
    EXPECT_TRUE(r.contains(" Код причины перерегистрации: 4, Изменение настроек ККТ"));
    EXPECT_TRUE(r.contains(" Номер ФД                : 8"));
}

// A report without the register's registration number or without a tax system is refused by
// the register: the page shows its title only, the result panel the refusal, and the storage
// keeps its documents and the report begun, so that the report made right afterwards is taken.
TEST_F(FiscalizationPageTest, AReportWithoutNumberOrTaxSystemIsRefusedAndChangesNothing)
{
    struct Report {
        const char* name;
        int reportType;
        Button build;
        Method method;
        QString title;
        bool newStorage;
    };
    // The registration needs a new storage; the re-registration uses the reset register's storage
    // as it is.
    const Report reports[] = {
        {"registration", 0, &Page::btnFNBuildRegistrationReport, Method::FNBuildRegistrationReport,
         " Сформировать отчет о регистрации ККТ", true},
        {"re-registration", 2, &Page::btnFNBuildReregistrationReport, Method::FNBuildReregistrationReport,
         " Сформировать отчет о перерегистрации", false},
    };
    struct Case {
        const char* name;
        QString rnm;
        bool tax;
        QString refusal;
    };
    // Blanks alone count as no number, and so does an empty edit.
    const Case cases[] = {
        {"the page's defaults", "", false, "Не задан регистрационный номер ККТ"},
        {"blanks for the number", "   ", true, "Не задан регистрационный номер ККТ"},
        {"no tax system", "0000000001012345", false, "Не задана система налогообложения"},
    };
    for (const Report& r : reports) {
        SCOPED_TRACE(r.name);
        EmulatorControl::reset();
        if (r.newStorage)
            newStorage();
        Page* p = page();
        p->cbReportTypeInt->setCurrentIndex(r.reportType);
        p->btnFNBeginRegistrationReport->click();
        ASSERT_EQ(panel(), panelText(0));
        // The last document number and the life state are noted before the refusals, to check that
        // no refusal changes either of them.
        uint32_t last = 0;
        int life = 0;
        device([&](emu::EmulatedDevice& d) {
            last = d.archive().lastNumber();
            life = d.fsLifeState;
        });
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            p->edtKKTRegistrationNumber->setText(c.rnm);
            // Toggles box 0 only when its state differs from the case, because click() flips it.
            if (p->chbTax0->isChecked() != c.tax)
                p->chbTax0->click();
            EmulatorControl::clearJournal();
            // The memo gets only the title and separator. The build was sent, and the register
            // refused it with code 114 and the reason in the panel.
            EXPECT_EQ(run(r.build), QStringList({r.title, kSep}));
            EXPECT_EQ(called().last(), QString::fromLatin1(kelvane::info(r.method).name));
            EXPECT_EQ(panel(), QStringLiteral("(114) ") + c.refusal);
            EXPECT_TRUE(allEnabled(p));
            device([&](emu::EmulatedDevice& d) {
                EXPECT_EQ(d.archive().lastNumber(), last);
                EXPECT_EQ(d.fsLifeState, life);
                // The report begun stays open in the storage, so the next build needs no new
                // begin.
                EXPECT_EQ(d.storageDocument.kind(), emu::fncurrent::kRegistrationReport) << "still begun";
            });
        }
        // Both given: the report is taken.
        p->edtKKTRegistrationNumber->setText("0000000001012345");
        // The last case left box 0 unchecked, so this click checks it.
        p->chbTax0->click();
        const QStringList m = run(r.build);
        // The accepted report takes the number right after the one noted before the refusals.
        EXPECT_EQ(m.value(2), QStringLiteral(" Номер ФД                : %1").arg(last + 1));
        EXPECT_EQ(panel(), panelText(0));
        EXPECT_EQ(lastDocument().rnm, "0000000001012345");
        EXPECT_EQ(lastDocument().taxType, 1);
    }
}

// The storage's phase decides whether it begins a report, by the report's kind: a registration
// and a replacement of the storage need a storage ready for fiscalisation, a re-registration
// without replacement one in fiscal mode, whatever the table layout. A refused begin shows the
// storage's code and begins nothing, so the register sells on; a begin the storage takes leaves
// the report begun. The other report's button is then refused and changes nothing, and the report
// of the road (the one the wizard builds) is made.
TEST_F(FiscalizationPageTest, BeginningAReportFollowsTheStoragePhase)
{
    using testsupport::BuiltReport;
    for (const testsupport::StoragePhaseCase& c : testsupport::kStoragePhaseCases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        // Model parameter 28 chooses the table layout for the case.
        EmulatorControl::presetModelParam(28, c.newLayout);
        uint32_t last = 0;
        device([&](emu::EmulatedDevice& d) {
            d.fsLifeState = c.lifeState;
            last = d.archive().lastNumber();
        });
        Page* p = page();
        p->cbReportTypeInt->setCurrentIndex(c.work);
        p->btnFNBeginRegistrationReport->click();
        // A refused begin shows storage code 2, leaves nothing open and changes neither the life
        // state nor the archive.
        if (c.report == BuiltReport::Refused) {
            EXPECT_EQ(panel(), QStringLiteral("(2) Данная команда требует другого состояния ФН"));
            device([&](emu::EmulatedDevice& d) {
                EXPECT_FALSE(d.storageDocument.isOpen()) << "nothing begun";
                EXPECT_EQ(d.fsLifeState, c.lifeState);
                EXPECT_EQ(d.archive().lastNumber(), last);
            });
            if (c.lifeState == 3) {
                // A registered register sells on after the refusal.
                kelvane::Kelvane k;
                ASSERT_EQ(k.OpenSession(), 0) << k.ResultCodeDescription().toStdString();
                k.setPrice(kelvane::Currency::fromRaw(100000));
                k.setQuantity(1.0);
                k.setStringForPrinting(QStringLiteral("ХЛЕБ"));
                ASSERT_EQ(k.Sale(), 0) << k.ResultCodeDescription().toStdString();
                k.setSumm1(kelvane::Currency::fromRaw(100000));
                k.setStringForPrinting(QString());
                EXPECT_EQ(k.CloseCheck(), 0) << k.ResultCodeDescription().toStdString();
                EXPECT_EQ(lastDocument().type, emu::doctype::kReceipt);
            }
            continue;
        }
        EXPECT_EQ(panel(), panelText(0));
        device([](emu::EmulatedDevice& d) {
            EXPECT_EQ(d.storageDocument.kind(), emu::fncurrent::kRegistrationReport) << "begun";
        });
        fillReportData();
        // For a re-registration case the registration button is pressed first, and the other way
        // round; that other report is refused with code 2.
        const bool rereg = c.report == BuiltReport::Reregistration;
        // The paper is cleared so the check below shows that the refused report printed nothing.
        EmulatorControl::clearPaper();
        run(rereg ? &Page::btnFNBuildRegistrationReport : &Page::btnFNBuildReregistrationReport);
        EXPECT_EQ(panel(), QStringLiteral("(2) Данная команда требует другого состояния ФН")) << "the other report";
        EXPECT_TRUE(EmulatorControl::paper().empty());
        device([&](emu::EmulatedDevice& d) {
            EXPECT_EQ(d.storageDocument.kind(), emu::fncurrent::kRegistrationReport) << "still begun";
            EXPECT_EQ(d.fsLifeState, c.lifeState);
            EXPECT_EQ(d.archive().lastNumber(), last);
        });
        const QStringList m =
            run(rereg ? &Page::btnFNBuildReregistrationReport : &Page::btnFNBuildRegistrationReport);
        // The matching report is accepted and takes the next number, and the storage then stands
        // at life state 3.
        EXPECT_EQ(m.value(2), QStringLiteral(" Номер ФД                : %1").arg(last + 1));
        EXPECT_EQ(panel(), panelText(0));
        EXPECT_EQ(lastDocument().type, rereg ? emu::doctype::kReregistration : emu::doctype::kRegistration);
        device([](emu::EmulatedDevice& d) { EXPECT_EQ(d.fsLifeState, 3) << "registered"; });
    }
}

TEST_F(FiscalizationPageTest, WrongInnLengthSendsNothing)
{
    // The INN typed under one type, then the type chosen: the text stays as typed, whole, and
    // the registration refuses a length the type does not take.
    struct Case {
        int typedUnder;
        QString inn;
        int type;
        QString message;
    };
    const Case cases[] = {
        {0, "123456789012", 1, "Длина ИНН должна быть 10 символов"},
        {1, "1234567890", 0, "Длина ИНН должна быть 12 символов"},
        {0, "", 0, "Длина ИНН должна быть 12 символов"},
    };
    for (Button button : {&Page::btnFNBuildRegistrationReport, &Page::btnFNBuildReregistrationReport}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.inn.toStdString());
            dialogs_.clear();
            page()->cbINNType->setCurrentIndex(c.typedUnder);
            page()->edtINN->selectAll();
            // Deleting the selection empties the edit, so keyClicks types the INN as a user would,
            // within the length the current type allows.
            QTest::keyClick(page()->edtINN, Qt::Key_Delete);
            QTest::keyClicks(page()->edtINN, c.inn);
            // Changing the type afterwards keeps the full text, so the length check, not the edit,
            // has to catch the mismatch.
            page()->cbINNType->setCurrentIndex(c.type);
            // With a zone chosen, a registration would write table 17 first. The empty journal
            // therefore shows the INN check runs before any call.
            page()->cbTimeZone->setCurrentIndex(2);
            EXPECT_EQ(page()->edtINN->text(), c.inn);
            EmulatorControl::clearJournal();
            run(button);
            EXPECT_EQ(dialogs_.texts(testsupport::ScriptedDialogs::Kind::Error), QStringList({c.message}));
            EXPECT_TRUE(EmulatorControl::calledMethods().isEmpty());
            EXPECT_TRUE(allEnabled(page()));
        }
    }
    // Typing stops at the chosen type's length; a longer INN already there only gets shorter.
    page()->cbINNType->setCurrentIndex(1);
    page()->edtINN->selectAll();
    QTest::keyClick(page()->edtINN, Qt::Key_Delete);
    QTest::keyClicks(page()->edtINN, QStringLiteral("123456789012"));
    // Under the 10-digit type, typing 12 digits stops at 10.
    EXPECT_EQ(page()->edtINN->text(), "1234567890");
    page()->cbINNType->setCurrentIndex(0);
    // Back under the 12-digit type, typing "1234" after the 10 digits adds only "12", giving 12
    // digits.
    QTest::keyClicks(page()->edtINN, QStringLiteral("1234"));
    EXPECT_EQ(page()->edtINN->text(), "123456789012");
    page()->cbINNType->setCurrentIndex(1);
    // Under the 10-digit type again, the 12 digits already there stay, but no more can be typed.
    QTest::keyClicks(page()->edtINN, QStringLiteral("3"));
    EXPECT_EQ(page()->edtINN->text(), "123456789012");
    page()->edtINN->selectAll();
    QTest::keyClick(page()->edtINN, Qt::Key_Delete);
    QTest::keyClicks(page()->edtINN, QStringLiteral("123456789012"));
    EXPECT_EQ(page()->edtINN->text(), "1234567890");
}

TEST_F(FiscalizationPageTest, ResultsShowTheWholeInnWhateverTheType)
{
    // A 12-digit INN held by the register, the page set for a 10-digit one.
    for (Method m : {Method::FNGetFiscalizationResult, Method::FNGetFiscalizationResultByNumber})
        EmulatorControl::script(m, [](emu::CallContext& ctx) {
            // The default result is run first; then the driver's INN is replaced with 12 digits.
            const int32_t r = ctx.runDefault();
            ctx.setString(Prop::INN, QStringLiteral("123456789012"));
            return r;
        });
    for (Button button : {&Page::btnFNGetFiscalizationResult, &Page::btnFNGetFiscalizationResultByNumber}) {
        page()->cbINNType->setCurrentIndex(1);
        // The page is set for a 10-digit INN with an empty edit, so the full 12 digits in the edit
        // come only from the listing.
        page()->edtINN->setText(QString());
        const QStringList m = run(button);
        EXPECT_TRUE(m.contains(" ИНН                     : 123456789012")) << m.join('\n').toStdString();
        EXPECT_EQ(page()->edtINN->text(), "123456789012");
        // A registration with it is refused: the type asks for 10 digits.
        dialogs_.clear();
        EmulatorControl::clearJournal();
        // The listing wrote 12 digits into an edit typed as 10, so the registration's length check
        // refuses it without calling the driver.
        run(&Page::btnFNBuildRegistrationReport);
        EXPECT_EQ(dialogs_.texts(testsupport::ScriptedDialogs::Kind::Error),
                  QStringList({"Длина ИНН должна быть 10 символов"}));
        EXPECT_TRUE(EmulatorControl::calledMethods().isEmpty());
    }
}

TEST_F(FiscalizationPageTest, OsuQuestionBeforeEachReport)
{
    const QString firmware =
        "Текущая прошивка ККТ \nне поддерживает следующие параметры: \n ККТ в обществ. питании,\n"
        " Опт. торговля с организациями и ИП,\n ККТ с торговым автоматом.\nПродолжить в любом случае?";
    const QString storage =
        "ФН не поддерживает ОСУ.\nСледующие параметры не поддерживаются:\n ККТ в обществ. питании,\n"
        " Опт. торговля с организациями и ИП,\n ККТ с торговым автоматом.\nПродолжить в любом случае?";
    struct Case {
        const char* name;
        int box;        // 0: none, 6/7 work mode, 17 extended bit 7
        int forcedCode; // of FNGetOSUSupportStatus, 0 for none
        int osuStatus;
        bool answer;
        QString asked; // empty: no question
        bool sent;
    };
    // Failures 51 and 55 of the support query ask about the firmware. Status 255 asks about the
    // storage. Status 1, or no OSU box at all, asks nothing.
    const Case cases[] = {
        {"no OSU box", 0, 51, 255, false, {}, true},
        {"firmware 51, cancel", 6, 51, 0, false, firmware, false},
        {"firmware 55, ok", 7, 55, 0, true, firmware, true},
        {"storage without OSU, cancel", 17, 0, 255, false, storage, false},
        {"storage supports OSU", 17, 0, 1, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        device([&c](emu::EmulatedDevice& d) { emu::fiscalStorage(d).osuSupportStatus = c.osuStatus; });
        if (c.forcedCode)
            EmulatorControl::forceResult(Method::FNGetOSUSupportStatus, c.forcedCode, 2);
        Page* p = page();
        // The page is shared across cases, so all three OSU boxes are cleared before the case's
        // box is set.
        for (QCheckBox* b : {p->chbWorkMode[6], p->chbWorkMode[7], p->chkWorkModeEx[7]})
            b->setChecked(false);
        if (c.box == 6 || c.box == 7)
            p->chbWorkMode[size_t(c.box)]->setChecked(true);
        if (c.box == 17)
            p->chkWorkModeEx[7]->setChecked(true);
        // Text placed before the press, to show that a cancelled begin leaves the memo alone.
        p->Memo->setPlainText("прежний текст");
        dialogs_.clear();
        if (!c.asked.isEmpty())
            dialogs_.answerQuestions({c.answer});
        EmulatorControl::clearJournal();
        p->btnFNBeginRegistrationReport->click();
        const auto asked = dialogs_.shown();
        if (c.asked.isEmpty()) {
            EXPECT_TRUE(asked.isEmpty());
        } else {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked[0].kind, testsupport::ScriptedDialogs::Kind::WarningOkCancelDefaultCancel);
            EXPECT_EQ(asked[0].title, "Внимание");
            EXPECT_EQ(asked[0].text, c.asked);
        }
        EXPECT_EQ(calls(Method::FNBeginRegistrationReport).size(), c.sent ? 1u : 0u)
            << EmulatorControl::calledMethods().join(' ').toStdString() << " " << panel().toStdString();
        if (!c.sent) {
            EXPECT_EQ(memo(), QStringList({"прежний текст"}));
        }
        // The build asks the same question. Answered with cancel, it sends nothing.
        if (!c.asked.isEmpty()) {
            dialogs_.answerQuestions({false});
            p->btnFNBuildRegistrationReport->click();
            EXPECT_TRUE(calls(Method::FNBuildRegistrationReport).empty());
        }
    }
}

TEST_F(FiscalizationPageTest, ExtendedModeAndReasonsGoToTheStorageTableByModelAndFfd)
{
    struct Case {
        const char* name;
        bool type2;
        int ffd; // table 17, field 17; 0 keeps the default (2)
        bool field21;
        bool field22;
        int fsTable = 18; // model parameter 72
    };
    // Second family: neither field is written. FFD 1.05 (the default 2): field 21 only. FFD 1.2
    // (value 4): both. With model parameter 72 naming table 60, the writes go there and table 18
    // is not touched.
    const Case cases[] = {
        {"second family", true, 4, false, false},
        {"FFD 1.05", false, 0, true, false},
        {"FFD 1.2", false, 4, true, true},
        {"storage table of another number", false, 4, true, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        if (!c.type2)
            notModelType2();
        if (c.ffd)
            EmulatorControl::presetTableValue(17, 1, 17, int32_t(c.ffd));
        if (c.fsTable != 18) {
            EmulatorControl::presetModelParam(72, int32_t(c.fsTable));
            for (int field : {21, 22})
                EmulatorControl::presetTableValue(c.fsTable, 1, field, int32_t(0));
        }
        Page* p = page();
        for (QCheckBox* b : p->chkWorkModeEx)
            b->setChecked(false);
        // Extended bits 0 and 4 give 1 + 16 = 17, the value expected in field 21.
        p->chkWorkModeEx[0]->setChecked(true);
        p->chkWorkModeEx[4]->setChecked(true);
        // 2147483649 is 0x80000001, bits 0 and 31. It is written to field 22 as int32.
        p->edtReasonCodeEx->setText("2147483649");
        fillReportData();
        // The re-registration is used because the reset register's storage is already registered.
        p->cbReportTypeInt->setCurrentIndex(2); // a re-registration of the registered storage
        p->btnFNBeginRegistrationReport->click();
        p->btnFNBuildReregistrationReport->click();
        EXPECT_EQ(panel(), panelText(0));
        EXPECT_EQ(cell(c.fsTable, 1, 21).has_value(), c.field21);
        if (c.field21) {
            EXPECT_EQ(cell(c.fsTable, 1, 21), DriverVariant(int32_t(17)));
        }
        EXPECT_EQ(cell(c.fsTable, 1, 22).has_value(), c.field22);
        if (c.field22) {
            EXPECT_EQ(cell(c.fsTable, 1, 22), DriverVariant(int32_t(0x80000001u)));
        }
        if (c.fsTable != 18) {
            EXPECT_FALSE(cell(18, 1, 21).has_value());
            EXPECT_FALSE(cell(18, 1, 22).has_value());
        }
        // The report keeps them: the results show the extended mode and the reasons.
        const QStringList r = run(&Page::btnFNGetFiscalizationResult);
        if (c.field22) {
            // Bit 31 of the mask shows as "Иные причины".
            EXPECT_TRUE(r.contains(" Код причины изменения сведений о ККТ: 2147483649"));
            EXPECT_TRUE(r.contains("   Иные причины                          : [да]"));
        }
        if (!c.type2) {
            EXPECT_TRUE(r.contains(" Расширенные признаки работы ККТ: 17"));
        }
    }
}

TEST_F(FiscalizationPageTest, AutomatNumberGoesToTheTableOfModelParameter75)
{
    newStorage();
    Page* p = page();
    // Box 2 turns on automatic mode and also clears the time zone, so the only WriteTable is the
    // automat number.
    p->chbWorkMode[2]->click();
    p->edtAutomatNumber->setText("AUTO-7");
    fillReportData();
    p->btnFNBeginRegistrationReport->click();
    p->btnFNBuildRegistrationReport->click();
    EXPECT_EQ(panel(), panelText(0));
    // The automat number goes to table 24, row 1, field 1.
    EXPECT_EQ(cell(24, 1, 1), DriverVariant(QStringLiteral("AUTO-7")));
    const auto write = calls(Method::WriteTable);
    ASSERT_EQ(write.size(), 1u);
    EXPECT_EQ(write[0].written(Prop::TableNumber), DriverVariant(int32_t(24)));
    EXPECT_EQ(write[0].written(Prop::RowNumber), DriverVariant(int32_t(1)));
    EXPECT_EQ(write[0].written(Prop::FieldNumber), DriverVariant(int32_t(1)));
}

TEST_F(FiscalizationPageTest, TimeoutIsRaisedForTheReportAndRestored)
{
    struct Case {
        int32_t before;
        int32_t during;
        bool fails;
    };
    // A timeout of 30000 is kept for the build, and 5000 is raised to 10000. Either way the
    // earlier value is restored afterwards, even when the build fails.
    const Case cases[] = {{30000, 30000, false}, {5000, 10000, false}, {5000, 10000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EmulatorControl::reset();
        newStorage();
        int32_t seen = -1;
        EmulatorControl::script(Method::FNBuildRegistrationReport, [&seen, &c](emu::CallContext& ctx) {
            // The script records the timeout the driver holds when the build is called.
            seen = ctx.getInt(Prop::Timeout);
            return c.fails ? int32_t(2) : ctx.runDefault();
        });
        fillReportData();
        page()->btnFNBeginRegistrationReport->click();
        Driver().setTimeout(c.before);
        page()->btnFNBuildRegistrationReport->click();
        EXPECT_EQ(seen, c.during);
        EXPECT_EQ(Driver().Timeout(), c.before);
        // A failed build leaves only the title and separator; a successful one adds the number and
        // the sign.
        EXPECT_EQ(memo().size(), c.fails ? 2 : 4);
    }
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(FiscalizationPageTest, ResultsListingOfTheLastReregistration)
{
    const QStringList expected = {
        " Запрос итогов фискализации ФН",
        kSep,
        " ИНН                     : 7701234560",
        " ИНН ОФД                 : 7704211201",
        " Рег. номер ККТ          : 0000000001054296",
        " Код сист. налогообложения: 3",
        "   ОСН                                   : [да]",
        "   УСН доход                             : [да]",
        "   УСН доход минус расход                : [нет]",
        "   ЕНВД                                  : [нет]",
        "   ЕСХН                                  : [нет]",
        "   Патент                                : [нет]",
        " Режим работы            : 9",
        "   Шифрование                            : [да]",
        "   Автономный режим                      : [нет]",
        "   Автоматический режим                  : [нет]",
        "   Применение в сфере услуг              : [да]",
        "   Режим БСО                             : [нет]",
        "   Применение в Интернет                 : [нет]",
        "   ККТ в общественном питании            : [нет]",
        "   Оптовая торговля с организациями и ИП : [нет]",
        " Расширенные признаки работы ККТ: 1",
        "   Продажа подакцизного товара           : [да]",
        "   Признак проведения азартных игр       : [нет]",
        "   Признак проведения лотереи            : [нет]",
        "   Признак установки принтера в автомате : [нет]",
        "   Признак торговли маркиров. товарами (1.2): [нет]",
        "   Признак ломбардной деятельности (1.2) : [нет]",
        "   Признак страховой деятельности (1.2)  : [нет]",
        "   ККТ с торговым автоматом (1.2)        : [нет]",
        " Дата                    : 04.02.2025",
        " Время                   : 10:00:00",
        " Код причины перерегистрации: 4, Изменение настроек ККТ",
        " Код причины изменения сведений о ККТ: 2147483649",
        "   Замена фискального накопителя         : [да]",
        "   Иные причины                          : [да]",
        " Номер ФД                : 5",
    };
    Page* p = page();
    const QStringList m = run(&Page::btnFNGetFiscalizationResult);
    // One more line than expected: the fiscal sign, whose value is not fixed.
    ASSERT_EQ(m.size(), expected.size() + 1);
    EXPECT_EQ(m.mid(0, expected.size()).join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_TRUE(m.last().startsWith(" Фискальный признак      : "));
    EXPECT_EQ(p->edtINN->text(), "7701234560");
    EXPECT_EQ(p->edtKKTRegistrationNumber->text(), "0000000001054296");
    EXPECT_EQ(p->edtTaxType->text(), "3");
    EXPECT_EQ(p->edtWorkMode->text(), "9");
    EXPECT_EQ(p->edtWorkModeEx->text(), "1");
    // The listing also sets the boxes for the bits it shows.
    EXPECT_TRUE(p->chbTax1->isChecked());
    EXPECT_TRUE(p->chbWorkMode[3]->isChecked());
    EXPECT_TRUE(p->chkWorkModeEx[0]->isChecked());
    EXPECT_EQ(panel(), panelText(0));
    // The second family reads no table; model parameter 72 first.
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({"ReadModelParamValue", "FNGetFiscalizationResult"}));
}

TEST_F(FiscalizationPageTest, ResultsFallBackToTheStorageTableOnlyOutsideTheSecondFamily)
{
    struct Case {
        bool type2;
        int fsTable; // model parameter 72
        const char* innOfd;
    };
    // Outside the second family, an empty INN OFD and extended mode 0 are read from the storage
    // table. The table 18 case relies on the INN OFD the emulated table already holds; table 60
    // gets one preset. The second family reads nothing and shows them empty and 0.
    for (const Case& c : {Case{false, 18, "7709364346"}, Case{true, 18, ""}, Case{false, 60, "7812014560"}}) {
        const bool type2 = c.type2;
        SCOPED_TRACE(testing::Message() << type2 << " " << c.fsTable);
        EmulatorControl::reset();
        if (!type2)
            notModelType2();
        if (c.fsTable != 18) {
            EmulatorControl::presetModelParam(72, int32_t(c.fsTable));
            EmulatorControl::presetTableValue(c.fsTable, 1, 12, QString::fromLatin1(c.innOfd));
        }
        EmulatorControl::presetTableValue(c.fsTable, 1, 21, int32_t(6));
        EmulatorControl::script(Method::FNGetFiscalizationResult, [](emu::CallContext& ctx) {
            const int32_t r = ctx.runDefault();
            // After the default result the script empties both values, which forces the fall-back.
            ctx.setString(Prop::INNOFD, QString());
            ctx.setInt(Prop::WorkModeEx, 0);
            return r;
        });
        const QStringList m = run(&Page::btnFNGetFiscalizationResult);
        EXPECT_TRUE(m.contains(" ИНН ОФД                 : " + QString::fromLatin1(c.innOfd)));
        EXPECT_TRUE(m.contains(type2 ? " Расширенные признаки работы ККТ: 0" : " Расширенные признаки работы ККТ: 6"));
        // Two table reads: field 12 for the INN OFD and field 21 for the extended mode.
        EXPECT_EQ(calls(Method::ReadTable).size(), type2 ? 0u : 2u);
    }
}

TEST_F(FiscalizationPageTest, ResultsReadTheExtendedModeAfterTheOperatorInnFallBack)
{
    // The extended mode is taken from the driver only once the operator INN has been settled: a
    // value the table read leaves behind is the one shown, and no second table read follows.
    notModelType2();
    EmulatorControl::presetTableValue(18, 1, 21, int32_t(6));
    EmulatorControl::script(Method::FNGetFiscalizationResult, [](emu::CallContext& ctx) {
        const int32_t r = ctx.runDefault();
        ctx.setString(Prop::INNOFD, QString());
        ctx.setInt(Prop::WorkModeEx, 0);
        return r;
    });
    // Reading field 12 leaves WorkModeEx at 3 in the driver.
    EmulatorControl::script(Method::ReadTable, [](emu::CallContext& ctx) {
        const int32_t r = ctx.runDefault();
        if (ctx.getInt(Prop::FieldNumber) == 12)
            ctx.setInt(Prop::WorkModeEx, 3);
        return r;
    });
    const QStringList m = run(&Page::btnFNGetFiscalizationResult);
    // The page reads the extended mode after the INN OFD read, so the 3 left by that read is
    // shown. Because it is no longer 0, field 21 is not read.
    EXPECT_TRUE(m.contains(" Расширенные признаки работы ККТ: 3"));
    EXPECT_EQ(calls(Method::ReadTable).size(), 1u);
}

TEST_F(FiscalizationPageTest, ResultsByNumber)
{
    Page* p = page();
    p->edtRegistrationNumber->setText("1");
    const QStringList m = run(&Page::btnFNGetFiscalizationResultByNumber);
    EXPECT_EQ(m.value(0), " Запрос итогов фискализации ФН по номеру");
    EXPECT_TRUE(m.contains(" Код причины перерегистрации: 0, "));
    EXPECT_TRUE(m.contains(" Номер ФД                : 1"));
    EXPECT_EQ(calls(Method::FNGetFiscalizationResultByNumber)[0].written(Prop::RegistrationNumber),
              DriverVariant(int32_t(1)));
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({"FNGetFiscalizationResultByNumber"}));
    // The listing writes the INN it shows into the page's edit.
    EXPECT_EQ(p->edtINN->text(), "7701234560");

    p->edtRegistrationNumber->setText("9");
    // Number 9 fails with code 8: nothing is listed, the panel shows the code and no dialog opens.
    EXPECT_TRUE(run(&Page::btnFNGetFiscalizationResultByNumber).isEmpty());
    EXPECT_TRUE(panel().startsWith("(8) "));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(FiscalizationPageTest, ResultsClearTheTimeZoneOnlyWhenTheWorkModeBoxesChange)
{
    for (bool same : {true, false}) {
        SCOPED_TRACE(same);
        Page* p = page();
        // The last registration has work modes 9 and extended mode 1.
        for (int bit = 0; bit < 8; ++bit) {
            // With same true, the boxes already match work mode 9 and extended mode 1; otherwise
            // the work-mode boxes differ from what the listing sets.
            p->chbWorkMode[size_t(bit)]->setChecked(same && (bit == 0 || bit == 3));
            p->chkWorkModeEx[size_t(bit)]->setChecked(bit == 0);
        }
        p->cbTimeZone->setCurrentIndex(5);
        run(&Page::btnFNGetFiscalizationResult);
        // The zone is cleared only when the listing had to change a work-mode box.
        EXPECT_EQ(p->cbTimeZone->currentIndex(), same ? 5 : -1);
    }
}

TEST_F(FiscalizationPageTest, ResultsTaxTypeKeepsBit3OnlyWhenNoTaxBoxChanges)
{
    // Bit 3 ("ЕНВД") has no box: the listing writes the whole byte into the edit, and a box that
    // changes as the listing sets it recomputes the edit from the boxes, without bit 3.
    EmulatorControl::script(Method::FNGetFiscalizationResult, [](emu::CallContext& ctx) {
        const int32_t r = ctx.runDefault();
        ctx.setInt(Prop::TaxType, 9); // ОСН and ЕНВД
        return r;
    });
    struct Case {
        bool osnChecked; // the box of bit 0 before the listing
        const char* taxType;
    };
    // With box 0 unchecked, the listing checks it, and the edit is recomputed from the boxes as 1,
    // losing bit 3. With box 0 already checked, nothing changes and the edit keeps 9.
    const Case cases[] = {{false, "1"}, {true, "9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.osnChecked);
        Page* p = page();
        for (QCheckBox* box : {p->chbTax0, p->chbTax1, p->chbTax2, p->chbTax4, p->chbTax5})
            box->setChecked(box == p->chbTax0 && c.osnChecked);
        const QStringList m = run(&Page::btnFNGetFiscalizationResult);
        EXPECT_TRUE(m.contains(" Код сист. налогообложения: 9"));
        EXPECT_TRUE(m.contains("   ЕНВД                                  : [да]"));
        EXPECT_EQ(p->edtTaxType->text(), c.taxType);
        EXPECT_TRUE(p->chbTax0->isChecked());
    }
}

TEST_F(FiscalizationPageTest, RegistrationDocumentAsTextAndAsTag)
{
    Page* p = page();
    p->edtRegistrationNumber->setText("1");
    const QStringList text = run(&Page::btnFNGetDocumentAsString);
    EXPECT_TRUE(text.contains("ИНН ПОЛЬЗ.(1018): 7701234560"));
    const emu::JournalEntry doc = calls(Method::FNGetDocumentAsString)[0];
    // The text request asks for document type 1 with tag numbers shown, for the registration
    // number in the edit.
    EXPECT_EQ(doc.written(Prop::RequestDocumentType), DriverVariant(int32_t(1)));
    EXPECT_EQ(doc.written(Prop::ShowTagNumber), DriverVariant(true));
    EXPECT_EQ(doc.written(Prop::RegistrationNumber), DriverVariant(int32_t(1)));

    p->edtTagNumber->setText("1018");
    EXPECT_EQ(run(&Page::btnFNRequestRegistrationTLV), QStringList({"FA 03 0A 00 37 37 30 31 32 33 34 35 36 30"}));
    const emu::JournalEntry tlv = calls(Method::FNRequestRegistrationTLV)[0];
    EXPECT_EQ(tlv.written(Prop::TagNumber), DriverVariant(int32_t(1018)));
    EXPECT_EQ(panel(), panelText(0));

    // A failure shows what the driver still holds; the panel shows the code.
    p->edtTagNumber->setText("9999");
    // Tag 9999 fails with code 8, but the memo still shows the bytes from the earlier request that
    // the driver holds.
    EXPECT_EQ(run(&Page::btnFNRequestRegistrationTLV), QStringList({"FA 03 0A 00 37 37 30 31 32 33 34 35 36 30"}));
    EXPECT_TRUE(panel().startsWith("(8) "));
    p->edtRegistrationNumber->setText("9");
    // Likewise, number 9 lists the text the driver kept from number 1.
    EXPECT_EQ(run(&Page::btnFNGetDocumentAsString), text);
    EXPECT_TRUE(panel().startsWith("(8) "));
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(allEnabled(p));
}

TEST_F(FiscalizationPageTest, CheckedOperationsEndSilently)
{
    const QStringList old = {"прежний текст"};
    // After each forced failure: a failed begin leaves the old text; a failed build leaves its
    // title and separator; a failed result listing leaves the memo empty.
    const std::map<Method, QStringList> memos = {
        {Method::FNBeginRegistrationReport, old},
        {Method::FNBuildRegistrationReport, {" Сформировать отчет о регистрации ККТ", kSep}},
        {Method::FNBuildReregistrationReport, {" Сформировать отчет о перерегистрации", kSep}},
        {Method::FNGetFiscalizationResult, {}},
        {Method::FNGetFiscalizationResultByNumber, {}},
    };
    checkFailures(page(),
                  {{&Page::btnFNBeginRegistrationReport, Method::FNBeginRegistrationReport},
                   {&Page::btnFNBuildRegistrationReport, Method::FNBuildRegistrationReport},
                   {&Page::btnFNBuildReregistrationReport, Method::FNBuildReregistrationReport},
                   {&Page::btnFNGetFiscalizationResult, Method::FNGetFiscalizationResult},
                   {&Page::btnFNGetFiscalizationResultByNumber, Method::FNGetFiscalizationResultByNumber}},
                  {.before = [](Page* p, const auto&) { p->Memo->setPlainText("прежний текст"); },
                   .after = [&](Page*, const auto& line) { EXPECT_EQ(memo(), memos.at(line.method)); }});
    // A failing time-zone write ends the registration inside the bracket: the result panel
    // shows its code, where it kept the earlier success before.
    page()->btnFNGetFiscalizationResult->click();
    ASSERT_EQ(panel(), panelText(0));
    setInn(0, "123456789012");
    page()->cbTimeZone->setCurrentIndex(0);
    page()->Memo->setPlainText("прежний текст");
    EmulatorControl::clearJournal();
    // The zone write, the first call of the registration, fails. The build is never sent, and the
    // memo keeps its text.
    EmulatorControl::forceResult(Method::WriteTable, 115);
    page()->btnFNBuildRegistrationReport->click();
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_EQ(memo(), QStringList({"прежний текст"}));
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({"WriteTable"}));
    EXPECT_EQ(dialogs_.messageCount(), 0)
        << dialogs_.texts(testsupport::ScriptedDialogs::Kind::Error).join('|').toStdString();
    EXPECT_TRUE(allEnabled(page()));
}

TEST_F(FiscalizationPageTest, ReasonCodeOutside32BitsIsRefused)
{
    const QString message = "Некорректное значение в поле\r\n\"Коды причин изм. сведений о ККТ (ФФД 1.2)\"";
    newStorage();
    notModelType2();
    EmulatorControl::presetTableValue(17, 1, 17, int32_t(4)); // FFD 1.2: field 22 is written
    setInn(0, "123456789012");
    fillReportData();
    page()->btnFNBeginRegistrationReport->click();
    ASSERT_EQ(panel(), panelText(0));
    // The dialog is parented to the main window, and the page reaches it through the global
    // pointer checked next.
    auto* dlg = new TfmReasonCodes(window_.get());
    ASSERT_EQ(fmReasonCodes, dlg);
    // A known code in the dialog, so any mask that gets through would show as a change.
    dlg->SetCode(5);
    int opened = 0;
    // Cut to 32 bits, 4294967296 (2^32) would become 0 and 8589934593 (2^33 + 1) would become 1.
    // -1 has no unsigned value at all.
    for (const char* text : {"4294967296", "-1", "8589934593"}) {
        SCOPED_TRACE(text);
        page()->edtReasonCodeEx->setText(text);
        // The dialog is refused before it opens.
        dialogs_.clear();
        EmulatorControl::clearJournal();
        // If the dialog did open modally, this timer closes it and counts it. Otherwise the timer
        // only fires in the processEvents below.
        QTimer::singleShot(0, dlg, [dlg, &opened] {
            if (dlg->isVisible()) {
                ++opened;
                dlg->reject();
            }
        });
        run(&Page::btn1);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs_.texts(testsupport::ScriptedDialogs::Kind::Error), QStringList({message}));
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(dlg->GetCode(), 5u); // no truncated mask reached the dialog
        EXPECT_EQ(page()->edtReasonCodeEx->text(), text);
        // The report writes no truncated mask and is not built.
        dialogs_.clear();
        run(&Page::btnFNBuildRegistrationReport);
        EXPECT_EQ(dialogs_.texts(testsupport::ScriptedDialogs::Kind::Error), QStringList({message}));
        EXPECT_FALSE(cell(18, 1, 22).has_value());
        EXPECT_TRUE(calls(Method::FNBuildRegistrationReport).empty());
        EXPECT_TRUE(allEnabled(page()));
    }
    // The largest mask passes whole.
    page()->edtReasonCodeEx->setText("4294967295");
    run(&Page::btnFNBuildRegistrationReport);
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(cell(18, 1, 22), DriverVariant(int32_t(-1)));
}

TEST_F(FiscalizationPageTest, NonNumericInputsRaiseTheConversionError)
{
    struct Case {
        QLineEdit* Page::*edit;
        Button button;
        const char* field; // the label the refusal names
    };
    const Case cases[] = {
        {&Page::edtRegistrationNumber, &Page::btnFNGetFiscalizationResultByNumber, "Номер фискализации"},
        {&Page::edtRegistrationNumber, &Page::btnFNGetDocumentAsString, "Номер фискализации"},
        {&Page::edtTagNumber, &Page::btnFNRequestRegistrationTLV, "Номер тега"},
        {&Page::edtReasonCodeEx, &Page::btn1, "Коды причин изм. сведений о ККТ (ФФД 1.2)"},
    };
    for (const Case& c : cases) {
        dialogs_.clear();
        EmulatorControl::clearJournal();
        (page()->*c.edit)->setText("x1");
        run(c.button);
        EXPECT_EQ(dialogs_.texts(testsupport::ScriptedDialogs::Kind::Error),
                  QStringList({QStringLiteral("Некорректное значение в поле \"%1\"").arg(QString::fromUtf8(c.field))}));
        EXPECT_TRUE(EmulatorControl::calledMethods().isEmpty());
        (page()->*c.edit)->setText("1");
    }
}

// ---- The reason-code dialog.

TEST_F(FiscalizationPageTest, ReasonCodeDialogMapsBitsToBoxes)
{
    TfmReasonCodes dlg;
    EXPECT_EQ(dlg.objectName(), "fmReasonCodes");
    EXPECT_EQ(dlg.windowTitle(), "Коды причин изменения сведений о ККТ");
    const auto boxes = dlg.scrlbx->findChildren<QCheckBox*>();
    // 23 boxes: bits 0 to 21 and bit 31. Bits 22 to 30 have none, so FindCheckBox returns null for
    // them.
    ASSERT_EQ(boxes.size(), 23);
    EXPECT_EQ(dlg.FindCheckBox(0)->text(), "1. Замена фискального накопителя");
    EXPECT_EQ(dlg.FindCheckBox(21)->text(), "22. Изменение версии ФФД");
    EXPECT_EQ(dlg.FindCheckBox(31)->text(), "32. Иные причины");
    // The box of bit 31 is the 23rd, named chk22.
    EXPECT_EQ(dlg.FindCheckBox(31)->objectName(), "chk22");
    EXPECT_EQ(dlg.FindCheckBox(25), nullptr);
    EXPECT_TRUE(dlg.btnOk->isDefault());

    dlg.SetCode(2147483649u);
    EXPECT_TRUE(dlg.FindCheckBox(0)->isChecked());
    EXPECT_TRUE(dlg.FindCheckBox(31)->isChecked());
    EXPECT_FALSE(dlg.FindCheckBox(1)->isChecked());
    EXPECT_EQ(dlg.GetCode(), 2147483649u);
    // Setting a mask with bits 22 to 30 keeps only the bits that have boxes, here 4.
    dlg.SetCode(0x7FC00000u | 4u); // bits 22-30 have no box
    EXPECT_EQ(dlg.GetCode(), 4u);
}

TEST_F(FiscalizationPageTest, ReasonCodeButtonEditsTheMaskThroughTheDialog)
{
    Page* p = page();
    auto* dlg = new TfmReasonCodes(window_.get());
    struct Case {
        QString before;
        bool ok;
        QString after;
    };
    const Case cases[] = {
        {"2147483649", true, "2147483651"}, // bit 1 added, shown unsigned
        {"5", false, "5"},                  // closed: the edit stays
    };
    for (const Case& c : cases) {
        p->edtReasonCodeEx->setText(c.before);
        bool bit0 = false;
        testsupport::whenModalShows<TfmReasonCodes>(dlg, [dlg, &c, &bit0](TfmReasonCodes*) {
            // Records whether the dialog opened with the edit's mask, where bit 0 is set in both
            // cases.
            bit0 = dlg->FindCheckBox(0)->isChecked();
            dlg->FindCheckBox(1)->setChecked(true);
            // Box 1 is ticked in both cases; only OK brings the change back, while a rejected
            // dialog leaves the edit as it was.
            if (c.ok)
                dlg->btnOk->click();
            else
                dlg->reject();
        });
        p->btn1->click();
        EXPECT_TRUE(bit0);
        EXPECT_EQ(p->edtReasonCodeEx->text(), c.after);
    }
    // Editing the mask through the dialog calls no driver method.
    EXPECT_TRUE(EmulatorControl::calledMethods().isEmpty());
}

// Opened from the page at its first size on the smallest screen, the dialog shows every reason
// whole, the long ones wrapped; a click on a reason's last line ticks it, and OK brings its bit
// back to the page.
TEST_F(FiscalizationPageTest, ReasonCodeDialogShowsEveryReasonWholeAndItsTextTicksIt)
{
    Page* p = page();
    auto* dlg = new TfmReasonCodes(window_.get());
    p->edtReasonCodeEx->setText("0");
    int bit = -1;
    bool ticked = false;
    testsupport::whenModalShows<TfmReasonCodes>(dlg, [dlg, &bit, &ticked](TfmReasonCodes*) {
        // The guard clicks OK on every path, including the early return, so the modal dialog
        // always closes and the click below returns.
        const auto close = qScopeGuard([dlg] { dlg->btnOk->click(); });
        QCheckBox* longest = testsupport::expectEveryReasonReadsWhole(dlg, dlg->scrlbx);
        if (!longest)
            return;
        EXPECT_GE(longest->height(), 3 * longest->fontMetrics().height()) << "the longest reason wraps";
        // Each reason box carries its bit in the tag property, which gives the value expected in
        // the edit.
        bit = longest->property(settings::kTagProperty).toInt();
        testsupport::clickCaptionLastLine(dlg->scrlbx, longest);
        ticked = longest->isChecked();
    });
    p->btn1->click();
    EXPECT_TRUE(ticked);
    ASSERT_GE(bit, 0);
    // Starting from 0, only the clicked reason's bit is set, so the edit shows 1 << bit.
    EXPECT_EQ(p->edtReasonCodeEx->text(), QString::number(1u << bit));
}

TEST_F(FiscalizationPageTest, ReasonCodeDialogKeepsItsMarksBetweenRuns)
{
    {
        TfmReasonCodes dlg;
        // By the time this dialog is destroyed, its box states are in the parameter settings. Bit
        // 3 is saved under the key for chk3.
        dlg.SetCode(0x8u);
    }
    const std::unique_ptr<QSettings> reg = settings::openParams(settings::OpenMode::Load);
    ASSERT_TRUE(reg);
    EXPECT_TRUE(reg->allKeys().contains("fmReasonCodes.scrlbx.chk3")) << reg->allKeys().join(' ').toStdString();
    TfmReasonCodes again;
    // A new dialog loads the saved marks and reports the same mask, 8.
    EXPECT_EQ(again.GetCode(), 0x8u);
}

} // namespace

namespace {

TEST_F(FiscalizationPageTest, WheelOverTheDialogScrollsTheBoxList)
{
    // Narrower than the reasons' longest words, so that the list scrolls sideways too.
    TfmReasonCodes dlg;
    // Narrower than the longest words, so both scroll bars get a range above 60.
    dlg.resize(100, 200);
    dlg.show();
    QApplication::processEvents();
    QScrollBar* vertical = dlg.scrlbx->verticalScrollBar();
    QScrollBar* horizontal = dlg.scrlbx->horizontalScrollBar();
    ASSERT_GT(vertical->maximum(), 60);
    ASSERT_GT(horizontal->maximum(), 60);
    // Over the dialog's frame and over the list alike (a wheel over a box of the list reaches the
    // list's viewport, which would scroll by steps of its own).
    QWidget* targets[] = {&dlg, dlg.scrlbx->viewport()};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target == &dlg ? "dialog" : "list");
        // Both bars go back to 0 for each target, so the values below come from that target's
        // wheel events alone.
        vertical->setValue(0);
        horizontal->setValue(0);
        const QPointF at(5, 5);
        // A wheel turn down with delta 60 scrolls the list down by 60 pixels and leaves it where
        // it is sideways.
        QWheelEvent down(at, target->mapToGlobal(at), QPoint(), QPoint(0, -60), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &down);
        EXPECT_EQ(vertical->value(), 60);
        EXPECT_EQ(horizontal->value(), 0);
        // With Shift held, a delta of 40 scrolls sideways by 40 and leaves the vertical position
        // at 60.
        QWheelEvent right(at, target->mapToGlobal(at), QPoint(), QPoint(0, -40), Qt::NoButton, Qt::ShiftModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &right);
        EXPECT_EQ(horizontal->value(), 40);
        EXPECT_EQ(vertical->value(), 60);
    }
}

} // namespace
