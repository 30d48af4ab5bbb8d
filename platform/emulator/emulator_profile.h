#pragma once
// Where the emulated register sits and what it is. Defaults give a working register on COM1 at
// 115200 baud and at 192.168.137.111:7779 (the register's default TCP port), so that both programs find it out of the box.
// An INI file named by QV_EMULATOR_PROFILE overrides single values (docs/emulator.md lists the keys).
// Only a regular file of at most kMaxProfileFileSize bytes is read; each value is checked against
// its range, its length and its characters, and a value that fails keeps its default.

#include <QDate>
#include <QString>
#include <QStringList>

namespace emu {

inline constexpr qint64 kMaxProfileFileSize = 64 * 1024;
// The longest text value (a name, a version, a port name); number strings have their own lengths.
inline constexpr int kMaxProfileText = 64;

struct EmulatorProfile {
    // What the register is.
    int modelId = 19;
    QString modelName = QStringLiteral("ПЕННЕКС-01Ф");
    QString serialNumber = QStringLiteral("0012345678901234");
    // A taxpayer number that passes its check digit, and the registration number the generator
    // makes from it and the serial number; a profile must keep the three consistent.
    QString inn = QStringLiteral("7701234560");
    QString rnm = QStringLiteral("0000000001054296");
    QString softVersion = QStringLiteral("C.1");
    int softBuild = 62147;
    QDate softDate = QDate(2024, 3, 15);

    // Fiscal storage: present or not, its serial and its life state as FNLifeState reports it
    // (0 set-up, 1 ready for fiscalisation, 3 fiscal mode, 7 fiscal mode closed, 15 archive read).
    bool fsPresent = true;
    QString fsSerial = QStringLiteral("9999078900012345");
    int fsLifeState = 3;

    // Where it sits: serial port number and baud index (0-9), TCP address and port.
    int comNumber = 1;
    int baudIndex = 6;
    QString ipAddress = QStringLiteral("192.168.137.111");
    int tcpPort = 7779;

    // The fiscal data operator: the server the register reaches it at (the register's operator
    // table, field 1, starts with it) and whether the operator answers at all. Documents go out
    // while the operator answers and the table names this server; otherwise they wait.
    QString operatorServer = QStringLiteral("ofd.test");
    bool operatorOnline = true;

    // The serial ports the computer has, as GetPortNames lists them.
    QStringList portNames = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")};

    // The driver version the component reports (DriverVersion and its four parts).
    int driverMajor = 4;
    int driverMinor = 15;
    int driverRelease = 0;
    int driverBuild = 711;

    // The register's pace: the time each exchange of a command takes, and the lines its printer
    // prints a second (0: no time at all). Zero here, so that tests and benchmarks run at full
    // speed; the programs start with programDefaults().
    int exchangeMs = 0;
    int printLinesPerSecond = 0;
    static constexpr int kProgramExchangeMs = 15;
    static constexpr int kProgramPrintLinesPerSecond = 30;

    static EmulatorProfile defaults();
    // The defaults with a real register's pace, then the file named by QV_EMULATOR_PROFILE: what
    // the two programs start with.
    static EmulatorProfile programDefaults();
    // Values found in the INI file replace those of base; a missing file, a missing key or a
    // value that cannot be read keeps base's value. A profile whose INN fails its check digits,
    // or whose RNM is not the one the generator makes from the INN and the serial number, is not
    // taken at all (base as it is); without an RNM of its own the profile gets that one.
    static EmulatorProfile fromIni(const QString& path, EmulatorProfile base);
    static EmulatorProfile fromIni(const QString& path);
    // The values of an INI text (the content of a profile file) over base.
    static EmulatorProfile fromIniText(const QByteArray& text, EmulatorProfile base);
    // The file named by QV_EMULATOR_PROFILE, or the defaults when the variable is not set. A named
    // file that cannot be used as a whole (missing, not a regular file, too large, not INI, an
    // INN or RNM that fails its check) keeps the defaults and leaves a start-up notice
    // (common/startup_notices.h), once per run.
    static EmulatorProfile fromEnvironment();

    QString driverVersionText() const;
};

} // namespace emu
