// The component keeps its connection settings between runs in one file of the per-user component
// folder: what the settings dialog accepted is where the next run's instances connect, without
// the password; the file is only used where the program keeps it.
#include "common/lang_utils.h"
#include "common/startup_notices.h"
#include "driver/kelvane.h"
#include "platform/emulator/component_settings.h"
#include "platform/emulator/emulator_control.h"
#include "platform/emulator/properties_dialog.h"
#include "tests/support/settings_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kelvane::Kelvane;

namespace {

class EmulatorSettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        resetGlobalLanguageStore(dir_.path());
        emu::keepComponentSettings(true);
    }
    void TearDown() override
    {
        emu::keepComponentSettings(false);
        emu::setPropertiesRunner({});
        resetGlobalLanguageStore();
    }
    // The settings dialog accepting these settings on a new instance.
    static void accept(const emu::ConnectionSettings& settings)
    {
        emu::setPropertiesRunner([settings](emu::ConnectionSettings& s) {
            s = settings;
            return true;
        });
        Kelvane k;
        EXPECT_EQ(k.ShowProperties(), 0);
    }
    static emu::ConnectionSettings tcp()
    {
        return {6, 4, 3, QStringLiteral("kassa-2"), QStringLiteral("10.0.0.5"), 7778, 500, 4242};
    }

    QTemporaryDir dir_;
    emu::EmulatorScope scope_;
};

TEST_F(EmulatorSettingsFile, TheNextRunConnectsAsTheDialogLeftIt)
{
    accept(tcp());
    EXPECT_EQ(emu::componentSettingsFile(), dir_.path() + QStringLiteral("/ZORVAN/Kelvane/kelvane.ini"));
    ASSERT_TRUE(QFile::exists(emu::componentSettingsFile()));

    Kelvane next; // a new instance, as at the next start
    EXPECT_EQ(next.ConnectionType(), 6);
    EXPECT_EQ(next.ComNumber(), 4);
    EXPECT_EQ(next.BaudRate(), 3);
    EXPECT_EQ(next.ComputerName(), QStringLiteral("kassa-2"));
    EXPECT_EQ(next.IPAddress(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(next.TCPPort(), 7778);
    EXPECT_EQ(next.Timeout(), 500);
    EXPECT_EQ(next.Password(), 30); // never stored

    QFile file(emu::componentSettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("4242")) << text.constData();
    EXPECT_FALSE(text.toLower().contains("password")) << text.constData();
}

TEST_F(EmulatorSettingsFile, ADamagedFileIsSetAsideOnceAndTheDialogWritesACleanOne)
{
    TakeStartupNotices();
    Kelvane plain; // no file: the instance's defaults
    const int type = plain.ConnectionType();
    const int port = plain.TCPPort();
    const QByteArray garbage =
        QByteArray("[Connection]\nConnectionType=6\nTCPPort=1\n\x01\x02\xff garbage [\n") + QByteArray(4096, '\xfe');
    {
        QFile file(emu::componentSettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    Kelvane first;
    EXPECT_EQ(first.ConnectionType(), type);
    EXPECT_EQ(first.TCPPort(), port);
    QFile aside(emu::componentSettingsFile() + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), garbage);
    const QStringList notices = TakeStartupNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("kelvane.ini"))) << notices[0].toStdString();
    Kelvane second; // told once
    EXPECT_TRUE(TakeStartupNotices().isEmpty());

    accept(tcp());
    EXPECT_EQ(QSettings(emu::componentSettingsFile(), QSettings::IniFormat).status(), QSettings::NoError);
    Kelvane next;
    EXPECT_EQ(next.TCPPort(), 7778);
    EXPECT_TRUE(TakeStartupNotices().isEmpty());
}

// A computer name or address that reads like a binary value after a comma or an equals sign is
// written quoted or escaped: the next run connects as the dialog left it, and the file is kept.
TEST_F(EmulatorSettingsFile, NamesThatLookLikeBinaryValuesComeBackAndKeepTheFile)
{
    TakeStartupNotices();
    int n = 0;
    for (const QString& text : testsupport::textsLikeBinaryValues()) {
        SCOPED_TRACE(text.toStdString());
        // A folder for each text: the settings reader keeps what it read of a file whose name,
        // size and time stay the same.
        resetGlobalLanguageStore(dir_.filePath(QString::number(++n)));
        emu::ConnectionSettings settings = tcp();
        settings.computerName = text;
        settings.ipAddress = text;
        accept(settings);
        Kelvane next;
        EXPECT_EQ(next.ComputerName(), text);
        EXPECT_EQ(next.IPAddress(), text);
        EXPECT_EQ(next.TCPPort(), 7778);
        EXPECT_TRUE(TakeStartupNotices().isEmpty());
        EXPECT_EQ(QDir(QFileInfo(emu::componentSettingsFile()).path()).entryList({QStringLiteral("kelvane.ini*")}),
                  QStringList{QStringLiteral("kelvane.ini")});
    }
}

TEST_F(EmulatorSettingsFile, UnreadableValuesKeepTheDefaults)
{
    {
        QSettings ini(emu::componentSettingsFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Connection/ConnectionType"), QStringLiteral("TCP"));
        ini.setValue(QStringLiteral("Connection/ComNumber"), 0);
        ini.setValue(QStringLiteral("Connection/BaudRate"), 42);
        ini.setValue(QStringLiteral("Connection/TCPPort"), 7000);
        ini.setValue(QStringLiteral("Connection/Password"), 1); // not read
    }
    Kelvane defaults;
    emu::keepComponentSettings(false);
    Kelvane plain;
    emu::keepComponentSettings(true);
    EXPECT_EQ(defaults.ConnectionType(), plain.ConnectionType());
    EXPECT_EQ(defaults.ComNumber(), plain.ComNumber());
    EXPECT_EQ(defaults.BaudRate(), plain.BaudRate());
    EXPECT_EQ(defaults.Password(), plain.Password());
    EXPECT_EQ(defaults.TCPPort(), 7000);
}

TEST_F(EmulatorSettingsFile, OnlyAProgramThatKeepsThemUsesTheFile)
{
    emu::keepComponentSettings(false);
    accept(tcp());
    EXPECT_FALSE(QFile::exists(emu::componentSettingsFile()));
    emu::keepComponentSettings(true);
    accept(tcp());
    emu::keepComponentSettings(false);
    Kelvane k;
    EXPECT_EQ(k.ConnectionType(), 0); // the file is there, but not read
}

} // namespace
