// The page "Архив ФН": the archive export through the driver's file (both kinds, byte for byte),
// the file name asked about before it is replaced, the range check, the stop; the notification
// export: the report file byte for byte, the range and count rules, the confirmations, a stop,
// a bad CRC, a failed confirmation; the failures of every operation.
#include "tests/support/page_test_fixture.h"
#include "tests/support/queued_input.h"

#include "common/version_info.h"
#include "platform/emulator/area_marking.h"
#include "platform/emulator/emulated_device.h"
#include "platform/emulator/emulator_codes.h"
#include "tester/pages/fiscal-storage/fmu_fn_archive.h"
#include "tests/support/error_text.h"
#include "tests/support/test_data.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <zlib.h>

namespace {

using emu::EmulatorControl;
using kelvane::Method;
using kelvane::Prop;
using Kind = testsupport::ScriptedDialogs::Kind;

// Returns the whole content, or an empty array when the file cannot be opened; tests that need the
// file to exist check it separately with QFile::exists.
QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The notification report as this build writes it: the expected file with the program's own
// version in its program-name field and the CRC-32 made again.
QByteArray withThisVersion(QByteArray report)
{
    // A report shorter than 375 bytes has no room for the name field and the CRC that this
    // rewrites, so it comes back unchanged.
    if (report.size() < 375)
        return report;
    // The name is padded with spaces, or cut, to exactly 256 bytes so replace() keeps the report's
    // length. For example, a 30-byte name gets 226 trailing spaces.
    QByteArray name = QByteArray("Quenvald: Pennex ") + GetFileVersionInfoStr().toLatin1();
    name = name.leftJustified(256, ' ', true);
    // The program-name field occupies bytes 66 to 321 of the report.
    report.replace(66, 256, name);
    const auto* bytes = reinterpret_cast<const Bytef*>(report.constData());
    // The CRC-32 covers every byte except its own four at 371 to 374. It runs over bytes 0 to 370,
    // then continues the same running value from byte 375 to the end.
    uLong crc = crc32_z(0L, Z_NULL, 0);
    crc = crc32_z(crc, bytes, 371);
    crc = crc32_z(crc, bytes + 375, z_size_t(report.size() - 375));
    // The CRC is stored least significant byte first, so a CRC of 0x11223344 is written as 44 33
    // 22 11.
    for (int i = 0; i < 4; ++i)
        report[371 + i] = char((crc >> (8 * i)) & 0xFF);
    return report;
}

// Fixture for the archive page. Every call to page() goes through open<TfmFNArchive>(), so tests
// that reset the emulator inside a loop ask for the page again after each reset.
class FnArchivePageTest : public PageTest {
protected:
    TfmFNArchive* page()
    {
        auto* p = open<TfmFNArchive>();
        return p;
    }
    // Paths point inside dir_, the same directory files() lists, so a test can see everything the
    // page wrote or left there.
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    // The storage serial from the emulated device; the default names the page proposes in its save
    // dialogs begin with it.
    static QString fsSerial()
    {
        QString serial;
        device([&](emu::EmulatedDevice& d) { serial = d.fsSerial; });
        return serial;
    }
    // The numbers of the notifications the storage has recorded as confirmed, in the order it
    // keeps them.
    static std::vector<int32_t> confirmedNumbers()
    {
        std::vector<int32_t> numbers;
        device([&](emu::EmulatedDevice& d) {
            for (const auto& c : emu::markingState(d).confirmed)
                numbers.push_back(c.number);
        });
        return numbers;
    }
    // The storage's notifications numbered from `first`, each of `size` bytes.
    static void notifications(int first, int count, int size = 100)
    {
        // Clears the existing notifications first, so a count of 0 leaves the storage with none.
        // Each notification is built by emu::makeNotification for its own number and the given
        // size.
        device([&](emu::EmulatedDevice& d) {
            auto& m = emu::markingState(d);
            m.notifications.clear();
            for (int i = 0; i < count; ++i)
                m.notifications.push_back({first + i, emu::makeNotification(first + i, size)});
        });
    }
    void exportRange(TfmFNArchive* p, int first, int last)
    {
        p->seFirstDocumentNumber->setValue(first);
        p->seLastDocumentNumber->setValue(last);
        p->btnReadFNArchive->click();
    }
    // Hidden files are listed too, so a file beginning with a dot also counts as left behind.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(FnArchivePageTest, FileNamesAndPercentages)
{
    using namespace fmuFNArchive;
    // The serial is trimmed and zero-padded to 16 digits, and each number to at least two digits:
    // " 123 " with 1 and 25 gives "Arc_0000000000000123_01_25", while 100 and 2000 stay as they
    // are.
    EXPECT_EQ(GetDefaultFileName(" 123 ", 1, 25), "Arc_0000000000000123_01_25");
    EXPECT_EQ(GetDefaultFileName("9999078900012345", 100, 2000), "Arc_9999078900012345_100_2000");
    // A serial that is not an integer makes the name fail, with this text.
    EXPECT_EQ(errorOf([] { GetDefaultFileName("12AB", 1, 2); }), "Некорректное целое число: \"12AB\"");

    const struct {
        const char* chosen;
        int type;
        const char* written;
    } names[] = {{"arc", 0, "arc.crpt"},
                 {"arc", 1, "arc.txt"},
                 {"arc.crpt", 0, "arc.crpt"},
                 {"arc.CRPT", 0, "arc.CRPT"},
                 {"arc.txt", 0, "arc.txt.crpt"},
                 {"arc.crpt", 1, "arc.crpt.txt"},
                 {"/d/a.b/arc", 1, "/d/a.b/arc.txt"}};
    // The type's extension (.crpt for 0, .txt for 1) is added unless the name already ends with
    // it, in any letter case. So "arc.CRPT" stays as it is, "arc.txt" with type 0 becomes
    // "arc.txt.crpt", and the dot in a directory name like "a.b" does not count.
    for (const auto& n : names)
        EXPECT_EQ(ArchiveFileName(n.chosen, n.type), n.written) << n.chosen;

    // Halves go to the even neighbour: 12.5 -> 12, 37.5 -> 38, 62.5 -> 62, 87.5 -> 88.
    QStringList eighths;
    // Percentages of i out of 8, rounded half to even as the comment above lists; 1 of 3 is 33.33
    // and shows as 33%.
    for (int i = 1; i <= 8; ++i)
        eighths << PercentText(i, 8);
    EXPECT_EQ(eighths, QStringList({"12%", "25%", "38%", "50%", "62%", "75%", "88%", "100%"}));
    EXPECT_EQ(PercentText(1, 3), "33%");

    EXPECT_EQ(NotificationFileName("9999078900012345", 2, 14), "9999078900012345_2_14");
    // The literal is split after \x01 so the hex escape does not swallow the following "99".
    // Slashes, backslashes, the colon, the control character and the newline are dropped, leaving
    // "....C99".
    EXPECT_EQ(NotificationFileName("../..\\C:\x01"
                                   "99\n",
                                   1, 1),
              "....C99_1_1");
}

// Filter 1 of the save dialog chooses the .crpt kind (type 0) and filter 2 the .txt kind (type 1).
// A typed name that already carries the extension is written as typed.
TEST_F(FnArchivePageTest, ArchiveExportSavesTheDriversFileOfEitherKind)
{
    const struct {
        int filter;
        const char* typed;
        const char* written;
        int type;
        const char* expected;
    } cases[] = {{1, "arc", "arc.crpt", 0, "fn_archive_1_3.crpt"},
                 {2, "arc", "arc.txt", 1, "fn_archive_1_3.txt"},
                 {1, "typed.crpt", "typed.crpt", 0, "fn_archive_1_3.crpt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // Resets before every case, so each case starts from the same emulated archive and a
        // journal holding only its own calls.
        EmulatorControl::reset();
        auto* p = page();
        dialogs_.clear();
        dialogs_.answerFiles({path(c.typed)});
        dialogs_.answerFilters({c.filter});
        QStringList percents;
        // The script records the percentage label just before each archive item is read, then lets
        // the emulator answer as usual.
        EmulatorControl::script(Method::FNReadArchiveItem, [&](emu::CallContext& ctx) {
            percents << p->lblPercent->text();
            return ctx.runDefault();
        });
        exportRange(p, 1, 3);
        EmulatorControl::clearScript(Method::FNReadArchiveItem);

        // The expected call order: the status, a reset, the start of reading, one item for each
        // document 1 to 3, and finally the save of the file.
        EXPECT_EQ(called(), QStringList({"FNGetStatus", "ResetECR", "FNBeginReadArchive", "FNReadArchiveItem",
                                         "FNReadArchiveItem", "FNReadArchiveItem", "FNSaveArchive"}));
        const emu::JournalEntry save = lastCall("FNSaveArchive");
        EXPECT_EQ(std::get<QString>(*save.written(Prop::FileName)), path(c.written));
        EXPECT_EQ(std::get<int32_t>(*save.written(Prop::FNArchiveType)), c.type);
        EXPECT_EQ(std::get<bool>(*save.written(Prop::MarkingOnly)), false);
        // FNSaveArchive writes the file, and its bytes must equal the stored reference file for
        // the chosen kind.
        EXPECT_EQ(readFile(path(c.written)), readFile(testDataDir() + "/" + c.expected));

        ASSERT_EQ(dialogs_.count(Kind::Save), 1);
        const dialogs::FileRequest& request = dialogs_.shown().first().request;
        // The proposed name is GetDefaultFileName's result for the storage serial and the range 1
        // to 3.
        EXPECT_EQ(request.directory, "Arc_" + fsSerial() + "_01_03");
        EXPECT_EQ(request.filter, "Отчет о считывании ФД (*.crpt);;Отчет о считывании ФД (*.txt)");
        EXPECT_FALSE(request.confirmOverwrite); // the page asks about the name it writes
        EXPECT_EQ(dialogs_.texts(Kind::Information), QStringList{"Файл успешно сохранен"});
        // The label read before each item shows 0/3, 1/3 and 2/3, which round to 0%, 33% and 67%;
        // after the third item it shows 3/3, or 100%.
        EXPECT_EQ(percents, QStringList({"0%", "33%", "67%"}));
        EXPECT_EQ(p->lblPercent->text(), "100%");
        EXPECT_EQ(p->Progress->maximum(), 3);
        EXPECT_EQ(p->Progress->value(), 3) << "full when the last document is read";
        EXPECT_FALSE(p->btnStop->isEnabled());
        // Once the export ends, every control except Stop is enabled again, and Stop itself is
        // disabled.
        EXPECT_TRUE(allEnabled(p, p->btnStop));
        // Removing the written file means the next case does not meet an existing file and the
        // overwrite question it would trigger.
        QFile::remove(path(c.written));
    }
}

// The export's percentage stands once on the page: in its label, the bar beside it without a text
// of its own; before, during and after an export.
TEST_F(FnArchivePageTest, ThePercentageShowsOnce)
{
    // Collects every visible percentage text: labels whose text ends in '%', plus the bar's own
    // text when the bar shows one. Each check expects exactly one entry.
    const auto percentages = [](const TfmFNArchive* p) {
        QStringList shown;
        for (const QLabel* label : p->findChildren<QLabel*>())
            if (label->isVisibleTo(p) && label->text().endsWith(QLatin1Char('%')))
                shown << label->text();
        if (p->Progress->isVisibleTo(p) && p->Progress->isTextVisible() && !p->Progress->text().isEmpty())
            shown << p->Progress->text();
        return shown;
    };
    auto* p = page();
    EXPECT_EQ(percentages(p), QStringList{"0%"});
    QList<QStringList> during;
    EmulatorControl::script(Method::FNReadArchiveItem, [&](emu::CallContext& ctx) {
        during << percentages(p);
        return ctx.runDefault();
    });
    dialogs_.answerFiles({path("arc")});
    exportRange(p, 1, 2);
    // With two documents, the label reads 0% before the first item and 50% before the second.
    EXPECT_EQ(during, (QList<QStringList>{{"0%"}, {"50%"}}));
    EXPECT_EQ(percentages(p), QStringList{"100%"});
}

TEST_F(FnArchivePageTest, MarkingOnlyKeepsReceiptsWithTag1162)
{
    auto* p = page();
    // The box sets MarkingOnly on the save call. No document in the range carries the tag, so the
    // .txt file is written but empty.
    p->chkIncludeMarkingOnly->setChecked(true);
    dialogs_.answerFiles({path("arc")});
    dialogs_.answerFilters({2});
    exportRange(p, 1, 3);
    EXPECT_EQ(std::get<bool>(*lastCall("FNSaveArchive").written(Prop::MarkingOnly)), true);
    // No document of the range carries the tag.
    EXPECT_TRUE(QFile::exists(path("arc.txt")));
    EXPECT_TRUE(readFile(path("arc.txt")).isEmpty());
}

TEST_F(FnArchivePageTest, TheFinalNameIsAskedAboutBeforeItIsReplaced)
{
    // Creates arc.crpt with known content beforehand, so the test can tell whether the export
    // replaced it.
    auto* p = page();
    {
        QFile old(path("arc.crpt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old archive");
    }
    // "arc" typed with the first filter writes arc.crpt: the page asks about that file.
    dialogs_.answerFiles({path("arc")});
    dialogs_.answerQuestions({false});
    exportRange(p, 1, 2);
    ASSERT_EQ(dialogs_.count(Kind::WarningYesNoDefaultNo), 1);
    // The question names the final file, with its extension added, not the typed "arc".
    EXPECT_TRUE(dialogs_.texts(Kind::WarningYesNoDefaultNo).first().startsWith("arc.crpt"));
    // Answering No ends the export before any reading: only the status call was made, and the old
    // content remains.
    EXPECT_EQ(called(), QStringList{"FNGetStatus"});
    EXPECT_EQ(readFile(path("arc.crpt")), QByteArray("old archive"));

    EmulatorControl::clearJournal();
    dialogs_.clear();
    dialogs_.answerFiles({path("arc")});
    dialogs_.answerQuestions({true});
    // Answering Yes lets the export continue to FNSaveArchive, which replaces the old content.
    exportRange(p, 1, 2);
    EXPECT_EQ(dialogs_.count(Kind::WarningYesNoDefaultNo), 1);
    EXPECT_TRUE(called().contains("FNSaveArchive"));
    EXPECT_NE(readFile(path("arc.crpt")), QByteArray("old archive"));

    // A name that does not exist yet is not asked about.
    dialogs_.clear();
    dialogs_.answerFiles({path("new")});
    exportRange(p, 1, 2);
    EXPECT_EQ(dialogs_.count(Kind::WarningYesNoDefaultNo), 0);
    EXPECT_TRUE(QFile::exists(path("new.crpt")));
}

TEST_F(FnArchivePageTest, ArchiveRangeAndSerialAreCheckedBeforeTheLoop)
{
    auto* p = page();
    dialogs_.answerFiles({path("arc")});
    // A last number below the first is refused after the save dialog (one dialog shown) but before
    // any reading: only the status call appears.
    exportRange(p, 10, 9);
    EXPECT_EQ(errors(), QStringList{"Номер последнего документа не может быть меньше номера первого документа"});
    EXPECT_EQ(dialogs_.count(Kind::Save), 1);
    EXPECT_EQ(called(), QStringList{"FNGetStatus"});

    // A serial that is no number fails the proposed name, before the dialog.
    dialogs_.clear();
    // A serial that is not a number breaks the default name, so no dialog is opened at all.
    device([](emu::EmulatedDevice& d) { d.fsSerial = QStringLiteral("12AB"); });
    exportRange(p, 1, 2);
    EXPECT_EQ(errors(), QStringList{"Некорректное целое число: \"12AB\""});
    EXPECT_EQ(dialogs_.count(Kind::Save), 0);

    // A cancelled dialog ends the export.
    dialogs_.clear();
    device([](emu::EmulatedDevice& d) { d.fsSerial = QStringLiteral("9999078900012345"); });
    EmulatorControl::clearJournal();
    // An empty answer to the dialog counts as a cancel: the export ends silently after the status
    // call, and the controls are enabled again.
    dialogs_.answerFiles({QString()});
    exportRange(p, 1, 2);
    EXPECT_EQ(called(), QStringList{"FNGetStatus"});
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(allEnabled(p, p->btnStop));
}

TEST_F(FnArchivePageTest, StopInTheArchiveLoopSavesNothingAndSaysNothing)
{
    auto* p = page();
    window_->show();
    bool stopOn = false, othersOff = false;
    EmulatorControl::script(Method::FNReadArchiveItem, [&](emu::CallContext& ctx) {
        const int32_t code = ctx.runDefault();
        // After document 2 is read, the script notes that Stop is enabled and two other buttons
        // are disabled, then queues a click on Stop. The page sees the click before asking for
        // document 3, so exactly two items are read and nothing is saved.
        if (ctx.getInt(Prop::DocumentNumber) == 2) {
            stopOn = p->btnStop->isEnabled();
            othersOff = !p->btnReadLastDoc->isEnabled() && !p->btnSaveNotifications->isEnabled();
            testsupport::queueClick(p->btnStop);
        }
        return code;
    });
    dialogs_.answerFiles({path("arc")});
    exportRange(p, 1, 4);
    EXPECT_TRUE(stopOn);
    EXPECT_TRUE(othersOff);
    EXPECT_EQ(called().count("FNReadArchiveItem"), 2);
    EXPECT_FALSE(called().contains("FNSaveArchive"));
    // The stop leaves no file of any kind in the directory and shows no message.
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_FALSE(p->btnStop->isEnabled());
    EXPECT_TRUE(allEnabled(p, p->btnStop));
}

TEST_F(FnArchivePageTest, ReadLastDocAndNotificationCountFillTheirFields)
{
    auto* p = page();
    // ReadLastDoc puts the archive's last document number into the last-number box.
    p->btnReadLastDoc->click();
    uint32_t last = 0;
    device([&](emu::EmulatedDevice& d) { last = d.archive().lastNumber(); });
    EXPECT_EQ(p->seLastDocumentNumber->value(), int(last));

    // With notifications 5 to 8 in storage, the count button fills in first 5 and count 4 from
    // FNBeginReadNotifications, after a status call.
    notifications(5, 4);
    p->btnGetNotificationCount->click();
    EXPECT_EQ(p->edtFirstNotification->text(), "5");
    EXPECT_EQ(p->edtNotificationCount->text(), "4");
    EXPECT_EQ(called(), QStringList({"FNGetStatus", "FNBeginReadNotifications"}));
    EXPECT_FALSE(p->btnStop->isEnabled());

    // The two edits are used only when not everything is exported.
    EXPECT_TRUE(p->chkDownloadAll->isChecked());
    EXPECT_FALSE(p->edtFirstNotification->isEnabled());
    p->chkDownloadAll->click();
    EXPECT_TRUE(p->edtFirstNotification->isEnabled());
    EXPECT_TRUE(p->edtNotificationCount->isEnabled());
}

TEST_F(FnArchivePageTest, NotificationExportWritesTheReportAndConfirmsEach)
{
    auto* p = page(); // the storage's three notifications: 100, 300 and 180 bytes
    dialogs_.answerFiles({path("n.crpt2")});
    p->btnSaveNotifications->click();

    ASSERT_EQ(dialogs_.count(Kind::Save), 1);
    const dialogs::FileRequest& request = dialogs_.shown().first().request;
    EXPECT_EQ(request.directory, fsSerial() + "_1_3");
    EXPECT_EQ(request.defaultSuffix, "crpt2");
    EXPECT_TRUE(testsupport::filterShows(request.filter, "notifications")) << "a file without an extension is listed";
    // The reference file is given this build's version and a recomputed CRC through
    // withThisVersion, so it need not change when the version does.
    EXPECT_EQ(readFile(path("n.crpt2")), withThisVersion(readFile(testDataDir() + "/fn_notifications_1_3.crpt2")));
    EXPECT_EQ(dialogs_.texts(Kind::Information), QStringList{"Файл успешно сохранен"});

    // One block for the first, three for the second, two for the third; then one confirmation
    // each, with the check sum the storage keeps.
    const QStringList calls = called();
    EXPECT_EQ(calls.count("FNReadNotificationBlock"), 6);
    EXPECT_EQ(calls.count("FNConfirmNotificationRead"), 3);
    EXPECT_EQ(calls.last(), "FNConfirmNotificationRead");
    // Each of the three notifications is confirmed in order, and the storage then holds none.
    EXPECT_EQ(confirmedNumbers(), (std::vector<int32_t>{1, 2, 3}));
    int left = -1;
    device([&](emu::EmulatedDevice& d) { left = int(emu::markingState(d).notifications.size()); });
    EXPECT_EQ(left, 0);
    EXPECT_EQ(p->lblPercent->text(), "100%");
    EXPECT_EQ(p->Progress->maximum(), 6);
    EXPECT_TRUE(allEnabled(p, p->btnStop));
}

TEST_F(FnArchivePageTest, NotificationRangeAndCountRules)
{
    const struct {
        const char* name;
        bool all;
        const char* first;
        const char* count;
        int storageFirst;
        std::vector<int32_t> exported;
        const char* error;
    } cases[] = {
        {"first before the storage's: the count shrinks", false, "1", "3", 2, {2, 3}, nullptr},
        {"numbers below the first are skipped", false, "3", "2", 1, {3, 4}, nullptr},
        {"a count of 0 reads to the end", false, "2", "0", 2, {2, 3, 4, 5, 6}, nullptr},
        {"a count brought to 0 reads to the end", false, "1", "1", 2, {2, 3, 4, 5, 6}, nullptr},
        {"a range wholly before the storage's",
         false,
         "1",
         "1",
         3,
         {},
         "Запрошенных уведомлений нет в ФН: первое уведомление в ФН — 3"},
        {"everything, junk in the unused edits", true, "x", "y", 7, {7, 8, 9, 10, 11}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        auto* p = page();
        dialogs_.clear();
        notifications(c.storageFirst, 5);
        p->chkDownloadAll->setChecked(c.all);
        p->edtFirstNotification->setText(c.first);
        p->edtNotificationCount->setText(c.count);
        dialogs_.answerFiles({path("n.crpt2")});
        p->btnSaveNotifications->click();
        EXPECT_EQ(confirmedNumbers(), c.exported);
        if (c.error) {
            EXPECT_EQ(errors(), QStringList{c.error});
            EXPECT_FALSE(called().contains("FNReadNotificationBlock"));
        } else {
            EXPECT_TRUE(errors().isEmpty()) << errors().join(' ').toStdString();
            ASSERT_EQ(dialogs_.count(Kind::Save), 1);
            // The proposed name is the serial, followed by the first and last exported numbers.
            EXPECT_EQ(dialogs_.shown().first().request.directory,
                      QString("%1_%2_%3").arg(fsSerial()).arg(c.exported.front()).arg(c.exported.back()));
        }
        QFile::remove(path("n.crpt2"));
    }
}

TEST_F(FnArchivePageTest, NothingToExportEndsSilently)
{
    auto* p = page();
    // An empty storage ends the export before the save dialog, with no message.
    notifications(1, 0);
    p->btnSaveNotifications->click();
    EXPECT_EQ(dialogs_.count(Kind::Save), 0);
    EXPECT_EQ(dialogs_.messageCount(), 0);

    // A storage whose reading does not start at a notification's start.
    notifications(1, 2);
    // With reading starting 10 bytes into the data, the export again ends without a dialog, a
    // message or a confirmation.
    device([](emu::EmulatedDevice& d) { emu::markingState(d).rewindOffset = 10; });
    p->btnSaveNotifications->click();
    EXPECT_EQ(dialogs_.count(Kind::Save), 0);
    EXPECT_EQ(dialogs_.messageCount(), 0);
    EXPECT_TRUE(confirmedNumbers().empty());
}

// A bar whose range is empty shows an endless busy animation: never once an export is over.
TEST_F(FnArchivePageTest, TheBarIsIdleOrShowsItsStepsAfterEveryExport)
{
    // A bar whose maximum is not above its minimum draws the endless busy animation.
    const auto busy = [](const QProgressBar* bar) { return bar->maximum() <= bar->minimum(); };
    auto* p = page();

    // The default range: one document.
    dialogs_.answerFiles({path("one")});
    exportRange(p, 1, 1);
    EXPECT_EQ(called().count("FNReadArchiveItem"), 1);
    EXPECT_FALSE(busy(p->Progress));
    EXPECT_EQ(p->Progress->value(), p->Progress->maximum());
    EXPECT_EQ(p->lblPercent->text(), "100%");

    // Nothing to export.
    notifications(1, 0);
    p->btnSaveNotifications->click();
    // The Save count is still 1, from the archive export above: an empty storage opened no dialog,
    // and the bar was left at 0.
    EXPECT_EQ(dialogs_.count(Kind::Save), 1);
    EXPECT_FALSE(busy(p->Progress));
    EXPECT_EQ(p->Progress->value(), 0);
    EXPECT_EQ(p->lblPercent->text(), "0%");

    // The save dialog cancelled after the reading: nothing exported, the bar back at its start.
    notifications(1, 2);
    dialogs_.answerFiles({QString()});
    p->btnSaveNotifications->click();
    // The second Save dialog came after the reading and was cancelled: nothing is confirmed, and
    // the bar is back at 0%.
    EXPECT_EQ(dialogs_.count(Kind::Save), 2);
    EXPECT_TRUE(confirmedNumbers().empty());
    EXPECT_FALSE(busy(p->Progress));
    EXPECT_EQ(p->Progress->value(), 0);
    EXPECT_EQ(p->lblPercent->text(), "0%");

    // Read to the end (a count of 0): the steps are known once the reading is over.
    p->chkDownloadAll->setChecked(false);
    p->edtFirstNotification->setText("1");
    p->edtNotificationCount->setText("0");
    dialogs_.answerFiles({path("n.crpt2")});
    p->btnSaveNotifications->click();
    EXPECT_EQ(confirmedNumbers(), (std::vector<int32_t>{1, 2}));
    // A count of 0 reads to the end, so the bar's range is set only after reading: 4 for these two
    // 100-byte notifications.
    EXPECT_EQ(p->Progress->maximum(), 4);
    EXPECT_EQ(p->Progress->value(), 4);
    EXPECT_EQ(p->lblPercent->text(), "100%");

    // A storage refusing the reading leaves the bar idle too.
    EmulatorControl::forceResult(Method::FNBeginReadNotifications, emu::codes::kNotInThisMode);
    p->btnSaveNotifications->click();
    EXPECT_FALSE(busy(p->Progress));
}

TEST_F(FnArchivePageTest, StopWhileReadingNotificationsLeavesNoFile)
{
    auto* p = page();
    window_->show();
    int reads = 0;
    // The click made while the second notification's first block is read reaches the page as the
    // next block is asked for: the stop ends the reading after that block, in the middle of the
    // notification.
    EmulatorControl::script(Method::FNReadNotificationBlock, [&](emu::CallContext& ctx) {
        if (++reads == 2)
            testsupport::queueClick(p->btnStop);
        return ctx.runDefault();
    });
    dialogs_.answerFiles({path("n.crpt2")});
    p->btnSaveNotifications->click();
    EXPECT_EQ(errors(), QStringList{"Прервано пользователем"});
    // Three block reads: the click queued during read 2 takes effect only after read 3. The stop
    // then reports its text as an error.
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(dialogs_.count(Kind::Save), 0);
    EXPECT_TRUE(files().isEmpty());
    // The stop comes before the save dialog, so there is no file and no confirmation.
    EXPECT_TRUE(confirmedNumbers().empty());
    EXPECT_FALSE(p->btnStop->isEnabled());
    EXPECT_TRUE(allEnabled(p, p->btnStop));
}

TEST_F(FnArchivePageTest, BadCrcEndsTheExportBeforeAnyFile)
{
    auto* p = page();
    device([](emu::EmulatedDevice& d) {
        // Rebuilds notification 2 (index 1, 300 bytes) with false as the last argument; the test
        // expects this to fail the CRC check with the message below.
        emu::markingState(d).notifications[1].data = emu::makeNotification(2, 300, false);
    });
    dialogs_.answerFiles({path("n.crpt2")});
    p->btnSaveNotifications->click();
    // The CRC failure ends the export before the dialog, so no file is written and nothing is
    // confirmed.
    EXPECT_EQ(errors(), QStringList{"Notification 2: Invalid CRC"});
    EXPECT_EQ(dialogs_.count(Kind::Save), 0);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(confirmedNumbers().empty());
}

TEST_F(FnArchivePageTest, FailedConfirmationLeavesTheFileAndTheEarlierConfirmations)
{
    auto* p = page();
    int confirmations = 0;
    EmulatorControl::script(Method::FNConfirmNotificationRead, [&](emu::CallContext& ctx) {
        // Only the second confirmation fails, with kNotInThisMode; the others run as usual.
        return ++confirmations == 2 ? emu::codes::kNotInThisMode : ctx.runDefault();
    });
    dialogs_.answerFiles({path("n.crpt2")});
    p->btnSaveNotifications->click();
    // The file written before the confirmations stays, and notification 1 stays confirmed, while 2
    // and 3 remain in storage.
    EXPECT_TRUE(QFile::exists(path("n.crpt2")));
    EXPECT_EQ(confirmations, 2);
    EXPECT_EQ(confirmedNumbers(), std::vector<int32_t>{1});
    // The failure shows only on the panel, as code 115, with no dialog.
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_EQ(dialogs_.messageCount(), 0);
    int left = 0;
    device([&](emu::EmulatedDevice& d) { left = int(emu::markingState(d).notifications.size()); });
    EXPECT_EQ(left, 2);
    EXPECT_TRUE(allEnabled(p, p->btnStop));
}

TEST_F(FnArchivePageTest, FailuresOfEveryOperation)
{
    auto* p = page();
    // Each listed button and method pair is made to fail in turn. Before each run, the dialog's
    // default name is set to "f" in the directory and any "f" or "f.crpt" is deleted, so no
    // overwrite question interrupts. After each run, Stop must be disabled.
    checkFailures(p,
                  {{&TfmFNArchive::btnReadLastDoc, Method::FNGetStatus},
                   {&TfmFNArchive::btnGetNotificationCount, Method::FNBeginReadNotifications},
                   {&TfmFNArchive::btnReadFNArchive, Method::FNGetStatus},
                   {&TfmFNArchive::btnReadFNArchive, Method::ResetECR},
                   {&TfmFNArchive::btnReadFNArchive, Method::FNBeginReadArchive},
                   {&TfmFNArchive::btnReadFNArchive, Method::FNReadArchiveItem},
                   {&TfmFNArchive::btnReadFNArchive, Method::FNSaveArchive},
                   {&TfmFNArchive::btnSaveNotifications, Method::ReadTable},
                   {&TfmFNArchive::btnSaveNotifications, Method::FNBeginReadNotifications},
                   {&TfmFNArchive::btnSaveNotifications, Method::FNReadNotificationBlock},
                   {&TfmFNArchive::btnSaveNotifications, Method::FNConfirmNotificationRead}},
                  {.before =
                       [this](TfmFNArchive*, const auto&) {
                           dialogs_.defaultFileName = path("f");
                           QFile::remove(path("f"));
                           QFile::remove(path("f.crpt"));
                       },
                   .after = [](TfmFNArchive* page, const auto&) { EXPECT_FALSE(page->btnStop->isEnabled()); },
                   .stopButtons = {&TfmFNArchive::btnStop}});
}

} // namespace
