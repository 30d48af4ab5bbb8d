#pragma once
// The shared state of one emulated register: identity, link, modes, session, open document,
// paper, fiscal storage basics, model parameters, and per-area state that area files add; its
// fiscal model (fiscal_model.h): document numbering, session, open document, archive.
// Every access happens under the emulator's lock (see emulator_core.h).

#include "common/kelvane_types.h"
#include "platform/emulator/area_registers.h"
#include "platform/emulator/emulator_profile.h"
#include "platform/emulator/fiscal_model.h"
#include "platform/emulator/print_mechanism.h"
#include "platform/emulator/state_slots.h"
#include "platform/emulator/table_cells.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <typeindex>
#include <unordered_map>

namespace emu {

// One line of printed paper, in order. Feeds, cuts, pictures and barcodes are lines too (kind
// tells them apart; the graphics and barcode areas keep what was drawn, text describes it).
struct PaperLine {
    enum class Kind { Text, Feed, Cut, Graphics, Barcode };
    Kind kind = Kind::Text;
    QString text;
    int font = 1;
    bool receipt = true;  // printed on the receipt tape
    bool journal = false; // printed on the journal tape
    bool slip = false;    // printed on the slip document
};

// Printer sensors and levers; the status flags (ECRFlags) are made from these.
struct DeviceSensors {
    bool journalRibbonPresent = false;
    bool receiptRibbonPresent = true;
    bool slipDocumentPresent = false;
    bool slipDocumentMoving = false;
    bool eklzPresent = false;
    bool journalOpticalSensor = false;
    bool receiptOpticalSensor = true;
    bool journalLever = false;
    bool receiptLever = true;
    bool lidOpen = false;
    bool drawerOpen = false;
    bool presenterIn = false;
    bool presenterOut = false;
    bool eklzAlmostFull = false;
    bool quantityPointPosition = false;
    bool hasJournalStation = false; // the printer has no journal tape at all
    bool hasSlipStation = false;    // nor a slip-document station
};

// One driver call: while it lasts, the registers' clocks read the computer's local time once
// (the first read is kept), so that a call looks up the time zone at most once. Every access
// happens under the emulator's lock, as for the devices.
class CallClock {
public:
    CallClock();
    ~CallClock();
    CallClock(const CallClock&) = delete;
    CallClock& operator=(const CallClock&) = delete;
};

class EmulatedDevice {
    // Declared first: the document counter below lives in one of these states.
    StateSlots areaStates_;

public:
    explicit EmulatedDevice(const EmulatorProfile& profile);
    EmulatedDevice(const EmulatedDevice&) = delete;
    EmulatedDevice& operator=(const EmulatedDevice&) = delete;

    const EmulatorProfile& profile() const { return profile_; }

    // --- Where it sits.
    bool answersSerial(int comNumber, int baudIndex) const;
    bool sitsOnSerialPort(int comNumber) const { return comNumber == profile_.comNumber; }
    bool answersTcp(const QString& address, int port) const;

    // --- Clock: the register's date and time as they stand, in a QDateTime of UTC (the clock
    // keeps no time zone, so its arithmetic looks none up): the computer's local time moved by
    // what SetDate/SetTime set. One read gives date and time; during a driver call (CallClock)
    // the computer's local time is read once.
    QDateTime now() const;
    // Sets the clock to the date and time of t, whatever its time zone.
    void setNow(const QDateTime& t);

    // --- Modes. Mode and sub-mode follow from the state below unless an override is set.
    int ecrMode() const;
    int ecrModeStatus() const;
    int ecrModeStatus(int mode) const; // the sub-mode in this mode
    int ecrAdvancedMode() const;
    static QString modeDescription(int mode);
    static QString advancedModeDescription(int advancedMode);
    uint16_t ecrFlags() const; // bits made from the sensors and the point position

    // --- The fiscal model (fiscal_model.h). Areas change the session, the open document, the
    // storage's begun document and the numbering only through these objects.
    FiscalArchive& archive(); // filled with the storage's history on first use
    Session session{*this};
    OpenDocument document{*this};
    StorageDocument storageDocument{*this};

    // The service password (the bytes 0A 0B 0C 0D as sent, little-endian): it logs in as the
    // system administrator, and the service commands that carry a password check it.
    uint32_t servicePassword = 0x0D0C0B0A;
    // The operator a password logs in: 30 for the system administrator's and the service
    // password, 1-29 for a cashier's, 0 for a password the register does not know.
    int operatorForPassword(int32_t password) const;

    // --- Stored state of the session and the open document, under the names tests preset.
    bool sessionOpen = false;
    QDateTime sessionOpenedAt;
    int sessionNumber = 0; // last closed session
    bool documentOpen = false;
    int documentType = 0; // 0 sale, 1 buy, 2 return of sale, 3 return of buy
    int operationsInDocument = 0;
    // The register's number of its last document: its operation register 152.
    int32_t& documentNumber;
    DocumentCounter documentCounter{documentNumber};

    // --- State.
    int sysAdminPassword = 30;
    int taxPassword = 0;
    bool pointPosition = true; // amounts with two decimals
    // The mode before the last change of mode the register went through (noteMode).
    int previousMode = 4;
    void noteMode();
    int logicalNumber = 1;
    int registrationCount = 1;
    int freeRegistrations = 11;
    int freeFmRecords = 2000;
    double batteryVoltage = 3.12;
    double powerVoltage = 24.3;
    // The printer head's temperature at rest; printing heats it (headTemperature).
    int printerHeadTemperature = 28;
    // The head's temperature now: the rest temperature and the heat of the lines printed, which
    // halves every kHeadCoolingSeconds of the register's clock.
    int headTemperature() const;
    static constexpr double kHeatPerLine = 0.25;   // degrees a printed line adds
    static constexpr double kMaxHeat = 40.0;        // above the rest temperature
    static constexpr int kHeadCoolingSeconds = 30; // the heat's half-life
    int lastPrintResult = 0;
    DeviceSensors sensors;
    std::optional<QDate> pendingDate;        // set by SetDate, waits for ConfirmDate (mode 6)
    std::optional<int> modeOverride;         // forces ECRMode (tests, service areas)
    std::optional<int> advancedModeOverride; // forces ECRAdvancedMode
    bool portLocked = false;
    uint64_t portLockOwner = 0;

    // --- Fiscal storage basics (the fiscal-storage area keeps its own state next to these).
    bool fsPresent = true;
    QString fsSerial;
    int fsLifeState = 3;

    // --- Presets for the tables and model-parameter areas.
    std::map<int, kelvane::DriverVariant> modelParams;
    TableCells tablePresets; // (table, row, field)
    // The cells a new register holds outside its tables' structure: table 1 keeps the print-form
    // settings in fields 16 and 29, which its structure does not list.
    static std::map<std::tuple<int, int, int>, kelvane::DriverVariant> defaultTableCells();

    // --- Paper, oldest first (bounded: the oldest lines go beyond kPaperLimit).
    static constexpr size_t kPaperLimit = 100000;
    const std::deque<PaperLine>& paper() const { return paper_; }
    // Puts the line on the paper and gives it to the print mechanism.
    void print(PaperLine line);
    void clearPaper() { paper_.clear(); }
    // The print mechanism working through the lines printed (print_mechanism.h): while it prints,
    // the sub-mode (ECRAdvancedMode) is 5.
    PrintMechanism& printer() { return printer_; }
    const PrintMechanism& printer() const { return printer_; }
    // Lines printed since the register was made (not lowered by the bound or by clearPaper).
    uint64_t printedCount() const { return printedCount_; }
    // Cancels the open receipt through the fiscal model and prints "ЧЕК АННУЛИРОВАН"; refuses
    // without an open receipt.
    Outcome cancelReceipt();

    // --- State of an area file, created on first use and dropped with the device.
    // T must be default-constructible; one object per type and device.
    template <typename T>
    T& state()
    {
        return areaStates_.get<T>();
    }

    // Set when the emulator is reset: instances still holding this device lose their link.
    bool retired = false;

private:
    EmulatorProfile profile_;
    qint64 clockOffsetMs_ = 0;
    std::deque<PaperLine> paper_;
    uint64_t printedCount_ = 0;
    PrintMechanism printer_;
    // The clock as milliseconds since the epoch (now() without the QDateTime).
    qint64 nowMSecs() const;
    // The head's heat above its rest temperature when it was last worked out, and when (the
    // clock's milliseconds).
    double headHeat_ = 0;
    qint64 headHeatAtMs_ = 0;
    double headHeatNow() const;
    double headHeatAt(qint64 atMs) const;
    int currentMode_ = 4;
    FiscalArchive archive_{*this};
};

} // namespace emu
