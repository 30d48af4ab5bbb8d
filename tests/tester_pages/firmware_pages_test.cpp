// The firmware, loader and SD-card pages against the emulated register: the three checks before
// a firmware update (the warnings, Cancel, the driver's own failures against the register's), the
// polled progress to its end, a failure or a cancellation; the loader's version; the copy of a
// loader or firmware file onto the SD card (sizes, blocks, the end block, the stop, a failed
// block) and formatting the card.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "platform/emulator/area_fiscal_storage.h"
#include "platform/emulator/area_sd_card.h"
#include "platform/emulator/device_status_state.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/service/fmu_firmware_update.h"
#include "tester/pages/service/fmu_loader.h"
#include "tester/pages/service/fmu_sd_card.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <sys/stat.h>

#include <functional>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using Kind = testsupport::ScriptedDialogs::Kind;

// Sets the port number that the emulator reports in its status, which is the value the update
// checks go by.
void setPort(int port)
{
    EmulatorControl::withDevice(
        [port](emu::EmulatedDevice& d) { d.state<emu::DeviceStatusState>().portNumber = port; });
}
// Sets the storage software version that FNGetVersion returns. The checks look for a lower-case
// marker in it.
void setFnVersion(const QString& version)
{
    EmulatorControl::withDevice([&](emu::EmulatedDevice& d) { emu::fiscalStorage(d).softVersion = version; });
}

class FirmwarePagesTest : public PageTest {
protected:
    // Bytes from i * 7 + i / 256 differ from one neighbour to the next, so a block that is lost or
    // put in the wrong place changes the copied data. QFile closes on return, so the data is on
    // disk before the path is used.
    QString binFile(const char* name, int size) const
    {
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i)
            data[i] = char(i * 7 + i / 256);
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }
    // Gives an empty array when the file cannot be opened, so a comparison against it then fails.
    static QByteArray fileData(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A copy of the card's state is taken inside withDevice, so later driver calls do not change
    // what the test reads.
    static emu::SdCardState card()
    {
        emu::SdCardState st;
        EmulatorControl::withDevice([&st](emu::EmulatedDevice& d) { st = emu::sdCard(d); });
        return st;
    }
    // The first line of each warning shown.
    QStringList warnings() const
    {
        QStringList out;
        // Only the OK/Cancel warnings count. Section 0 is the text before the first newline.
        for (const QString& text : dialogs_.texts(Kind::WarningOkCancelDefaultCancel))
            out << text.section(QLatin1Char('\n'), 0, 0);
        return out;
    }
};

// ---- Firmware update ----

const QString kNoDfu = QStringLiteral("Данный тип подключения не поддерживает прошивку по dfu.");
// This is the first line only. The full text is checked in TheWarningsReadAsTheyStand.
const QString kFnVersion = QStringLiteral("Установленная в ККТ версия ФН скорее всего");
const QString kSession = QStringLiteral("Смена не закрыта. Продолжить?");

TEST_F(FirmwarePagesTest, ChecksBeforeTheUpdateWarnAndCancelSendsNothingMore)
{
    // answers holds one queued reply per warning expected, warnings holds their first lines, and
    // calls holds the driver methods sent up to the stop.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::vector<bool> answers;
        QStringList warnings;
        QStringList calls;
    };
    // The full path: a status read, the storage version, a second status read for the session,
    // then the update.
    const QStringList all = {"GetECRStatus", "FNGetVersion", "GetECRStatus", "UpdateFirmware"};
    // A register code on a check, as with kNotInThisMode, skips that check. A driver failure such
    // as kNoConnection ends the sequence after the failed call.
    const std::vector<Case> cases = {
        {"USB, FFD 1.2 storage, session closed: no question",
         [] {
             setPort(1);
             setFnVersion("fn 1.2.9");
         },
         {},
         {},
         all},
        {"RS-232 warns whatever the method", [] { setFnVersion("fn_v_1_2"); }, {true}, {kNoDfu}, all},
        {"Cancel on the first warning", [] {}, {false}, {kNoDfu}, {"GetECRStatus"}},
        {"an upper-case marker is not recognised",
         [] {
             // The upper-case FN 1.2 draws the storage warning, where fn 1.2.9 in the first case
             // draws none.
             setPort(1);
             setFnVersion("FN 1.2");
         },
         {true},
         {kFnVersion},
         all},
        {"Cancel on the storage's warning",
         [] { setPort(1); },
         {false},
         {kFnVersion},
         {"GetECRStatus", "FNGetVersion"}},
        {"open session",
         [] {
             setPort(1);
             setFnVersion("fn 1.2");
             EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.sessionOpen = true; });
         },
         {false},
         {kSession},
         {"GetECRStatus", "FNGetVersion", "GetECRStatus"}},
        {"the register's error skips a check",
         [] {
             setPort(0);
             setFnVersion("fn 1.2");
             EmulatorControl::forceResult(Method::GetECRStatus, emu::codes::kNotInThisMode);
         },
         {},
         {},
         all},
        {"the driver's failure ends it",
         [] { EmulatorControl::forceResult(Method::FNGetVersion, emu::codes::kNoConnection); },
         {true},
         {kNoDfu},
         {"GetECRStatus", "FNGetVersion"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        dialogs_.clear();
        auto* p = open<TfmFirmwareUpdate>();
        // The same update method is chosen for every case. The RS-232 case still warns with it.
        p->cbUpdateMethod->setCurrentIndex(1);
        c.setUp();
        for (bool answer : c.answers)
            dialogs_.answerQuestions({answer});
        p->btnUpdateFirmware->click();
        EXPECT_EQ(warnings(), c.warnings);
        EXPECT_EQ(called(), c.calls);
        // The progress timer starts only when the sequence reached UpdateFirmware.
        EXPECT_EQ(p->Timer->isActive(), c.calls.endsWith("UpdateFirmware"));
        for (const auto& shown : dialogs_.shown())
            EXPECT_EQ(shown.title, QStringLiteral("Внимание!"));
    }
}

TEST_F(FirmwarePagesTest, TheI2CLinkAsksByTheSDCardSetting)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        // When this is empty, no warning is expected, and the ASSERT below then wants no texts at
        // all.
        QString secondLine; // of the warning; empty: none
        QStringList calls;
    };
    const std::vector<Case> cases = {
        {"card setting on",
         [] { EmulatorControl::presetTableValue(14, 1, 1, int32_t(1)); },
         QStringLiteral("Следует подключиться к УМ напрямую по MicroUSB"),
         {"GetECRStatus", "ReadTable"}},
        {"card setting off",
         [] { EmulatorControl::presetTableValue(14, 1, 1, int32_t(0)); },
         QStringLiteral("Прошейте через меню \"10. Сервис - SD-Карта"),
         {"GetECRStatus", "ReadTable"}},
        {"the register's reserve table 14 reads 0",
         [] {},
         QStringLiteral("Прошейте через меню \"10. Сервис - SD-Карта"),
         {"GetECRStatus", "ReadTable"}},
        {"the driver's failure ends it silently",
         [] { EmulatorControl::forceResult(Method::ReadTable, emu::codes::kNoConnection); },
         QString(),
         {"GetECRStatus", "ReadTable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        dialogs_.clear();
        auto* p = open<TfmFirmwareUpdate>();
        setPort(3);
        c.setUp();
        // Cancel is queued, so a warning that is shown ends the sequence before UpdateFirmware.
        dialogs_.answerQuestions({false});
        p->btnUpdateFirmware->click();
        const QStringList texts = dialogs_.texts(Kind::WarningOkCancelDefaultCancel);
        ASSERT_EQ(texts.size(), c.secondLine.isEmpty() ? 0 : 1);
        if (!texts.isEmpty()) {
            EXPECT_EQ(texts[0].section(QLatin1Char('\n'), 1, 1), c.secondLine);
        }
        EXPECT_EQ(called(), c.calls);
        // Call 1 is the ReadTable, and it asks for table 14, whose row 1 field 1 chooses the
        // warning's second line. With nothing preset it reads 0 and gives the same line as off.
        EXPECT_EQ(written(1, Prop::TableNumber), DriverVariant(14));
    }
}

TEST_F(FirmwarePagesTest, TheWarningsReadAsTheyStand)
{
    auto* p = open<TfmFirmwareUpdate>();
    // Three yes answers with an open session and the default port: all three warnings show, in
    // order.
    dialogs_.answerQuestions({true, true, true});
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) { d.sessionOpen = true; });
    p->btnUpdateFirmware->click();
    const QStringList texts = dialogs_.texts(Kind::WarningOkCancelDefaultCancel);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0],
              kNoDfu + QStringLiteral("\nВыберите xmodem или подключите аппарат по USB.\nВсе равно продолжить?"));
    EXPECT_EQ(texts[1], kFnVersion + QStringLiteral("\nнесовместима c прошивкой для ФФД 1.2.\n"
                                                    "Если вы пытаетесь установить прошивку \n"
                                                    "для ФФД 1.2, то это может привести к \nблокировке ККТ.\n"
                                                    "Вы уверены, что хотите продолжить?"));
    // In "несовместима c", the word takes indexes 0 to 11 and the space index 12, so index 13 is
    // the letter, which must be the Latin c.
    EXPECT_EQ(texts[1].section(QLatin1Char('\n'), 1, 1).at(13), QLatin1Char('c')) << "a Latin c";
    EXPECT_EQ(texts[2], kSession);
}

TEST_F(FirmwarePagesTest, TheTimerShowsTheProgressUntilTheUpdateEnds)
{
    auto* p = open<TfmFirmwareUpdate>();
    setPort(1);
    setFnVersion("fn 1.2");
    p->edtFileName->setText(binFile("fw.bin", 1000));
    p->btnUpdateFirmware->click();
    // Call 3 is UpdateFirmware. Method 0 and the file name are passed as set on the page.
    EXPECT_EQ(written(3, Prop::UpdateFirmwareMethod), DriverVariant(0));
    EXPECT_EQ(written(3, Prop::FileName), DriverVariant(p->edtFileName->text()));
    QStringList shown;
    // Ticks are driven by hand, and at most ten are taken, so a timer that never stops cannot hang
    // the test.
    while (p->Timer->isActive() && shown.size() < 10) {
        p->TimerTimer();
        shown << p->edtFWUpdateStatus->text();
    }
    // Status 1 repeats with the percentage while loading. Status 0 ends it and stops the timer.
    EXPECT_EQ(shown, (QStringList{"1, Загрузка: 25%", "1, Загрузка: 50%", "1, Загрузка: 75%", "1, Загрузка: 100%",
                                  "0, Прошивка обновлена"}));
}

TEST_F(FirmwarePagesTest, AStatusOtherThanInProgressStopsTheTimerAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(TfmFirmwareUpdate*)> before; // the start
        std::function<void(TfmFirmwareUpdate*)> after;  // the first tick
        QString shown;
    };
    const auto none = [](TfmFirmwareUpdate*) {};
    const std::vector<Case> cases = {
        {"DFU without USB", none, none, QStringLiteral("3, Устройство DFU не найдено")},
        {"no file", [](TfmFirmwareUpdate* p) { p->edtFileName->setText(QStringLiteral("/nonexistent/fw.bin")); }, none,
         QStringLiteral("3, Файл прошивки не найден")},
        {"cancelled", [](TfmFirmwareUpdate*) { setPort(1); },
         [](TfmFirmwareUpdate* p) { p->btnCancelFirmwareUpdate->click(); }, QStringLiteral("2, Обновление прервано")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        auto* p = open<TfmFirmwareUpdate>();
        setFnVersion("fn 1.2");
        p->edtFileName->setText(binFile("fw.bin", 100));
        c.before(p);
        p->btnUpdateFirmware->click();
        c.after(p);
        // The update must have started its timer, or the single tick below would test nothing.
        ASSERT_TRUE(p->Timer->isActive());
        p->TimerTimer();
        // Status 3, not found, or status 2, cancelled, stops the timer on the first tick. No
        // second tick is needed.
        EXPECT_EQ(p->edtFWUpdateStatus->text(), c.shown);
        EXPECT_FALSE(p->Timer->isActive());
    }
}

TEST_F(FirmwarePagesTest, FileNameFromTheDialog)
{
    auto* p = open<TfmFirmwareUpdate>();
    p->edtFileName->setText(QStringLiteral("old.bin"));
    // The first answer is an empty name, meaning the dialog was cancelled. The second is a chosen
    // file.
    dialogs_.answerFiles({QString(), QStringLiteral("/tmp/new.bin")});
    p->btnOpenFile->click();
    EXPECT_EQ(p->edtFileName->text(), QStringLiteral("old.bin"));
    // The dialog opens at the current text of the field.
    EXPECT_EQ(dialogs_.shown().last().request.directory, QStringLiteral("old.bin"));
    EXPECT_TRUE(testsupport::filterShows(dialogs_.shown().last().request.filter, QStringLiteral("firmware")))
        << "a file without an extension is listed";
    p->btnOpenFile->click();
    EXPECT_EQ(p->edtFileName->text(), QStringLiteral("/tmp/new.bin"));
    // Choosing a file sends nothing to the register.
    EXPECT_TRUE(called().isEmpty());
}

// ---- Loader ----

TEST_F(FirmwarePagesTest, LoaderVersion)
{
    auto* p = open<TfmLoader>();
    p->btnReadLoaderVersion->click();
    EXPECT_EQ(p->edtLoaderVersion->text(), QStringLiteral("L.2.3 15.06.2021"));
    p->edtLoaderVersion->setText(QStringLiteral("прежняя"));
    // A failed read leaves the field as it was.
    checkFailures(p, {{&TfmLoader::btnReadLoaderVersion, Method::ReadLoaderVersion}},
                  {.after = [](TfmLoader* l, const auto&) {
                      EXPECT_EQ(l->edtLoaderVersion->text(), QStringLiteral("прежняя"));
                  }});
}

// ---- SD card ----

TEST_F(FirmwarePagesTest, LoaderSizesDecideTheBlocksAndTheEndBlock)
{
    struct Case {
        int size;
        int blocks; // data blocks
        bool endBlock;
    };
    // 28672 is 224 blocks of 128 bytes exactly, so there is no end block. 28673 needs a 225th
    // block holding one byte, followed by an empty end block numbered 225.
    const Case cases[] = {{28672, 224, false}, {28673, 225, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EmulatorControl::reset();
        auto* p = open<TfmSDCard>();
        const QString name = binFile("loader.bin", c.size);
        dialogs_.answerFiles({name});
        p->btnWriteLoader->click();
        const emu::SdCardState st = card();
        ASSERT_EQ(int(st.blocks.size()), c.blocks + (c.endBlock ? 1 : 0));
        EXPECT_EQ(st.blocks.front().number, 0);
        EXPECT_EQ(st.blocks[size_t(c.blocks - 1)].number, c.blocks - 1);
        // The last data block holds the remainder of the size divided by 128, or a full 128 when
        // the size divides evenly: 28673 % 128 = 1.
        EXPECT_EQ(st.blocks[size_t(c.blocks - 1)].data.size(), c.size % 128 ? c.size % 128 : 128);
        if (c.endBlock) {
            EXPECT_TRUE(st.blocks.back().data.isEmpty());
            EXPECT_EQ(st.blocks.back().number, c.blocks);
        }
        EXPECT_EQ(st.files.at(emu::SdCardState::kLoader).data, fileData(name)) << "every byte as it is";
        EXPECT_EQ(called().first(), QStringLiteral("GetECRStatus"));
        // Call 1 is the copy's first driver call after the status, and it marks the file as type
        // 0.
        EXPECT_EQ(written(1, Prop::FileType), DriverVariant(0));
        EXPECT_TRUE(p->lblSuccess->isVisibleTo(p));
        EXPECT_EQ(p->lblSuccess->text(), QStringLiteral("Запись прошла успешно"));
        EXPECT_EQ(p->lblLoading->text(), QStringLiteral("Загрузка: 100%"));
        EXPECT_EQ(p->Progress->value(), 100);
        EXPECT_FALSE(p->btnStop->isEnabled());
        // Every control except Stop is enabled again once the copy ends.
        EXPECT_TRUE(allEnabled(p, p->btnStop));
    }
}

TEST_F(FirmwarePagesTest, TooSmallAFileIsRefusedBeforeAnyBlock)
{
    auto* p = open<TfmSDCard>();
    // Each size is one byte below what is accepted, 28671 for the loader and 491519 for firmware.
    // Both are refused with the same text before any block is sent.
    dialogs_.answerFiles({binFile("small.bin", 28671), binFile("fw.bin", 491519)});
    p->btnWriteLoader->click();
    p->btnWriteFirmware->click();
    EXPECT_EQ(dialogs_.texts(Kind::Error), (QStringList{"Invalid file size", "Invalid file size"}));
    for (const auto& shown : dialogs_.shown()) {
        if (shown.kind == Kind::Open) {
            EXPECT_TRUE(testsupport::filterShows(shown.request.filter, QStringLiteral("loader")))
                << "a file without an extension is listed";
        }
    }
    EXPECT_FALSE(called().contains(QStringLiteral("LoadBlockOnSDCard")));
    EXPECT_FALSE(p->lblSuccess->isVisibleTo(p));
    EXPECT_TRUE(allEnabled(p, p->btnStop));

    // A cancelled dialog sends nothing.
    EmulatorControl::clearJournal();
    dialogs_.answerFiles({QString()});
    p->btnWriteLoader->click();
    EXPECT_TRUE(called().isEmpty());
}

// A copy refused after the register was asked (its status, blocks already sent): the panel
// behind the error box shows the refusal, with no frame, not the success of the calls before it.
TEST_F(FirmwarePagesTest, ARefusedCopyShowsItsRefusalOnThePanel)
{
    const QString fifo = dir_.filePath(QStringLiteral("fifo"));
    // A FIFO that the copy will try to read as a file. 0600 lets only the owner use it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* name;
        QString file;
        // Because blocks are counted up from 1, a 0 here never matches, so no stop is pressed.
        int stopAtBlock; // the block at whose sending "Прервать" is pressed (0: none)
    };
    const Case cases[] = {
        {"too small a loader", binFile("small.bin", 28671), 0},
        {"a FIFO", fifo, 0},
        {"a stop in the middle of the copy", binFile("loader.bin", 28700), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        auto* p = open<TfmSDCard>();
        window_->show();
        int blocks = 0;
        EmulatorControl::script(Method::LoadBlockOnSDCard, [p, &blocks, &c](emu::CallContext& ctx) {
            if (++blocks == c.stopAtBlock)
                testsupport::queueClick(p->btnStop);
            return ctx.runDefault();
        });
        // Errors already shown are counted first, so the test can tell that this copy adds exactly
        // one.
        const qsizetype shown = errors().size();
        dialogs_.answerFiles({c.file});
        p->btnWriteLoader->click();
        ASSERT_EQ(errors().size(), shown + 1);
        EXPECT_EQ(called().first(), QStringLiteral("GetECRStatus"));
        // The panel repeats the error box's text, with both frame fields empty and only a time in
        // milliseconds.
        EXPECT_EQ(panel(), errors().last());
        EXPECT_EQ(window_->edtInput->text(), QString());
        EXPECT_EQ(window_->edtOutput->text(), QString());
        EXPECT_TRUE(window_->edtTime->text().endsWith(QStringLiteral(" мс")));
    }
}

TEST_F(FirmwarePagesTest, EndBlockOnAD3Register)
{
    emu::EmulatorProfile d3 = emu::EmulatorProfile::defaults();
    d3.softVersion = QStringLiteral("D.3");
    struct Case {
        const char* name;
        QPushButton* TfmSDCard::*button;
        int size;
        bool endBlock;
    };
    // On this firmware version a loader gets no end block, while firmware still does. 491521 bytes
    // need (491521 + 127) / 128 = 3841 data blocks, plus the end block.
    const Case cases[] = {{"a loader: none", &TfmSDCard::btnWriteLoader, 28673, false},
                          {"firmware: as on any register", &TfmSDCard::btnWriteFirmware, 491521, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset(d3);
        auto* p = open<TfmSDCard>();
        dialogs_.answerFiles({binFile("file.bin", c.size)});
        (p->*c.button)->click();
        const emu::SdCardState st = card();
        const int data = (c.size + 127) / 128;
        EXPECT_EQ(int(st.blocks.size()), data + (c.endBlock ? 1 : 0));
        // After the reset the card holds one file. It is closed only when an end block was sent.
        EXPECT_EQ(st.files.begin()->second.closed, c.endBlock);
    }
}

TEST_F(FirmwarePagesTest, StopOrFailureInTheMiddleOfTheCopy)
{
    auto* p = open<TfmSDCard>();
    window_->show();
    const QString name = binFile("loader.bin", 28700);
    int n = 0;
    bool stopOn = false;
    EmulatorControl::script(Method::LoadBlockOnSDCard, [p, &n, &stopOn](emu::CallContext& ctx) {
        // This is set on every block sent, so it shows the state at the last one: Stop enabled and
        // the firmware button disabled while the copy runs.
        stopOn = p->btnStop->isEnabled() && !p->btnWriteFirmware->isEnabled();
        // The click is queued while the third block is being sent, and the copy stops after it, so
        // three blocks stay on the card.
        if (++n == 3)
            testsupport::queueClick(p->btnStop);
        return ctx.runDefault();
    });
    dialogs_.answerFiles({name});
    p->btnWriteLoader->click();
    EXPECT_TRUE(stopOn);
    EXPECT_EQ(dialogs_.texts(Kind::Error), QStringList{"Операция отменена"});
    EXPECT_EQ(card().blocks.size(), 3u) << "the blocks sent stay on the card";
    EXPECT_FALSE(p->lblSuccess->isVisibleTo(p));
    EXPECT_FALSE(p->btnStop->isEnabled());

    // Dialogs from the stopped copy are cleared, so shown() counts only this copy's dialogs.
    dialogs_.clear();
    n = 0;
    EmulatorControl::script(Method::LoadBlockOnSDCard, [&n](emu::CallContext& ctx) {
        // The third block fails with a register code. Here no error box appears: the failure goes
        // to the label and the panel.
        return ++n == 3 ? emu::codes::kNotInThisMode : ctx.runDefault();
    });
    dialogs_.answerFiles({name});
    p->btnWriteLoader->click();
    EXPECT_EQ(dialogs_.shown().size(), 1) << "only the file dialog";
    EXPECT_TRUE(p->lblSuccess->isVisibleTo(p));
    EXPECT_EQ(p->lblSuccess->text(), QStringLiteral("Ошибка: ") + emu::codes::describe(emu::codes::kNotInThisMode));
    EXPECT_EQ(panel(), panelText(emu::codes::kNotInThisMode));
    EXPECT_TRUE(allEnabled(p, p->btnStop));
}

// The copy's percentage stands once, in "Загрузка: N%": the bar beside it shows none of its own.
TEST_F(FirmwarePagesTest, TheCopysPercentageShowsOnce)
{
    auto* p = open<TfmSDCard>();
    // At start the label shows 0%, and the progress bar must not show a percentage text of its
    // own.
    EXPECT_EQ(p->lblLoading->text(), QStringLiteral("Загрузка: 0%"));
    EXPECT_FALSE(p->Progress->isTextVisible() && !p->Progress->text().isEmpty()) << p->Progress->text().toStdString();
}

TEST_F(FirmwarePagesTest, FormattingTheCardSendsFE04AndEmptiesIt)
{
    auto* p = open<TfmSDCard>();
    // A loader is written first, so the card has blocks and a file for formatting to remove.
    dialogs_.answerFiles({binFile("loader.bin", 28672)});
    p->btnWriteLoader->click();
    ASSERT_FALSE(card().blocks.empty());
    EmulatorControl::clearJournal();
    p->btnFormatSDCard->click();
    EXPECT_EQ(called(), QStringList{"ExchangeBytes"});
    EXPECT_EQ(written(0, Prop::TransferBytes), DriverVariant(QStringLiteral("FE 04 00 00 00 00")));
    EXPECT_EQ(written(0, Prop::BinaryConversion), DriverVariant(1));
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_TRUE(card().blocks.empty());
    EXPECT_TRUE(card().files.empty());
    // Stop is passed as the stop button for the failure checks.
    checkFailures(p, {{&TfmSDCard::btnFormatSDCard, Method::ExchangeBytes}}, {.stopButtons = {&TfmSDCard::btnStop}});
}

} // namespace
