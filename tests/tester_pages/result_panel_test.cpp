// The result panel after operations of the whole program, as the technician reaches them by
// their group and tab: an operation shows its own frames or none, never those of the exchange
// before it; its time is the register's, without the time a question or a file dialog stood open.
#include "tests/support/held_printer.h"
#include "tests/support/page_test_fixture.h"

#include "tester/long_run.h"
#include "tester/pages/service/fmu_cash_core.h"
#include "tester/pages/service/fmu_db.h"
#include "tester/pages/service/fmu_firmware_update.h"
#include "tester/pages/service/fmu_logic_device.h"
#include "tester/pages/service/fmu_print_server.h"
#include "tester/pages/status-print/fmu_device_status.h"
#include "tester/pages/status-print/fmu_print_image.h"

#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>

#include <chrono>
#include <functional>

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using Kind = testsupport::ScriptedDialogs::Kind;

class ResultPanelTest : public PageTest {
protected:
    // The page of the class in the whole program's window, its group chosen and its tab shown.
    template <class Page>
    Page* show()
    {
        const TPagePlace at = FindPage(pageClass<Page>().name);
        EXPECT_TRUE(at.found());
        window_->ListBox->setCurrentRow(at.group);
        window_->GroupPage(at.group)->SetTab(at.tab);
        auto* page = qobject_cast<Page*>(window_->GroupPage(at.group)->SubPage(at.tab));
        EXPECT_NE(page, nullptr);
        return page;
    }
    // "Краткий запрос" on "Запросы": an exchange whose frames stand on the panel.
    void exchange()
    {
        show<TfmDeviceStatus>()->btnShortEcrStatus->click();
        ASSERT_EQ(panel(), panelText(0));
        ASSERT_FALSE(window_->edtInput->text().isEmpty());
        ASSERT_FALSE(window_->edtOutput->text().isEmpty());
        ASSERT_NE(window_->edtOperator->text(), QStringLiteral("0"));
    }
};

// Operations whose driver call exchanges nothing with the register (the component's own
// methods), and a print the register refuses at once while the control tape still prints.
TEST_F(ResultPanelTest, AnOperationShowsItsOwnFramesOrNone)
{
    struct Case {
        const char* name;
        std::function<QPushButton*()> reach; // the page shown, its inputs typed: the button to press
        std::function<void()> before = {};   // what the register does before the press
        int32_t code = 0;
    };
    const Case cases[] = {
        {"Добавить ЛУ",
         [this] {
             auto* p = show<TfmLogicDevice>();
             p->edtLDName->setText(QStringLiteral("Касса 2"));
             return p->btnAddLD;
         }},
        {"Подключиться к серверу without a computer's name",
         [this] {
             auto* p = show<TfmPrintServer>();
             p->edtComputerName->clear();
             return p->btnServerConnect;
         }},
        {"Получить описание ошибки on CashCore", [this] { return show<TfmCashCore>()->btnOpenDrawer; }},
        {"Найти и распечатать документ while the control tape prints",
         [this] {
             auto* p = show<TfmDB>();
             p->edtDocumentNumber->setText(QStringLiteral("1"));
             return p->btnDBFindDocumentDBPrintDocument;
         },
         [] { testsupport::startHeldControlTape(Driver()); }, 80},
    };
    openAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exchange();
        QPushButton* button = c.reach();
        if (c.before)
            c.before();
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE(press);
            button->click();
            EXPECT_EQ(panel().toStdString(), panelText(c.code).toStdString());
            EXPECT_EQ(window_->edtInput->text().toStdString(), "");
            EXPECT_EQ(window_->edtOutput->text().toStdString(), "");
            EXPECT_EQ(window_->edtOperator->text().toStdString(), "");
            EXPECT_TRUE(window_->edtTime->text().endsWith(QStringLiteral(" мс")))
                << window_->edtTime->text().toStdString();
        }
        EmulatorControl::holdPrinting(false);
    }
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// The firmware question answered after 7.4 s, the picture chosen in its file dialog after 6 s:
// the operation's time is the 40 ms the register took.
TEST_F(ResultPanelTest, TheTimeADialogStandsOpenIsNoTimeOfTheOperation)
{
    using namespace std::chrono_literals;
    std::chrono::steady_clock::time_point now{};
    LongRun::setClock([&now] { return now; });
    const auto clockBack = qScopeGuard([] { LongRun::setClock({}); });
    // The register's time: 40 ms for the status the update asks first and for the model parameter
    // the picture's lines are read from.
    for (Method m : {Method::GetECRStatus, Method::ReadModelParamValue})
        EmulatorControl::script(m, [&now](emu::CallContext& ctx) {
            now += 40ms;
            return ctx.runDefault();
        });
    const QString picture = dir_.filePath(QStringLiteral("logo.bmp"));
    QImage image(16, 8, QImage::Format_Mono);
    image.fill(0);
    ASSERT_TRUE(image.save(picture, "BMP"));

    struct Case {
        const char* name;
        std::chrono::milliseconds user; // while the dialog stands open
        std::function<QPushButton*()> reach;
        Kind dialog;
    };
    const Case cases[] = {
        {"the firmware update's question, cancelled", 7400ms,
         [this] {
             dialogs_.answerQuestions({false});
             return show<TfmFirmwareUpdate>()->btnUpdateFirmware;
         },
         Kind::WarningOkCancelDefaultCancel},
        {"the picture's file dialog", 6000ms,
         [this, picture] {
             dialogs_.answerFiles({picture});
             return show<TfmPrintImage>()->btnOpenPicture;
         },
         Kind::Open},
    };
    openAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_.clear();
        dialogs_.whileOpen = [&now, user = c.user] { now += user; };
        c.reach()->click();
        ASSERT_EQ(dialogs_.count(c.dialog), 1);
        EXPECT_EQ(window_->edtTime->text().toStdString(), "40 мс");
    }
    dialogs_.whileOpen = {};
}

} // namespace
