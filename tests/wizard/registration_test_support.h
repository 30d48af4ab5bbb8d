#pragma once
// Pieces of the registration-side page tests: a page's Next or show run for its outcome, a
// register whose taxpayer and registration numbers pass the wizard's checks, and the steps of the
// roads that run a registration to its end.

#include "wizard_window_fixture.h"

#include "common/code_pages.h"
#include "common/errors.h"
#include "common/startup_notices.h"
#include "wizard/fmu_check_status.h"
#include "wizard/fmu_ffd.h"
#include "wizard/fmu_fiscalization_before.h"
#include "wizard/fmu_fiscalization_info.h"
#include "wizard/fmu_inn.h"
#include "wizard/fmu_ofd_params.h"
#include "wizard/fmu_select_work_type.h"
#include "wizard/fmu_user_params.h"
#include "wizard/fmu_work_mode.h"
#include "wizard/reg_checks.h"
#include "wizard/wizard_page_helpers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include <functional>
#include <optional>

namespace wizardtest {

inline const QString kSilent = QStringLiteral("<silent>");

// The message of what fn raised: empty when it passed, kSilent for a silent abort.
template <class Fn>
QString outcome(Fn fn)
{
    try {
        fn();
        return {};
    } catch (const SilentAbort&) {
        return kSilent;
    } catch (const UserError& e) {
        return e.message();
    }
}

inline QString nextOutcome(wizard::TParamPage* page)
{
    return outcome([page] { page->Next(); });
}

// Taxpayer numbers with right check digits.
inline const QString kUserInn = QStringLiteral("7707083893");
inline const QString kPersonInn = QStringLiteral("500100732259");

// The default register with a valid taxpayer number and a registration number that matches it
// and the register's serial number.
inline emu::EmulatorProfile validRegister()
{
    emu::EmulatorProfile p = emu::EmulatorProfile::defaults();
    p.inn = kUserInn;
    p.rnm = wizard::RNMUtil::GenerateRNM(QStringLiteral("1"), p.inn, p.serialNumber);
    return p;
}

// Lines as the chain's own files may hold them: Windows-1251, CR LF after each line.
inline QByteArray windows1251Lines(const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines)
        data += cp1251::fromUnicode(line) + "\r\n";
    return data;
}

// Lines as the wizard writes its files for the chain: UTF-8, CR LF after each line.
inline QByteArray x5ReportBytes(const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines)
        data += line.toUtf8() + "\r\n";
    return data;
}

// A sample profile beside the emulator's documentation (docs/profiles/) as the programs' start
// reads it (QV_EMULATOR_PROFILE); no start-up notice.
inline emu::EmulatorProfile sampleProfile(const char* file)
{
    const QString path =
        QDir::cleanPath(QStringLiteral(QV_TEST_DATA_DIR "/../../docs/profiles/") + QLatin1String(file));
    const QByteArray saved = qgetenv("QV_EMULATOR_PROFILE");
    qputenv("QV_EMULATOR_PROFILE", QFile::encodeName(path));
    TakeStartupNotices();
    const emu::EmulatorProfile p = emu::EmulatorProfile::fromEnvironment();
    const QStringList notices = TakeStartupNotices();
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
    if (saved.isEmpty())
        qunsetenv("QV_EMULATOR_PROFILE");
    else
        qputenv("QV_EMULATOR_PROFILE", saved);
    return p;
}

// What a status check shows when nothing waits for the operator.
inline const QString kCheckPassed =
    QStringLiteral("Смена закрыта. Все сообщения отправлены в ОФД.\r\nНажмите \"Далее\" для продолжения");

// The window at the work types, walked page by page through a registration road.
class RoadWalkTest : public WizardWindowTest {
protected:
    using Kind = testsupport::ScriptedDialogs::Kind;

    void expectShown(const char* cls) { ASSERT_EQ(shownClass(), QByteArray(cls)) << errors(); }
    std::string errors() const { return dialogs.texts(Kind::Error).join(u'|').toStdString(); }

    // Work type → its status check, which must pass, → the page after it.
    void chooseWork(int row, const char* checkPage)
    {
        chooseRow(page<wizard::TfmSelectWorkType>()->listBox, row);
        next();
        if (!checkPage)
            return;
        expectShown(checkPage);
        auto* check = qobject_cast<wizard::TfmCheckStatus*>(window->ShownPage());
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->lblOFDStatus->text(), kCheckPassed);
        ASSERT_TRUE(nextEnabled());
        next();
    }

    // Client type → FFD version (the row chosen, or as the page shows it) → operator → user →
    // taxpayer number → work mode → the page before registration.
    void enterRegistrationData(std::optional<int> ffdRow, const std::function<void(wizard::TfmINN*)>& inn,
                               const std::function<void(wizard::TfmWorkMode*)>& modes,
                               const std::function<void(wizard::TfmUserParams*)>& user = {})
    {
        using namespace wizard;
        enterDataUpToWorkMode(ffdRow, inn, user);
        if (::testing::Test::HasFatalFailure())
            return;
        modes(page<TfmWorkMode>());
        next();
        expectShown(pc::TfmFiscalizationBefore);
        EXPECT_FALSE(MemoLines(page<TfmFiscalizationBefore>()->Memo).isEmpty());
    }

    // Client type → FFD version → operator → user → taxpayer number → the work-mode page.
    void enterDataUpToWorkMode(std::optional<int> ffdRow, const std::function<void(wizard::TfmINN*)>& inn,
                               const std::function<void(wizard::TfmUserParams*)>& user = {})
    {
        using namespace wizard;
        expectShown(pc::TfmSelectClientType);
        next();
        expectShown(pc::TfmFFD);
        if (ffdRow)
            page<TfmFFD>()->cbbFFD->setCurrentIndex(*ffdRow);
        next();
        expectShown(pc::TfmOFDParams);
        typeInto(page<TfmOFDParams>()->edtSenderEmail, QStringLiteral("shop@example.ru"));
        next();
        expectShown(pc::TfmUserParams);
        if (user)
            user(page<TfmUserParams>());
        next();
        expectShown(pc::TfmINN);
        inn(page<TfmINN>());
        next();
        expectShown(pc::TfmWorkMode);
    }

    // The page before registration registers; the information page with this heading.
    wizard::TfmFiscalizationInfo* registerTo(const QString& heading)
    {
        using namespace wizard;
        next();
        EXPECT_EQ(shownClass(), QByteArray(pc::TfmFiscalizationInfo)) << errors();
        auto* info = page<TfmFiscalizationInfo>();
        EXPECT_EQ(info->lbl1->text(), heading);
        return info;
    }

    // The information page → the final page → the start, with nothing refused on the way.
    void leave()
    {
        next();
        expectShown(wizard::pc::TfmFinalMessage);
        next(); // the final page leads back to the start
        expectShown(wizard::pc::TfmConnectDevice);
        expectNothingRefused();
    }

    void expectNothingRefused()
    {
        EXPECT_TRUE(unsupportedCalls().isEmpty()) << unsupportedCalls().join(u',').toStdString();
        EXPECT_EQ(dialogs.count(Kind::Error), 0) << errors();
    }

    // Nothing refused and no warning to confirm on the way.
    void expectCleanRoad()
    {
        expectNothingRefused();
        EXPECT_EQ(dialogs.count(Kind::WarningOkCancelDefaultCancel), 0) << "no warning to confirm";
    }
};

} // namespace wizardtest
