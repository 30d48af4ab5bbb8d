// The system services the pages use: the baud-rate table, the service query, computer choice
// and the folder helpers.

#include "platform/com_port.h"
#include "platform/comp_name.h"
#include "platform/dfu_driver_util.h"
#include "platform/service_manager.h"

#include "common/errors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each pair is a code given to IntToBaudRate and the rate the test expects for it. Codes 0 through
// 9 map onto rising rates from 2400 to 921600. Every code outside that range (10, -1 and 1000
// here) falls back to 4800, the same rate as code 1.
TEST(ComPort, BaudRateTable)
{
    const std::pair<int, int> cases[] = {{0, 2400},  {1, 4800},   {2, 9600},   {3, 19200},  {4, 38400},
                                         {5, 57600}, {6, 115200}, {7, 230400}, {8, 460800}, {9, 921600},
                                         {10, 4800}, {-1, 4800},  {1000, 4800}};
    for (const auto& [code, rate] : cases)
        EXPECT_EQ(ComPort::IntToBaudRate(code), rate) << code;
}

// Swaps the ServiceManager query runner for a stub. TearDown puts the default runner back, so a
// stub that captures this fixture never runs in a later test.
class ServiceQuery : public ::testing::Test {
protected:
    void TearDown() override { ServiceManager::setQueryRunner(ServiceManager::defaultQueryRunner()); }
    // The stub records the arguments of each query and answers with out. std::nullopt stands for a
    // query that could not run at all.
    void answer(std::optional<QString> out)
    {
        ServiceManager::setQueryRunner([this, out](const QStringList& args) {
            lastArgs = args;
            return out;
        });
    }
    QStringList lastArgs;
};

TEST_F(ServiceQuery, StatesFromTheServiceManager)
{
    struct Case {
        std::optional<QString> out;
        int32_t state;
        bool installed;
        bool running;
    };
    // The output is key=value lines, and their order does not matter. The state is 4 only for
    // ActiveState=active, 2 for activating, 3 for deactivating and 1 otherwise, which includes
    // empty output and no output. Installed follows LoadState=loaded alone, and running needs
    // active as well. For example, loaded with failed gives state 1, installed, not running.
    const Case cases[] = {
        {QStringLiteral("LoadState=not-found\nActiveState=inactive\n"), 1, false, false},
        {QStringLiteral("LoadState=loaded\nActiveState=active\n"), 4, true, true},
        {QStringLiteral("ActiveState=active\nLoadState=loaded\n"), 4, true, true},
        {QStringLiteral("LoadState=loaded\nActiveState=inactive\n"), 1, true, false},
        {QStringLiteral("LoadState=loaded\nActiveState=failed\n"), 1, true, false},
        {QStringLiteral("LoadState=loaded\nActiveState=activating\n"), 2, true, false},
        {QStringLiteral("LoadState=loaded\nActiveState=deactivating\n"), 3, true, false},
        {QStringLiteral(""), 1, false, false},
        {std::nullopt, 1, false, false}, // the query could not run
    };
    for (const Case& c : cases) {
        answer(c.out);
        EXPECT_EQ(ServiceManager::ServiceGetStatus(QStringLiteral("Nemrix")), c.state);
        EXPECT_EQ(ServiceManager::ServiceInstalled(QStringLiteral("Nemrix")), c.installed);
        EXPECT_EQ(ServiceManager::ServiceRunning(QStringLiteral("Nemrix")), c.running);
    }
    // lastArgs holds the last query's arguments. The query starts with show and ends with the unit
    // name, which is the service name in lower case with the .service suffix.
    EXPECT_EQ(lastArgs.last(), QStringLiteral("nemrix.service"));
    EXPECT_EQ(lastArgs.first(), QStringLiteral("show"));
}

TEST_F(ServiceQuery, UnitNamesThatAreNoPlainNamesAreNotAsked)
{
    answer(QStringLiteral("LoadState=loaded\nActiveState=active\n"));
    // A name with spaces or a semicolon is refused before any query. lastArgs stays empty even
    // though the stub would answer active.
    EXPECT_FALSE(ServiceManager::ServiceInstalled(QStringLiteral("a b; rm")));
    EXPECT_TRUE(lastArgs.isEmpty());
}

TEST_F(ServiceQuery, AMissingServiceManagerReadsAsNotInstalled)
{
    // An empty runner stands for a system without a service manager. It must read as state 1 and
    // not installed, the same as a query that could not run.
    ServiceManager::setQueryRunner({});
    EXPECT_EQ(ServiceManager::ServiceGetStatus(QStringLiteral("Nemrix")), 1);
    EXPECT_FALSE(ServiceManager::ServiceInstalled(QStringLiteral("Nemrix")));
}

TEST(CompName, BrowseComputerOkAndCancel)
{
    QString name = QStringLiteral("old");
    QString askedText;
    // The first chooser cancels: BrowseComputer returns false, leaves name as it was and passes
    // the prompt text through. The second chooser answers a name, which replaces name. Resetting
    // the chooser afterwards keeps this stub out of later tests.
    CompName::setComputerChooser([&](QWidget*, const QString& text, const QString&) -> std::optional<QString> {
        askedText = text;
        return std::nullopt;
    });
    EXPECT_FALSE(CompName::BrowseComputer(nullptr, name, QStringLiteral("Укажите имя компьютера"), -1));
    EXPECT_EQ(name, QStringLiteral("old"));
    EXPECT_EQ(askedText, QStringLiteral("Укажите имя компьютера"));
    CompName::setComputerChooser([](QWidget*, const QString&, const QString&) -> std::optional<QString> {
        return QStringLiteral("KKT-SERVER");
    });
    EXPECT_TRUE(CompName::BrowseComputer(nullptr, name, QString(), -1));
    EXPECT_EQ(name, QStringLiteral("KKT-SERVER"));
    CompName::setComputerChooser({});
}

TEST(CompName, FolderHelpers)
{
    // RemoveBackSlash drops one trailing backslash from a folder path. A drive root and a lone
    // backslash keep theirs: "C:\dir\" becomes "C:\dir", while "C:\" and "\" stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\", "C:\\"}, {"C:\\dir\\", "C:\\dir"}, {"\\", "\\"}, {"", ""}, {"C:\\dir", "C:\\dir"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CompName::RemoveBackSlash(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    QTemporaryDir dir;
    EXPECT_TRUE(CompName::DirExists(dir.path()));
    EXPECT_FALSE(CompName::DirExists(dir.filePath(QStringLiteral("none"))));
    const QRect screen(0, 0, 800, 600);
    // FitRectToScreen moves the rect inside the screen and keeps its size. (700,550) with 200x100
    // on 800x600 shifts back to (600,500). Negative corners move to 0. A rect wider than the
    // screen keeps its left edge at 0.
    EXPECT_EQ(CompName::FitRectToScreen(QRect(700, 550, 200, 100), screen), QRect(600, 500, 200, 100));
    EXPECT_EQ(CompName::FitRectToScreen(QRect(-30, -5, 200, 100), screen), QRect(0, 0, 200, 100));
    EXPECT_EQ(CompName::FitRectToScreen(QRect(-10, 0, 1000, 100), screen).left(), 0);
}

TEST(DFUDriverUtil, NothingToInstallOnThisSystemAndMissingFilesAreNamed)
{
#ifndef Q_OS_WIN
    // Off Windows there is no XP check (the answer is -1), no inf path, and installing the DFU
    // driver does nothing and throws nothing.
    EXPECT_EQ(DFUDriverUtil::IsWindowsXP(), -1);
    EXPECT_TRUE(DFUDriverUtil::DriverInfPath().isEmpty());
    EXPECT_NO_THROW(DFUDriverUtil::InstallDFUDriver());
#endif
    // On every system, a missing inf file ends in a UserError whose message names the whole path.
    try {
        DFUDriverUtil::InstallDriver(QStringLiteral("/nonexistent/lpc-composite89-dfu.inf"));
        FAIL() << "no exception";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("File not found: /nonexistent/lpc-composite89-dfu.inf"));
    }
}

} // namespace

#include "platform/emulator/properties_dialog.h"
#include "tests/support/secret_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

TEST(EmulatorPropertiesDialog, ShowsAndReturnsTheConnectionSettings)
{
    // The settings are given by position. Baud code 4 must show as "38400" in the baud combo.
    const emu::ConnectionSettings in{0, 3, 4, QStringLiteral("host"), QStringLiteral("10.0.0.1"), 7778, 150, 30};
    emu::PropertiesDialog d(in);
    EXPECT_EQ(d.settings(), in);
    // Connection type 0 enables the COM number and disables the IP address.
    EXPECT_TRUE(d.seComNumber->isEnabled());
    EXPECT_FALSE(d.edtIPAddress->isEnabled());
    testsupport::expectMaskedSecretField(d.edtPassword, QStringLiteral("3"), QStringLiteral("0"));
    d.edtPassword->setText(QString::number(in.password));
    EXPECT_EQ(d.cbBaudRate->currentText(), QStringLiteral("38400"));

    // findData(6) selects the entry whose data is type 6. That enables the address fields and
    // disables the baud rate.
    d.cbConnectionType->setCurrentIndex(d.cbConnectionType->findData(6));
    d.edtIPAddress->setText(QStringLiteral(" 192.168.1.5 "));
    d.seTCPPort->setValue(9000);
    d.edtPassword->setText(QStringLiteral("5"));
    EXPECT_TRUE(d.edtIPAddress->isEnabled());
    EXPECT_FALSE(d.cbBaudRate->isEnabled());
    const emu::ConnectionSettings out = d.settings();
    EXPECT_EQ(out.connectionType, 6);
    // The address comes back without its surrounding spaces.
    EXPECT_EQ(out.ipAddress, QStringLiteral("192.168.1.5"));
    EXPECT_EQ(out.tcpPort, 9000);
    EXPECT_EQ(out.password, 5);
    // The COM number survives even though its box is disabled for type 6.
    EXPECT_EQ(out.comNumber, 3);

    // A type the dialog does not name is kept as it is.
    emu::PropertiesDialog other(emu::ConnectionSettings{3, 1, 6, {}, {}, 0, 0, 0});
    EXPECT_EQ(other.settings().connectionType, 3);
}

} // namespace
