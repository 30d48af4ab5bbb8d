/*
 * Runs the emulated register's clock, modes, status flags, paper and print-head heat. The clock is
 * the computer's local time from localClock plus an offset that setNow stores; while a CallClock
 * is alive, every read returns the first one, so all calls to now() within one driver call agree.
 * Mode and sub-mode are worked out from the session, document and sensor fields unless an override
 * is set, and noteMode keeps the mode before the last change. print cools the head to the moment
 * of the line, adds the line's heat, appends the line to the bounded paper and hands it to the
 * print mechanism.
 */
#include "platform/emulator/emulated_device.h"

#include <algorithm>
#include <cmath>

#include <optional>

namespace emu {

// documentNumber binds to operation register 152 of the RegistersState slot; areaStates_ is
// declared first, so that slot can be created before this reference is bound.
EmulatedDevice::EmulatedDevice(const EmulatorProfile& profile)
    : documentNumber(state<RegistersState>().operations[RegistersState::kDocumentNumber]), fsPresent(profile.fsPresent),
      fsSerial(profile.fsSerial), fsLifeState(profile.fsLifeState), profile_(profile),
      printer_(profile.printLinesPerSecond)
{
    tablePresets = defaultTableCells();
}

std::map<std::tuple<int, int, int>, kelvane::DriverVariant> EmulatedDevice::defaultTableCells()
{
    // Keys are (table, row, field).
    return {{{1, 1, 16}, int32_t(1)}, {{1, 1, 29}, int32_t(4)}};
}

Outcome EmulatedDevice::cancelReceipt()
{
    const Outcome cancelled = document.cancel();
    // A refusal from the fiscal model goes back unchanged and prints nothing.
    if (!cancelled.ok())
        return cancelled;
    PaperLine line;
    line.text = QStringLiteral("ЧЕК АННУЛИРОВАН");
    print(line);
    return cancelled;
}

int EmulatedDevice::operatorForPassword(int32_t password) const
{
    // The system administrator's password is checked first, so it gives 30 even when it lies in
    // 1-29. The service password is compared as 32 unsigned bits.
    if (password == sysAdminPassword || uint32_t(password) == servicePassword)
        return 30;
    if (password >= 1 && password <= 29)
        return password;
    return 0;
}

FiscalArchive& EmulatedDevice::archive()
{
    // Every access goes through seedOnce, so the archive is never seen before its history is
    // filled in.
    archive_.seedOnce();
    return archive_;
}

bool EmulatedDevice::answersSerial(int comNumber, int baudIndex) const
{
    // Both the port and the baud index must match; sitsOnSerialPort checks only the port.
    return comNumber == profile_.comNumber && baudIndex == profile_.baudIndex;
}

bool EmulatedDevice::answersTcp(const QString& address, int port) const
{
    return port == profile_.tcpPort && address.trimmed().compare(profile_.ipAddress, Qt::CaseInsensitive) == 0;
}

namespace {

// The local time read during the current driver call, if one is on and has read it.
struct CallClockState {
    // Nesting depth of live CallClocks; read is kept only while depth > 0.
    int depth = 0;
    std::optional<qint64> read;
};

CallClockState& callClock()
{
    // One function-local state shared by all devices and instances.
    static CallClockState state;
    return state;
}

// The computer's local date and time as they stand, as milliseconds of a clock of UTC: the UTC
// clock plus the local offset. The offset is looked up (the C library reads the zone's file for
// it) at most once a minute, so a change of the offset (summer time) shows within a minute;
// everything else is arithmetic.
qint64 localClock()
{
    CallClockState& c = callClock();
    // Within a call, later reads repeat the first, so the clock stands still for that call.
    if (c.depth > 0 && c.read)
        return *c.read;
    static qint64 offsetMs = 0;
    static qint64 offsetFrom = 0;
    static qint64 offsetUntil = 0;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    // The offset starts with an empty window [0, 0), so the first read always looks it up. A UTC
    // clock set back before offsetFrom also forces a new lookup.
    if (utc < offsetFrom || utc >= offsetUntil) {
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utc, Qt::LocalTime).offsetFromUtc()) * 1000;
        offsetFrom = utc;
        offsetUntil = utc + 60 * 1000;
    }
    // For example, 12:00 UTC with a +3 h offset gives 15:00, held as UTC milliseconds.
    const qint64 wall = utc + offsetMs;
    if (c.depth > 0)
        c.read = wall;
    return wall;
}

} // namespace

CallClock::CallClock() { ++callClock().depth; }

CallClock::~CallClock()
{
    // Only the outermost CallClock drops the kept read, so the next call reads the time afresh.
    if (--callClock().depth == 0)
        callClock().read.reset();
}

qint64 EmulatedDevice::nowMSecs() const { return localClock() + clockOffsetMs_; }

QDateTime EmulatedDevice::now() const { return QDateTime::fromMSecsSinceEpoch(nowMSecs(), Qt::UTC); }

void EmulatedDevice::setNow(const QDateTime& t)
{
    // t's date and time are taken as UTC, and its zone is dropped. With a local 10:00 and t at
    // 12:00, the offset is 7,200,000 ms, and now() then runs two hours ahead.
    clockOffsetMs_ =
        QDateTime::fromMSecsSinceEpoch(localClock(), Qt::UTC).msecsTo(QDateTime(t.date(), t.time(), Qt::UTC));
}

int EmulatedDevice::ecrMode() const
{
    // Order of precedence: override, pending date (6), open document (8), open session (2 or 3),
    // otherwise 4.
    if (modeOverride)
        return *modeOverride;
    if (pendingDate)
        return 6;
    if (documentOpen)
        return 8;
    if (sessionOpen)
        return sessionOpenedAt.isValid() && sessionOpenedAt.secsTo(now()) > 24 * 3600 ? 3 : 2;
    return 4;
}

void EmulatedDevice::noteMode()
{
    const int mode = ecrMode();
    // previousMode moves only on a real change, so calling noteMode again without a change keeps
    // the earlier mode.
    if (mode != currentMode_) {
        previousMode = currentMode_;
        currentMode_ = mode;
    }
}

int EmulatedDevice::ecrModeStatus() const { return ecrModeStatus(ecrMode()); }

int EmulatedDevice::ecrModeStatus(int mode) const { return mode == 8 ? documentType : 0; }

int EmulatedDevice::ecrAdvancedMode() const
{
    if (advancedModeOverride)
        return *advancedModeOverride;
    // A missing receipt ribbon gives 1 even while the mechanism is printing.
    if (!sensors.receiptRibbonPresent)
        return 1;
    return printer_.printing() ? 5 : 0;
}

QString EmulatedDevice::modeDescription(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("Принтер в рабочем режиме");
    case 1: return QStringLiteral("Выдача данных");
    case 2: return QStringLiteral("Открытая смена, 24 часа не кончились");
    case 3: return QStringLiteral("Открытая смена, 24 часа кончились");
    case 4: return QStringLiteral("Закрытая смена");
    case 5: return QStringLiteral("Блокировка по неправильному паролю налогового инспектора");
    case 6: return QStringLiteral("Ожидание подтверждения ввода даты");
    case 7: return QStringLiteral("Разрешение изменения положения десятичной точки");
    case 8: return QStringLiteral("Открытый документ");
    case 9: return QStringLiteral("Режим разрешения технологического обнуления");
    case 10: return QStringLiteral("Тестовый прогон");
    case 11: return QStringLiteral("Печать полного фискального отчета");
    case 12: return QStringLiteral("Печать длинного отчета ЭКЛЗ");
    case 13: return QStringLiteral("Работа с фискальным подкладным документом");
    case 14: return QStringLiteral("Печать подкладного документа");
    case 15: return QStringLiteral("Фискальный подкладной документ сформирован");
    default: return QStringLiteral("Неизвестный режим");
    }
}

QString EmulatedDevice::advancedModeDescription(int advancedMode)
{
    switch (advancedMode) {
    case 0: return QStringLiteral("Бумага есть");
    case 1: return QStringLiteral("Пассивное отсутствие бумаги");
    case 2: return QStringLiteral("Активное отсутствие бумаги");
    case 3: return QStringLiteral("После активного отсутствия бумаги");
    case 4: return QStringLiteral("Фаза печати операции полных фискальных отчетов");
    case 5: return QStringLiteral("Фаза печати операции");
    default: return QStringLiteral("Неизвестный подрежим");
    }
}

uint16_t EmulatedDevice::ecrFlags() const
{
    const DeviceSensors& s = sensors;
    uint16_t f = 0;
    // With the default sensors and point position, bits 1, 4, 7 and 9 are set, giving 0x0292.
    auto bit = [&f](int n, bool on) {
        if (on)
            f = uint16_t(f | (1u << n));
    };
    bit(0, s.journalRibbonPresent);
    bit(1, s.receiptRibbonPresent);
    bit(2, s.slipDocumentPresent);
    bit(3, s.slipDocumentMoving);
    bit(4, pointPosition);
    bit(5, s.eklzPresent);
    bit(6, s.journalOpticalSensor);
    bit(7, s.receiptOpticalSensor);
    bit(8, s.journalLever);
    bit(9, s.receiptLever);
    bit(10, s.lidOpen);
    bit(11, s.drawerOpen);
    bit(12, s.presenterIn);
    bit(13, s.presenterOut);
    bit(14, s.eklzAlmostFull);
    bit(15, s.quantityPointPosition);
    return f;
}

double EmulatedDevice::headHeatAt(qint64 atMs) const
{
    if (headHeat_ <= 0)
        return 0;
    // A clock set back cools nothing; nor does no time at all (the lines of one call).
    const qint64 elapsedMs = std::max<qint64>(0, atMs - headHeatAtMs_);
    if (elapsedMs == 0)
        return headHeat_;
    // The heat halves every kHeadCoolingSeconds: 10 degrees becomes 5 after 30 s and 2.5 after 60
    // s.
    return headHeat_ * std::exp2(-(elapsedMs / 1000.0) / kHeadCoolingSeconds);
}

double EmulatedDevice::headHeatNow() const { return headHeatAt(nowMSecs()); }

int EmulatedDevice::headTemperature() const
{
    // The heat is rounded to the nearest whole degree.
    return printerHeadTemperature + int(std::lround(headHeatNow()));
}

void EmulatedDevice::print(PaperLine line)
{
    const qint64 at = nowMSecs(); // one clock read for the heat and its time
    // The head cools to the line's time before the line's heat is added, with the total capped at
    // kMaxHeat. For example, 160 lines at one instant reach exactly 40.
    headHeat_ = std::min(kMaxHeat, headHeatAt(at) + kHeatPerLine);
    headHeatAtMs_ = at;
    paper_.push_back(std::move(line));
    ++printedCount_;
    printer_.take(1);
    // The oldest lines are dropped past kPaperLimit; printedCount_ still counts them.
    while (paper_.size() > kPaperLimit)
        paper_.pop_front();
}

} // namespace emu
