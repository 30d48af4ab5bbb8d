// The emulator's profile file: only a regular file under the size cap is read, and each value
// is checked against its range, length and characters, a bad one keeping its default.
#include "platform/emulator/emulator_profile.h"

#include "common/rnm_generator.h"
#include "common/startup_notices.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString write(const QByteArray& text)
    {
        const QString name = dir.filePath(QStringLiteral("profile.ini"));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return name;
    }
    QTemporaryDir dir;
    const emu::EmulatorProfile d = emu::EmulatorProfile::defaults();
};

// A profile named for the run that is no profile at all keeps the defaults, and says so once.
TEST_F(ProfileFile, ANonsenseProfileIsToldOnceAtStart)
{
    QByteArray nonsense("[Register]\nModelId=7\n\x01\x02\xff garbage [\n");
    for (int i = 0; i < 1000; ++i)
        nonsense.append(char((i * 37) & 0xFF));
    const QString name = write(nonsense);
    const QByteArray saved = qgetenv("QV_EMULATOR_PROFILE");
    qputenv("QV_EMULATOR_PROFILE", QFile::encodeName(name));
    TakeStartupNotices();
    EXPECT_EQ(emu::EmulatorProfile::fromEnvironment().modelId, d.modelId);
    const QStringList notices = TakeStartupNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(name)) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QStringLiteral("по умолчанию"))) << notices[0].toStdString();
    EXPECT_EQ(emu::EmulatorProfile::fromEnvironment().modelId, d.modelId); // read again: said once
    EXPECT_TRUE(TakeStartupNotices().isEmpty());
    // The file is the user's: left where it is, as it is.
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), nonsense);
    qputenv("QV_EMULATOR_PROFILE", saved);
    if (saved.isEmpty())
        qunsetenv("QV_EMULATOR_PROFILE");
}

TEST_F(ProfileFile, OnlyARegularFileUnderTheCapIsRead)
{
    // A FIFO would block the start-up on its open: it is not read at all.
    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(emu::EmulatorProfile::fromIni(fifo).modelName, d.modelName);
    // A folder neither.
    EXPECT_EQ(emu::EmulatorProfile::fromIni(dir.path()).modelName, d.modelName);

    // Over the cap: nothing of it is taken, also not the values before the long one.
    QByteArray big = "[Register]\nModelId=7\nModelName=" + QByteArray(emu::kMaxProfileFileSize, 'A') + "\n";
    const emu::EmulatorProfile p = emu::EmulatorProfile::fromIni(write(big));
    EXPECT_EQ(p.modelId, d.modelId);
    EXPECT_EQ(p.modelName, d.modelName);
    // At the cap it is read.
    const QByteArray head = "[Register]\nModelId=7\n";
    EXPECT_EQ(
        emu::EmulatorProfile::fromIni(write(head + QByteArray(emu::kMaxProfileFileSize - head.size(), '\n'))).modelId,
        7);
}

TEST_F(ProfileFile, EachValueIsCheckedAndABadOneKeepsItsDefault)
{
    struct Case {
        const char* name;
        QByteArray line; // in [Register]
        bool taken;
    };
    const Case cases[] = {
        {"serial of digits", "SerialNumber=0099887766", true},
        {"serial with a control character",
         "SerialNumber=00998\x01"
         "87766",
         false},
        {"serial with letters", "SerialNumber=00998A", false},
        {"serial too long", "SerialNumber=" + QByteArray(21, '1'), false},
        {"model name at its length", "ModelName=" + QByteArray(emu::kMaxProfileText, 'M'), true},
        {"model name too long", "ModelName=" + QByteArray(emu::kMaxProfileText + 1, 'M'), false},
        {"model name with a tab", "ModelName=A\tB", false},
        {"model name in Cyrillic", "ModelName=\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82", true},
        {"INN of 12 digits", "INN=500100732259", true},
        {"INN of 11 digits", "INN=77012345678", false},
        {"RNM with letters", "RNM=00000000010X2345", false},
        {"software version too long", "SoftVersion=" + QByteArray(emu::kMaxProfileText + 1, 'v'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const emu::EmulatorProfile p = emu::EmulatorProfile::fromIni(write("[Register]\n" + c.line + "\n"));
        const QString value = QString::fromUtf8(c.line.mid(c.line.indexOf('=') + 1));
        const QString got = c.line.startsWith("Serial")      ? p.serialNumber
                            : c.line.startsWith("ModelName") ? p.modelName
                            : c.line.startsWith("INN")       ? p.inn
                            : c.line.startsWith("RNM")       ? p.rnm
                                                             : p.softVersion;
        const QString def = c.line.startsWith("Serial")      ? d.serialNumber
                            : c.line.startsWith("ModelName") ? d.modelName
                            : c.line.startsWith("INN")       ? d.inn
                            : c.line.startsWith("RNM")       ? d.rnm
                                                             : d.softVersion;
        EXPECT_EQ(got, c.taken ? value : def);
    }

    const emu::EmulatorProfile p = emu::EmulatorProfile::fromIni(
        write("[FiscalStorage]\nSerialNumber=99990789000123456\n[Connection]\nIPAddress=10.0.0.256\n"
              "PortNames=COM1," +
              QByteArray(emu::kMaxProfileText + 1, 'P') + "\n"));
    EXPECT_EQ(p.fsSerial, d.fsSerial);   // 17 digits
    EXPECT_EQ(p.ipAddress, d.ipAddress); // not an address
    EXPECT_EQ(p.portNames, d.portNames); // a name too long
    const emu::EmulatorProfile q = emu::EmulatorProfile::fromIni(write(
        "[FiscalStorage]\nSerialNumber=9999078900099999\n[Connection]\nIPAddress=10.0.0.5\nPortNames=COM7,COM8\n"));
    EXPECT_EQ(q.fsSerial, QStringLiteral("9999078900099999"));
    EXPECT_EQ(q.ipAddress, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(q.portNames, (QStringList{"COM7", "COM8"}));
}

// The profile named for the run, read as the emulator's first start reads it; the notices it left.
emu::EmulatorProfile startWith(const QString& path, QStringList& notices)
{
    const QByteArray saved = qgetenv("QV_EMULATOR_PROFILE");
    qputenv("QV_EMULATOR_PROFILE", QFile::encodeName(path));
    TakeStartupNotices();
    const emu::EmulatorProfile p = emu::EmulatorProfile::fromEnvironment();
    notices = TakeStartupNotices();
    qputenv("QV_EMULATOR_PROFILE", saved);
    if (saved.isEmpty())
        qunsetenv("QV_EMULATOR_PROFILE");
    return p;
}

QString generated(const QString& inn, const QString& serial)
{
    return QString::fromLatin1(GenerateRNM("1", inn.toLatin1(), serial.toLatin1()));
}

// The shipped register holds numbers a registration could have left, and a profile must too.
TEST_F(ProfileFile, TheRegistersNumbersPassTheirChecks)
{
    EXPECT_EQ(d.rnm, generated(d.inn, d.serialNumber));
    EXPECT_EQ(d.rnm.size(), 16);

    // A profile with its own consistent numbers is taken; one that changes the INN or the serial
    // number and gives no RNM gets the generated one.
    const QString inn12 = QStringLiteral("500100732259");
    QStringList notices;
    emu::EmulatorProfile p = startWith(write("[Register]\nModelId=7\nINN=" + inn12.toLatin1() +
                                             "\nRNM=" + generated(inn12, d.serialNumber).toLatin1() + "\n"),
                                       notices);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'|').toStdString();
    EXPECT_EQ(p.modelId, 7);
    EXPECT_EQ(p.inn, inn12);
    p = startWith(write("[Register]\nSerialNumber=0099887766\n"), notices);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'|').toStdString();
    EXPECT_EQ(p.serialNumber, QStringLiteral("0099887766"));
    EXPECT_EQ(p.rnm, generated(d.inn, QStringLiteral("0099887766")));
}

TEST_F(ProfileFile, AnInnOrRnmThatFailsItsCheckRefusesTheProfileNamingTheKey)
{
    const struct {
        const char* name;
        QByteArray text;
        const char* key;
    } cases[] = {
        {"10-digit INN, check digit wrong", "INN=7701234567\n", "ключ [Register] INN"},
        {"12-digit INN, last check digit wrong", "INN=500100732258\n", "ключ [Register] INN"},
        {"RNM made for another INN", "RNM=" + generated("7701234567", d.serialNumber).toLatin1() + "\n",
         "ключ [Register] RNM"},
        {"another serial number with the shipped RNM", "SerialNumber=0099887766\nRNM=" + d.rnm.toLatin1() + "\n",
         "ключ [Register] RNM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = write("[Register]\nModelId=7\n" + c.text + "[FiscalStorage]\nLifeState=1\n");
        QStringList notices;
        const emu::EmulatorProfile p = startWith(name, notices);
        // Nothing of the profile is taken, also not its other values.
        EXPECT_EQ(p.modelId, d.modelId);
        EXPECT_EQ(p.fsLifeState, d.fsLifeState);
        EXPECT_EQ(p.inn, d.inn);
        EXPECT_EQ(p.rnm, d.rnm);
        EXPECT_EQ(p.serialNumber, d.serialNumber);
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].contains(QString::fromUtf8(c.key))) << notices[0].toStdString();
        EXPECT_TRUE(notices[0].contains(name)) << notices[0].toStdString();
        // The programs' start keeps its pace and the defaults.
        qputenv("QV_EMULATOR_PROFILE", QFile::encodeName(name));
        const emu::EmulatorProfile programs = emu::EmulatorProfile::programDefaults();
        qunsetenv("QV_EMULATOR_PROFILE");
        EXPECT_EQ(programs.modelId, d.modelId);
        EXPECT_EQ(programs.exchangeMs, emu::EmulatorProfile::kProgramExchangeMs);
    }
}

TEST_F(ProfileFile, TheOperatorKeys)
{
    EXPECT_EQ(d.operatorServer, QStringLiteral("ofd.test"));
    EXPECT_TRUE(d.operatorOnline);
    const emu::EmulatorProfile p =
        emu::EmulatorProfile::fromIni(write("[Operator]\nServer=ofd.example.ru\nOnline=false\n"));
    EXPECT_EQ(p.operatorServer, QStringLiteral("ofd.example.ru"));
    EXPECT_FALSE(p.operatorOnline);
    const emu::EmulatorProfile bad = emu::EmulatorProfile::fromIni(
        write("[Operator]\nServer=" + QByteArray(emu::kMaxProfileText + 1, 's') + "\nOnline=maybe\n"));
    EXPECT_EQ(bad.operatorServer, d.operatorServer);
    EXPECT_TRUE(bad.operatorOnline);
}

} // namespace
