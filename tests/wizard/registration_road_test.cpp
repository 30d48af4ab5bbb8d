// Every road of the registration side walked end to end on the emulated register: registration,
// re-registration with and without a new fiscal storage, the settlement report, the archive
// closing, and the X5 registration and re-registration; and the X5 mode's marker file.
#include "registration_test_support.h"

#include "common/code_pages.h"
#include "wizard/fmu_before_close_fn.h"
#include "wizard/fmu_check_status.h"
#include "wizard/fmu_close_fn.h"
#include "wizard/fmu_ffd.h"
#include "wizard/fmu_fiscalization_before.h"
#include "wizard/fmu_fiscalization_info.h"
#include "wizard/fmu_inn.h"
#include "wizard/fmu_kkt_params_x5.h"
#include "wizard/fmu_ofd_params.h"
#include "wizard/fmu_reg_params_x5.h"
#include "wizard/fmu_select_client_type.h"
#include "wizard/fmu_select_work_type.h"
#include "wizard/fmu_serial.h"
#include "wizard/fmu_user_params.h"
#include "wizard/fmu_work_mode.h"
#include "wizard/wizard_page_helpers.h"
#include "wizard/x5_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <sys/stat.h>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;

namespace {

class RoadTest : public RoadWalkTest {
protected:
    void SetUp() override
    {
        RoadWalkTest::SetUp();
        start(false);
    }

    void start(bool x5)
    {
        open(x5, validRegister());
        reachWorkType();
        EmulatorControl::clearJournal();
    }

    // The information page after a registration, its report printed on the receipt.
    QStringList finish(const QString& heading)
    {
        auto* info = registerTo(heading);
        const QStringList report = MemoLines(info->Memo);
        info->btnPrintReceipt->click();
        EXPECT_EQ(EmulatorControl::paperLines().mid(EmulatorControl::paperLines().size() - report.size()), report);
        return report;
    }

    static bool has(const QStringList& lines, const QString& start)
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(start); });
    }

    // The register's registration as the storage reports it now.
    static void lastRegistration(QString& inn, QString& rnm, int& reason)
    {
        auto& d = WizardDriver();
        ASSERT_EQ(d.FNGetFiscalizationResult(), 0);
        inn = d.INN();
        rnm = d.KKTRegistrationNumber();
        reason = d.RegistrationReasonCode();
        DisconnectDriver();
    }

    // The chain's parameter file, in Windows-1251 (in UTF-8 without a byte-order mark when utf8 is
    // set); edit may change its lines first.
    QString paramFile(const std::function<void(QStringList&)>& edit = {}, bool utf8 = false) const
    {
        const QString path = dataDir.filePath(QStringLiteral("params.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QStringList lines = {
            QStringLiteral("наименование пользователя: ООО \"Пятёрочка\""),
            QStringLiteral("Адрес: г. Москва, ул. Ёлочная, 1"),
            QStringLiteral("ИНН пользователя: ") + kUserInn,
            QStringLiteral("рег. номер ККТ: ") +
                RNMUtil::GenerateRNM(QStringLiteral("5"), kUserInn, validRegister().serialNumber),
            QStringLiteral("системы налогообложения: 1"),
            QStringLiteral("Признак банковского агента: 0"),
            QStringLiteral("Признак банковского субагента: 0"),
            QStringLiteral("признак платежного агента: 1"),
            QStringLiteral("Признак платежного субагента: 0"),
            QStringLiteral("автономный режим: 0"),
            QStringLiteral("признак АС БСО: 0"),
            QStringLiteral("признак шифрования: 1"),
            QStringLiteral("автоматический режим: 0"),
            QStringLiteral("признак услуги: 0"),
            QStringLiteral("признак расчетов в интернете: 0"),
            QStringLiteral("признак лотереи: 1"),
            QStringLiteral("признак развозной торговли: 0"),
            QStringLiteral("признак продажи подакцизных товаров: 1"),
            QStringLiteral("признак проведения игр: 0"),
            QStringLiteral("признак платежный терминал: 0"),
            QStringLiteral("признак установки принтера в автомате: 0"),
            QStringLiteral("место расчетов: Магазин 1"),
            QStringLiteral("наименование ОФД: ООО \"ОФД\""),
            QStringLiteral("ИНН ОФД: 7709364346"),
            // The server at which the register reaches its operator, so that its documents go out.
            QStringLiteral("Сервер ОФД: ") + EmulatorControl::profile().operatorServer,
            QStringLiteral("Порт: 7777"),
        };
        if (edit)
            edit(lines);
        f.write(utf8 ? (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()
                     : windows1251Lines(lines));
        return path;
    }

    // The three X5 pages: register parameters saved, parameter file opened, cashier entered.
    void walkX5Pages(bool reasonShown)
    {
        expectShown(pc::TfmKKTParamsX5);
        auto* kkt = page<TfmKKTParamsX5>();
        typeInto(kkt->edtFactoryCode, QStringLiteral("F-01"));
        typeInto(kkt->edtAutomatNumber, QStringLiteral("A-17"));
        kkt->cbbModelFN->setCurrentIndex(1);
        dialogs.answerFiles({QString()});
        next();
        expectShown(pc::TfmKKTParamsX5); // a cancelled save stays
        const QString kktPath = dataDir.filePath(QStringLiteral("kkt.txt"));
        dialogs.answerFiles({kktPath});
        next();
        const dialogs::FileRequest saved = dialogs.shown().last().request;
        EXPECT_TRUE(saved.directory.endsWith(QStringLiteral("_04_F-01_") + validRegister().serialNumber +
                                             QStringLiteral(".txt")))
            << saved.directory.toStdString();
        QFile kktFile(kktPath);
        ASSERT_TRUE(kktFile.open(QIODevice::ReadOnly));
        const QString kktText = QString::fromUtf8(kktFile.readAll());
        EXPECT_TRUE(kktText.contains(QStringLiteral("Модель ККТ: ") + EmulatorControl::profile().modelName));
        EXPECT_TRUE(kktText.contains(QStringLiteral("Версия модели: 19\r\n")));
        EXPECT_TRUE(kktText.contains(QStringLiteral("ФН-1.05\r\n")));

        expectShown(pc::TfmOpenRegParamsX5);
        dialogs.answerFiles({QString()});
        next();
        expectShown(pc::TfmOpenRegParamsX5); // a cancelled open stays
        const QString fifo = dataDir.filePath(QStringLiteral("fifo.txt"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        dialogs.answerFiles({fifo});
        next();
        expectShown(pc::TfmOpenRegParamsX5); // a FIFO is refused, not waited on
        EXPECT_EQ(
            dialogs.texts(Kind::Error).last(),
            QStringLiteral("Не удалось открыть файл \"%1\": Это не обычный файл").arg(QDir::toNativeSeparators(fifo)));
        dialogs.answerFiles({paramFile()});
        next();
        expectShown(pc::TfmRegParamsX5);
        auto* reg = page<TfmRegParamsX5>();
        EXPECT_EQ(reg->cbbReasonCode->isVisibleTo(reg), reasonShown);
        next();
        EXPECT_EQ(dialogs.texts(Kind::Error).last(), QStringLiteral("Введите ФИО кассира!"));
        typeInto(reg->edtCashierName, QStringLiteral("Иванов И.И."));
        typeInto(reg->edtCashierPosition, QStringLiteral("Кассир"));
        reg->cbbFFD->setCurrentIndex(2);
        reg->cbbReasonCode->setCurrentIndex(1);
        // The tax authority's address is offered; the chain's sender address is the user's to enter.
        EXPECT_EQ(reg->edtFNSSite->text(), QStringLiteral("www.nalog.gov.ru"));
        EXPECT_TRUE(reg->edtSenderEmail->text().isEmpty());
        next();
        EXPECT_EQ(dialogs.texts(Kind::Error).last(), QStringLiteral("Введите значение \"Адрес отправителя\"!"));
        typeInto(reg->edtSenderEmail, QStringLiteral("cheki@"));
        next();
        EXPECT_EQ(dialogs.texts(Kind::Error).last(), QStringLiteral("Введен некорректный E-mail отправителя"));
        expectShown(pc::TfmRegParamsX5);
        typeInto(reg->edtSenderEmail, QStringLiteral("cheki@x5.example"));
        dialogs.clear();
        next();
        expectShown(pc::TfmFiscalizationBefore);
        EXPECT_EQ(Controller().RegParams.Cashier, QStringLiteral("Кассир Иванов И.И."));
    }

    // An X5 re-registration from the work type to the parameter-file page, the register's
    // parameters saved on the way.
    void reachX5ParamFilePage()
    {
        chooseWork(1, nullptr); // an X5 re-registration goes straight to the X5 pages
        EmulatorControl::clearJournal();
        dialogs.clear();
        expectShown(pc::TfmKKTParamsX5);
        typeInto(page<TfmKKTParamsX5>()->edtFactoryCode, QStringLiteral("F-01"));
        dialogs.answerFiles({dataDir.filePath(QStringLiteral("kkt.txt"))});
        next();
        expectShown(pc::TfmOpenRegParamsX5);
    }

    // The X5 registration report saved from the information page.
    QString saveX5Report()
    {
        auto* info = page<TfmFiscalizationInfo>();
        EXPECT_TRUE(info->btnSaveX5->isVisibleTo(info));
        const QString path = dataDir.filePath(QStringLiteral("reg.txt"));
        dialogs.answerFiles({path});
        info->btnSaveX5->click();
        const TRegParams& r = Controller().RegParams;
        EXPECT_EQ(dialogs.shown().last().request.directory,
                  X5ReportFileName(r.DocType, r.KKTSerial, r.DateTime, QStringLiteral("F-01")));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        EXPECT_EQ(data, x5ReportBytes(X5RegReportLines(r)));
        const QString text = QString::fromUtf8(data);
        // The addresses the user confirmed, which the register also holds.
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nадрес сайта ФНС: www.nalog.gov.ru\r\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nадрес электронной почты отправителя чека: cheki@x5.example\r\n")));
        EXPECT_EQ(ReadTableStr(18, 1, 13), QStringLiteral("www.nalog.gov.ru"));
        EXPECT_EQ(ReadTableStr(18, 1, 15), QStringLiteral("cheki@x5.example"));
        DisconnectDriver();
        return text;
    }
};

TEST_F(RoadTest, Registration)
{
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.fsLifeState = 1; }); // not yet registered
    const QString rnm = RNMUtil::GenerateRNM(QStringLiteral("2"), kPersonInn, validRegister().serialNumber);
    chooseWork(0, pc::TFmCheckStatusBeforeRegistration);
    expectShown(pc::TfmEnterSerial);
    next();
    chooseRow(page<TfmSelectClientType>()->listBox, 1); // an entrepreneur
    enterRegistrationData(
        0,
        [&](TfmINN* p) {
            EXPECT_TRUE(p->edtINN->isEnabled());
            typeInto(p->edtINN, kPersonInn);
            typeInto(p->edtRNM, rnm);
        },
        [](TfmWorkMode* p) {
            p->chkTax[1]->setChecked(true);
            p->chkWorkMode[2]->click();
            typeInto(p->edtAutomatNumber, QStringLiteral("A-17"));
        });
    const QStringList report = finish(QStringLiteral("Произведена фискализация ККТ со следующими параметрами:"));
    EXPECT_TRUE(has(report, QStringLiteral("ИНН пользователя:")) && report.join(u'\n').contains(kPersonInn));
    EXPECT_FALSE(has(report, QStringLiteral("Причина перерегистр.:")));
    QString inn, readRnm;
    int reason = -1;
    lastRegistration(inn, readRnm, reason);
    EXPECT_EQ(inn, kPersonInn);
    EXPECT_EQ(readRnm, rnm);
    EXPECT_EQ(ReadTableStr(24, 1, 1), QStringLiteral("A-17"));
    EXPECT_EQ(ReadTableStr(18, 1, 13), QStringLiteral("www.nalog.gov.ru")) << "the operator page's default";
    DisconnectDriver();

    // Back and Next do not register a second time, and the page says so before Next.
    back();
    expectShown(pc::TfmFiscalizationBefore);
    EXPECT_TRUE(page<TfmFiscalizationBefore>()->lbl1->text().startsWith(
        QStringLiteral("Регистрация ККТ уже произведена; изменения, внесенные после нее, в ККТ записаны не будут.")));
    next();
    expectShown(pc::TfmFiscalizationInfo);
    EXPECT_EQ(callCount(Method::FNBuildRegistrationReport), 1);
    EXPECT_EQ(callCount(Method::FNBuildReregistrationReport), 0);
    leave();
}

TEST_F(RoadTest, ReRegistrationWithoutNewStorage)
{
    chooseWork(1, pc::TFmCheckStatusBeforeReRegistration);
    enterRegistrationData(
        0,
        [](TfmINN* p) {
            EXPECT_FALSE(p->edtINN->isEnabled());
            EXPECT_EQ(p->edtINN->text(), kUserInn);
        },
        [](TfmWorkMode* p) {
            EXPECT_TRUE(p->cbReasonCode->isVisibleTo(p));
            EXPECT_TRUE(p->chkTax[0]->isChecked()) << "the register's tax systems";
            p->cbReasonCode->setCurrentIndex(1);
        });
    EXPECT_EQ(page<TfmFiscalizationBefore>()->lbl1->text(),
              QStringLiteral("Будет произведена перерегистрация ККТ со следующими параметрами:"));
    const QStringList report = finish(QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    EXPECT_TRUE(has(report, QStringLiteral("Причина перерегистр.:")));
    EXPECT_TRUE(report.join(u'\n').contains(QStringLiteral("Изменение реквизитов")));
    EXPECT_EQ(callCount(Method::FNBuildReregistrationReport), 1);
    QString inn, rnm;
    int reason = -1;
    lastRegistration(inn, rnm, reason);
    EXPECT_EQ(reason, 3);
    EXPECT_EQ(rnm, validRegister().rnm);
    leave();
}

// After a re-registration the user goes back, changes the address and the place of settlements
// and comes forward: the page before registration says the re-registration is done and the
// changes will not be written; Next registers nothing, and the report shows what the register
// holds.
TEST_F(RoadTest, BackAfterReRegistrationThenNextAnnouncesNothingThatDoesNotRun)
{
    chooseWork(1, pc::TFmCheckStatusBeforeReRegistration);
    enterRegistrationData(0, [](TfmINN*) {}, [](TfmWorkMode*) {});
    finish(QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    const QString address = ReadTableStr(18, 1, 9);
    const QString place = ReadTableStr(18, 1, 14);
    DisconnectDriver();

    for (const char* cls : {pc::TfmFiscalizationBefore, pc::TfmWorkMode, pc::TfmINN, pc::TfmUserParams}) {
        back();
        expectShown(cls);
    }
    auto* user = page<TfmUserParams>();
    typeInto(user->edtAddress, QStringLiteral("г. Тверь, ул. Новая, 2"));
    typeInto(user->edtPaymentPlace, QStringLiteral("Новый зал"));
    next();
    expectShown(pc::TfmINN);
    next();
    expectShown(pc::TfmWorkMode);
    next();
    expectShown(pc::TfmFiscalizationBefore);
    auto* before = page<TfmFiscalizationBefore>();
    EXPECT_EQ(before->lbl1->text(),
              QStringLiteral("Перерегистрация ККТ уже произведена; изменения, внесенные после нее, в ККТ записаны не "
                             "будут.\r\nДля новой перерегистрации вернитесь к выбору типа работы. Зарегистрированы "
                             "параметры:"));
    const QString shown = MemoLines(before->Memo).join(u'\n');
    EXPECT_FALSE(shown.contains(QStringLiteral("Новый зал")));
    EXPECT_TRUE(shown.contains(place)) << shown.toStdString();

    EmulatorControl::clearJournal();
    next();
    expectShown(pc::TfmFiscalizationInfo);
    EXPECT_EQ(callCount(Method::WriteTable), 0);
    EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 0);
    const QString report = MemoLines(page<TfmFiscalizationInfo>()->Memo).join(u'\n');
    EXPECT_FALSE(report.contains(QStringLiteral("Новый зал")));
    EXPECT_FALSE(report.contains(QStringLiteral("Тверь")));
    EXPECT_EQ(ReadTableStr(18, 1, 9), address);
    EXPECT_EQ(ReadTableStr(18, 1, 14), place);
    DisconnectDriver();
    leave();
}

TEST_F(RoadTest, ReRegistrationWithNewStorageAndFFD12)
{
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.fsLifeState = 1; }); // the new storage
    chooseWork(2, pc::TFmCheckStatusBeforeReRegistration);
    enterRegistrationData(
        1, [](TfmINN* p) { EXPECT_TRUE(p->edtINN->isEnabled()) << "a replacement may change the numbers"; },
        [](TfmWorkMode* p) {
            EXPECT_FALSE(p->cbReasonCode->isVisibleTo(p));
            EXPECT_TRUE(p->chkWorkModeEx[4]->isEnabled());
            typeInto(p->edtReasonCodes, QStringLiteral("1"));
        });
    const QStringList report = finish(QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    EXPECT_FALSE(has(report, QStringLiteral("Причина перерегистр.:")));
    EXPECT_TRUE(has(report, QStringLiteral("Расширенные коды причин")));
    EXPECT_TRUE(has(report, QStringLiteral("Сервер КМ:")));
    // A replacement sends reason 1; the old table layout builds a registration report for it.
    std::optional<kelvane::DriverVariant> reason;
    for (const auto& e : EmulatorControl::journal())
        if (auto v = e.written(Prop::RegistrationReasonCode))
            reason = v;
    EXPECT_EQ(reason, kelvane::DriverVariant(int32_t(1)));
    EXPECT_EQ(callCount(Method::FNBuildRegistrationReport), 1);
    EXPECT_EQ(writtenBefore(Method::FNBeginRegistrationReport, Prop::ReportTypeInt),
              kelvane::DriverVariant(int32_t(1)));
    leave();
}

// The cells a registration writes that a technician would see changed on the register's slips.
QStringList registrationCells()
{
    const QStringList cells = {ReadTableStr(18, 1, 7), ReadTableStr(18, 1, 9), ReadTableStr(18, 1, 14),
                               QString::number(ReadTableInt(17, 1, 17)), QString::number(ReadTableInt(17, 1, 66))};
    DisconnectDriver();
    return cells;
}

// A work whose report the storage does not take in its phase: the registration page's Next gives
// the storage's refusal and writes nothing, and so does the work-mode page's Next with a time
// zone chosen; the wizard stays on the page and the register keeps its data.
TEST_F(RoadTest, AWorkTheStoragePhaseDoesNotTakeWritesNothing)
{
    struct Case {
        int work;
        int lifeState;
        const char* what;
    };
    const QString refusal = QStringLiteral("Ошибка 2, Данная команда требует другого состояния ФН");
    for (const Case& c : {Case{0, 3, "registration of a registered register"},
                          Case{1, 1, "re-registration of a storage never registered"},
                          Case{2, 3, "replacement with the old storage still in"}}) {
        SCOPED_TRACE(c.what);
        start(false);
        EmulatorControl::withDevice([&c](emu::EmulatedDevice& d) { d.fsLifeState = c.lifeState; });
        const QStringList before = registrationCells();
        chooseWork(c.work, c.work == 0 ? pc::TFmCheckStatusBeforeRegistration : pc::TFmCheckStatusBeforeReRegistration);
        if (c.work == 0) {
            expectShown(pc::TfmEnterSerial);
            next();
        }
        enterRegistrationData(
            0,
            [](TfmINN* p) {
                typeInto(p->edtINN, kUserInn);
                typeInto(p->edtRNM, validRegister().rnm);
            },
            [](TfmWorkMode* p) { p->chkTax[0]->setChecked(true); },
            [](TfmUserParams* p) {
                typeInto(p->edtUser, QStringLiteral("ООО \"Новое имя\""));
                typeInto(p->edtAddress, QStringLiteral("г. Тверь, ул. Новая, 2"));
                typeInto(p->edtPaymentPlace, QStringLiteral("Новый зал"));
            });
        EmulatorControl::clearJournal();
        dialogs.clear();
        next();
        expectShown(pc::TfmFiscalizationBefore);
        EXPECT_EQ(dialogs.texts(Kind::Error), QStringList{refusal});
        EXPECT_EQ(callCount(Method::WriteTable), 0) << calls().join(u',').toStdString();
        EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 0);

        back();
        expectShown(pc::TfmWorkMode);
        page<TfmWorkMode>()->cbTimeZone->setCurrentIndex(4);
        EmulatorControl::clearJournal();
        dialogs.clear();
        next();
        expectShown(pc::TfmWorkMode);
        EXPECT_EQ(dialogs.texts(Kind::Error), QStringList{refusal});
        EXPECT_EQ(callCount(Method::WriteTable), 0) << calls().join(u',').toStdString();
        EXPECT_EQ(registrationCells(), before);
        EmulatorControl::withDevice([&c](emu::EmulatedDevice& d) { EXPECT_EQ(d.fsLifeState, c.lifeState); });
    }
}

// After a registration the user goes back to the work-mode page and chooses a time zone: as the
// page before registration says, nothing is written into the register any more.
TEST_F(RoadTest, ATimeZoneChosenAfterTheRegistrationIsNotWritten)
{
    chooseWork(1, pc::TFmCheckStatusBeforeReRegistration);
    enterRegistrationData(
        0, [](TfmINN*) {}, [](TfmWorkMode*) {});
    finish(QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    const QStringList registered = registrationCells();

    back();
    expectShown(pc::TfmFiscalizationBefore);
    back();
    expectShown(pc::TfmWorkMode);
    page<TfmWorkMode>()->cbTimeZone->setCurrentIndex(4);
    EmulatorControl::clearJournal();
    next();
    expectShown(pc::TfmFiscalizationBefore);
    EXPECT_TRUE(page<TfmFiscalizationBefore>()->lbl1->text().startsWith(QStringLiteral(
        "Перерегистрация ККТ уже произведена; изменения, внесенные после нее, в ККТ записаны не будут.")));
    next();
    expectShown(pc::TfmFiscalizationInfo);
    EXPECT_EQ(callCount(Method::WriteTable), 0) << calls().join(u',').toStdString();
    EXPECT_EQ(registrationCells(), registered);
    leave();
}

// A re-registration shows the register's 16-digit registration number read-only, where it cannot
// be scrolled: the field is wide enough for all of it in its font, so its first digit is shown at
// the field's left edge.
TEST_F(RoadTest, TheReadOnlyRegistrationNumberShowsAllItsDigits)
{
    chooseWork(1, pc::TFmCheckStatusBeforeReRegistration);
    enterRegistrationData(
        0,
        [](TfmINN* p) {
            QLineEdit* rnm = p->edtRNM;
            ASSERT_FALSE(rnm->isEnabled());
            ASSERT_EQ(rnm->text().size(), 16);
            EXPECT_GE(rnm->contentsRect().width(), rnm->fontMetrics().horizontalAdvance(rnm->text()));
            rnm->grab(); // a painted field has scrolled to its caret, at the end of the text
            EXPECT_EQ(rnm->cursorPosition(), 16);
            const QPoint leftEdge(rnm->contentsRect().left() + 3, rnm->height() / 2);
            EXPECT_EQ(rnm->cursorPositionAt(leftEdge), 0) << "the first digit is cut";
        },
        [](TfmWorkMode*) {});
}

TEST_F(RoadTest, SettlementReport)
{
    chooseWork(3, nullptr);
    expectShown(pc::TfmCalculationStateReport);
    next();
    expectShown(pc::TfmSelectWorkType);
    EXPECT_EQ(dialogs.texts(Kind::Information), QStringList{QStringLiteral("Отчет успешно распечатан")});
    EXPECT_EQ(callCount(Method::FNBuildCalculationStateReport), 1);
    EXPECT_TRUE(unsupportedCalls().isEmpty()) << unsupportedCalls().join(u',').toStdString();
}

TEST_F(RoadTest, ArchiveClosing)
{
    chooseWork(4, pc::TFmCheckStatusBeforeCloseFN);
    expectShown(pc::TfmBeforeCloseFN);
    typeInto(page<TfmBeforeCloseFN>()->edtCashier, QStringLiteral("Старший кассир Петров А.А."));
    next();
    expectShown(pc::TfmCloseFN);
    auto* close = page<TfmCloseFN>();
    EXPECT_EQ(close->lblStatus->text(), QStringLiteral("Архив ФН успешно закрыт "));
    EXPECT_FALSE(close->btnSaveX5->isVisibleTo(close));
    EXPECT_EQ(ReadTableStr(2, 30, 2), QStringLiteral("Старший кассир Петров")) << "the register keeps what fits";
    DisconnectDriver();
    next();
    expectShown(pc::TfmSelectWorkType);
    EXPECT_EQ(callCount(Method::FNCloseFiscalMode), 1);
    EXPECT_TRUE(unsupportedCalls().isEmpty()) << unsupportedCalls().join(u',').toStdString();
    EXPECT_EQ(dialogs.messageCount(), 0) << errors();
}

TEST_F(RoadTest, X5Registration)
{
    start(true);
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.fsLifeState = 1; }); // not yet registered
    chooseWork(0, pc::TFmCheckStatusBeforeRegistration);
    expectShown(pc::TfmEnterSerial);
    next();
    walkX5Pages(false);
    const QStringList report = finish(QStringLiteral("Произведена фискализация ККТ со следующими параметрами:"));
    EXPECT_TRUE(report.join(u'\n').contains(QStringLiteral("ООО \"Пятёрочка\"")));
    // The file's excise and lottery signs are the extended modes written, not "all of them".
    bool wroteModes = false;
    for (const TableWrite& w : tableWrites())
        if (w == std::make_tuple(18, 1, 21)) {
            wroteModes = true;
            EXPECT_EQ(w.integer, kelvane::DriverVariant(int32_t(0x05)));
        }
    EXPECT_TRUE(wroteModes);
    const QString x5 = saveX5Report();
    EXPECT_TRUE(x5.contains(QStringLiteral("Тип документа: 1\r\n")));
    EXPECT_FALSE(x5.contains(QStringLiteral("Код причины перерегистрации")));
    EXPECT_TRUE(x5.contains(QStringLiteral("кассир: Кассир Иванов И.И.\r\n")));
    leave();
}

TEST_F(RoadTest, X5ReRegistrationAndArchiveClosing)
{
    start(true);
    chooseWork(1, nullptr); // straight to the X5 pages
    walkX5Pages(true);
    finish(QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    const QString x5 = saveX5Report();
    EXPECT_TRUE(x5.contains(QStringLiteral("Тип документа: 2\r\n")));
    EXPECT_TRUE(x5.contains(QStringLiteral("Код причины перерегистрации: 3\r\n")));
    leave();

    reachWorkType();
    chooseWork(4, pc::TFmCheckStatusBeforeCloseFN);
    typeInto(page<TfmBeforeCloseFN>()->edtCashier, QStringLiteral("Петров"));
    next();
    expectShown(pc::TfmCloseFN);
    auto* close = page<TfmCloseFN>();
    ASSERT_TRUE(close->btnSaveX5->isVisibleTo(close));
    typeInto(close->edtX5FactoryCode, QStringLiteral("F-01"));
    const QString path = dataDir.filePath(QStringLiteral("close.txt"));
    dialogs.answerFiles({path});
    close->btnSaveX5->click();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Отчёт о закрытии архива\r\n") + QString(37, QLatin1Char('='))));
    EXPECT_TRUE(text.contains(QStringLiteral("кассир: Кассир Иванов И.И.\r\n"))) << "the registration's cashier";
    EXPECT_TRUE(text.contains(QStringLiteral("наименование пользователя: ООО \"Пятёрочка\"\r\n")));
    next();
    expectShown(pc::TfmSelectWorkType);
    EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
}

// A parameter file whose re-registration the storage would refuse for want of data: a file
// without a registration number gets to the page before registration, whose Next refuses it in
// the storage's words; a file without a tax system is refused when it is opened. Either way the
// wizard writes nothing, begins no report, and the register keeps its name and address.
TEST_F(RoadTest, AnX5FileTheStorageWouldRefuseWritesNothing)
{
    struct Case {
        const char* name;
        const char* attribute; // the line of the file changed
        QString line;          // its new text; empty: the line left out
        const char* refusedOn;
        QString error;
    };
    const Case cases[] = {
        {"an empty registration number", "рег. номер ККТ", QStringLiteral("рег. номер ККТ:"),
         pc::TfmFiscalizationBefore, QStringLiteral("Ошибка 114, Не задан регистрационный номер ККТ")},
        {"blanks for the number", "рег. номер ККТ", QStringLiteral("рег. номер ККТ:    "),
         pc::TfmFiscalizationBefore, QStringLiteral("Ошибка 114, Не задан регистрационный номер ККТ")},
        {"no tax system", "системы налогообложения", QString(), pc::TfmOpenRegParamsX5,
         QStringLiteral("Не найден атрибут файла: системы налогообложения")},
        {"an empty tax system", "системы налогообложения", QStringLiteral("системы налогообложения: "),
         pc::TfmOpenRegParamsX5, QStringLiteral("Некорректное значение атрибута файла\"системы налогообложения\": ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(true);
        const QStringList before = registrationCells();
        reachX5ParamFilePage();
        const QString attribute = QString::fromUtf8(c.attribute);
        dialogs.answerFiles({paramFile([&](QStringList& lines) {
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines[i].startsWith(attribute + u':')) {
                    if (c.line.isEmpty())
                        lines.removeAt(i);
                    else
                        lines[i] = c.line;
                    return;
                }
            ADD_FAILURE() << "no line " << c.attribute;
        })});
        next();
        if (QByteArray(c.refusedOn) == pc::TfmFiscalizationBefore) {
            expectShown(pc::TfmRegParamsX5);
            auto* reg = page<TfmRegParamsX5>();
            typeInto(reg->edtCashierName, QStringLiteral("Иванов И.И."));
            typeInto(reg->edtCashierPosition, QStringLiteral("Кассир"));
            typeInto(reg->edtSenderEmail, QStringLiteral("cheki@x5.example"));
            next();
            expectShown(pc::TfmFiscalizationBefore);
            EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
            next();
        }
        expectShown(c.refusedOn);
        EXPECT_EQ(dialogs.texts(Kind::Error), QStringList{c.error});
        EXPECT_EQ(callCount(Method::WriteTable), 0) << calls().join(u',').toStdString();
        EXPECT_EQ(callCount(Method::FNBeginRegistrationReport), 0);
        DisconnectDriver();
        EXPECT_EQ(registrationCells(), before);
    }
}

// The chain's parameter file written by an editor of this system (UTF-8, no byte-order mark) is
// opened as it reads: the user's name and address come through whole.
TEST_F(RoadTest, AnX5FileInUtf8WithoutAMarkIsRead)
{
    start(true);
    reachX5ParamFilePage();
    dialogs.answerFiles({paramFile({}, true)});
    next();
    expectShown(pc::TfmRegParamsX5);
    EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
    EXPECT_EQ(Controller().RegParams.User, QStringLiteral("ООО \"Пятёрочка\""));
    EXPECT_EQ(Controller().RegParams.Address, QStringLiteral("г. Москва, ул. Ёлочная, 1"));
    EXPECT_EQ(Controller().RegParams.OFDName, QStringLiteral("ООО \"ОФД\""));
}

TEST_F(WizardWindowTest, TheMarkerBesideTheProgramTurnsX5ModeOn)
{
    window.reset();
    wizard::TfmMain plain(wizard::WizardOptions{0}, nullptr);
    EXPECT_FALSE(Controller().X5Mode);
    EXPECT_FALSE(plain.windowTitle().endsWith(QStringLiteral("[X5]")));

    QFile marker(programDir.filePath(QStringLiteral("X5.ini")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly)); // its contents are not read
    marker.close();
    wizard::TfmMain x5(wizard::WizardOptions{0}, nullptr);
    EXPECT_TRUE(Controller().X5Mode);
    EXPECT_TRUE(x5.windowTitle().endsWith(QStringLiteral(" (64-bit) [X5]")));
}

} // namespace
