/*
 * Runs the fiscal storage archive page. The constructor lays out the widgets through PageForm and
 * wires each button to its handler, and the two export buttons hand ExportArchive or
 * ExportNotifications to run_, whose stop flag the Stop button sets. The archive export steps the
 * driver through a range of document numbers and then lets the driver save them. The notification
 * export collects notifications through ReadNotifications, writes the file, and only then confirms
 * each one to the storage. Both share the progress bar through position_: StartProgress resets it,
 * StepProgress advances it, and IdleProgress settles it when the notification export ends.
 */
#include "tester/pages/fiscal-storage/fmu_fn_archive.h"

#include "common/code_pages.h"
#include "common/dialogs.h"
#include "common/errors.h"
#include "common/guard.h"
#include "common/util.h"
#include "common/version_info.h"
#include "driver/untdriver.h"
#include "tester/base_form.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"
#include "tester/pages/fiscal-storage/fn_notification_archive.h"
#include "tester/pages/fiscal-storage/notification_reader.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace fmuFNArchive {

QString GetDefaultFileName(const QString& serial, int first, int last)
{
    // The %.16lld pads with leading zeros to 16 digits and %.2d to 2, so serial "42", first 3 and
    // last 12 give "Arc_0000000000000042_03_12".
    const qint64 number = StrToInt64(serial.trimmed());
    return QString::asprintf("Arc_%.16lld_%.2d_%.2d", static_cast<long long>(number), first, last);
}

QString ArchiveFileName(const QString& chosen, int archiveType)
{
    // Only type 1 gets ".txt"; any other type gets ".crpt". So "report" with type 1 becomes
    // "report.txt", "report.CRPT" with type 0 stays as it is, and "report.crpt" with type 1
    // becomes "report.crpt.txt".
    const QString extension = archiveType == 1 ? QStringLiteral(".txt") : QStringLiteral(".crpt");
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

QString NotificationFileName(const QString& serial, int32_t first, int32_t last)
{
    QString safe;
    // Each character is kept unless it is a slash, a backslash, a colon, a null or a control
    // character, so serial "A/B:1" with 3 and 7 gives "AB1_3_7".
    for (const QChar c : serial)
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QLatin1Char(':') && !c.isNull() &&
            c.category() != QChar::Other_Control)
            safe += c;
    return safe + QLatin1Char('_') + QString::number(first) + QLatin1Char('_') + QString::number(last);
}

// Callers pass a positive maximum. For example, 1 of 8 gives 12.5, which rounds to "12%", and 3 of
// 8 gives 37.5, which rounds to "38%".
QString PercentText(qint64 position, qint64 maximum)
{
    // nearbyint under the default rounding mode: halves to the even neighbour.
    const double percent = std::nearbyint(double(position) * 100.0 / double(maximum));
    return QString::number(static_cast<qint64>(percent)) + QLatin1Char('%');
}

int32_t GetFFDVersion(TDriver& d)
{
    const int32_t model = d.GetModelID();
    // Only the low byte of the value read is returned, here and in both other branches.
    if (model == 19)
        return d.ReadTableInt(10, 1, 4) & 0xFF;
    if (TDriver::isModelType2Id(model))
        return d.ReadTableInt(10, 1, 29) & 0xFF;
    return d.ReadTableInt(17, 1, 17) & 0xFF;
}

} // namespace fmuFNArchive

using namespace fmuFNArchive;

namespace {

// Thrown as a UserError when the notification export sees a stop request; the archive export stops
// through run_.checkStop instead.
const char* const kStopped = "Прервано пользователем";

} // namespace

TfmFNArchive::TfmFNArchive(QWidget* parent) : TPage(parent)
{
    using T = TfmFNArchive;
    PageForm f(this, "fmFNArchive", "Архив ФН");
    f.group("Выгрузка архива ФН (для ЦРПТ)", [&] {
        f.row([&] {
            f.form([&] {
                seFirstDocumentNumber = f.spin("seFirstDocumentNumber", "Номер первого ФД:", 1, 1, 2147483647);
                seLastDocumentNumber = f.spin("seLastDocumentNumber", "Номер последнего ФД:", 1, 1, 2147483647);
            });
            f.buttonColumn([&] {
                btnReadLastDoc =
                    f.button("btnReadLastDoc", "Прочитать номер последнего ФД", {}, &T::btnReadLastDocClick);
            });
            f.stretch();
        });
        chkIncludeMarkingOnly = f.check("chkIncludeMarkingOnly", "Включать только чеки с тегом 1162");
        f.buttonRow([&] {
            btnReadFNArchive = f.button("btnReadFNArchive", "Прочитать и сохранить архив ФН в файл...",
                                        QStringLiteral("Сохранить архив ФН в файл"), &T::btnReadFNArchiveClick);
        });
        f.row([&] {
            Progress = f.progress("Progress", 0, 100);
            lblPercent = f.label("lblPercent", "0%");
            btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
        });
    });
    f.group("Отчет о реализации маркированного товара (ФФД 1.2)", [&] {
        f.row([&] {
            f.form([&] {
                edtFirstNotification = f.edit("edtFirstNotification", "Номер первого увед.:", QStringLiteral("1"),
                                              {.hint = QStringLiteral("Номер первого уведомления для выгрузки")});
                edtNotificationCount = f.edit("edtNotificationCount", "Кол-во уведомлений:", QStringLiteral("1"),
                                              {.hint = QStringLiteral("Количество уведомлений для выгрузки")});
            });
            f.stretch();
        });
        chkDownloadAll = f.check("chkDownloadAll", "Выгрузить все уведомления");
        // The box is checked before its change handler is connected, so UpdateForm at the end of
        // the constructor applies this starting state and leaves both notification edits off.
        chkDownloadAll->setChecked(true);
        f.buttonRow([&] {
            btnGetNotificationCount =
                f.button("btnGetNotificationCount", "Запросить кол-во уведомлений",
                         QStringLiteral("Запросить количество уведомлений"), &T::btnGetNotificationCountClick);
            btnSaveNotifications =
                f.button("btnSaveNotifications", "Выгрузить уведомления в файл...", {}, &T::btnSaveNotificationsClick);
        });
    });
    f.stretch();
    f.onChange(chkDownloadAll, &T::chkDownloadAllClick);
    run_.setStyle({nullptr, btnStop});
    UpdateForm();
}

void TfmFNArchive::showEvent(QShowEvent* event)
{
    TPage::showEvent(event);
    // Each time the page is shown, the edits' enabled state is brought back in line with the check
    // box.
    runGuarded([this] { UpdateForm(); });
}

void TfmFNArchive::UpdateForm()
{
    // The first number and the count are only read when not all notifications are exported, so
    // they are editable only then.
    const bool some = !chkDownloadAll->isChecked();
    edtFirstNotification->setEnabled(some);
    edtNotificationCount->setEnabled(some);
}

void TfmFNArchive::chkDownloadAllClick() { UpdateForm(); }

void TfmFNArchive::btnStopClick() { run_.stop(); }

void TfmFNArchive::btnReadLastDocClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // A refused status ends the handler before the spin box changes. QSpinBox clamps the value to
    // 1..2147483647, so a document number of 0 shows as 1.
    Check(d.FNGetStatus());
    seLastDocumentNumber->setValue(d.DocumentNumber());
}

void TfmFNArchive::btnGetNotificationCountClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    Check(d.FNBeginReadNotifications());
    // These are the same values that ReadNotifications later gets from FNBeginReadNotifications,
    // shown here so that a partial export can be chosen from them.
    edtFirstNotification->setText(QString::number(d.NotificationNumber()));
    edtNotificationCount->setText(QString::number(d.NotificationCount()));
}

void TfmFNArchive::btnReadFNArchiveClick()
{
    // The export runs under run_, so btnStopClick can request a stop that the export's loop then
    // notices.
    run_.run([this] { ExportArchive(); });
}

void TfmFNArchive::btnSaveNotificationsClick()
{
    run_.run([this] { ExportNotifications(); });
}

void TfmFNArchive::StepProgress()
{
    // position_ can pass the maximum, for example while the range is still 0 during a notification
    // read to the end, so the bar's value is clamped. The label is updated only when there is a
    // maximum to divide by.
    ++position_;
    Progress->setValue(int(std::min<qint64>(position_, Progress->maximum())));
    if (Progress->maximum() > 0)
        lblPercent->setText(PercentText(position_, Progress->maximum()));
}

void TfmFNArchive::StartProgress(int maximum)
{
    position_ = 0;
    lblPercent->setText(QStringLiteral("0%"));
    // A negative maximum is clamped to 0, which shows the busy bar.
    Progress->setRange(0, std::max(maximum, 0));
    Progress->setValue(0);
}

void TfmFNArchive::IdleProgress()
{
    // A bar whose range is empty shows Qt's busy animation.
    if (Progress->maximum() > Progress->minimum())
        return;
    // An empty range is replaced by 0 of 100, so the bar stops its busy animation.
    StartProgress(100);
}

void TfmFNArchive::ExportArchive()
{
    TDriver& d = Driver();
    // The status is read first so that SerialNumber, used for the proposed name, is current.
    Check(d.FNGetStatus());
    const int first = seFirstDocumentNumber->value();
    const int last = seLastDocumentNumber->value();
    dialogs::FileRequest request;
    request.directory = GetDefaultFileName(d.SerialNumber(), first, last);
    request.filter = QStringLiteral("Отчет о считывании ФД (*.crpt);;Отчет о считывании ФД (*.txt)");
    // The page ends the name itself, so it asks about the file it writes.
    request.confirmOverwrite = false;
    const dialogs::SaveChoice choice = dialogs::current().saveFile(this, request);
    if (choice.fileName.isEmpty())
        return;
    // The filter index counts from 1 in the order of the filter string, so the .crpt entry gives
    // type 0 and the .txt entry gives type 1, matching ArchiveFileName.
    const int archiveType = choice.filterIndex - 1;
    const QString fileName = ArchiveFileName(choice.fileName, archiveType);
    // The replace question is asked about the name after the extension has been added, which is
    // the file that will actually be written.
    if (QFileInfo::exists(fileName) && !dialogs::confirmReplace(fileName, this))
        return;
    // For example, first 5 and last 3 stop here, after the file was chosen but before anything is
    // read.
    if (last < first)
        throw UserError(QStringLiteral("Номер последнего документа не может быть меньше номера первого документа"));

    // One step per document: the bar is full when the last one is read.
    StartProgress(last - first + 1);
    // The register is reset and archive reading begun before any document is requested; each
    // FNReadArchiveItem then reads the number set just before it.
    Check(d.ResetECR());
    Check(d.FNBeginReadArchive());
    for (int number = first; number <= last; ++number) {
        // A stop ends the export without saving and without a word.
        run_.checkStop();
        d.setDocumentNumber(number);
        Check(d.FNReadArchiveItem());
        StepProgress();
        run_.processEvents();
    }
    // The file name, the type and the marking-only choice are passed to the driver before
    // FNSaveArchive, which writes everything read above.
    d.setFileName(fileName);
    d.setFNArchiveType(archiveType);
    d.setMarkingOnly(chkIncludeMarkingOnly->isChecked());
    Check(d.FNSaveArchive());
    dialogs::information(QStringLiteral("Файл успешно сохранен"), this);
}

void TfmFNArchive::ReadNotifications(TFNNotificationArchive& archive, int32_t first, int32_t count, bool all)
{
    TDriver& d = Driver();
    // The bar stays busy until the count is known.
    StartProgress(0);
    Check(d.FNBeginReadNotifications());
    // With "all", the storage's own count is used. Otherwise, when the first requested
    // notification is older than the first one still in the storage, the count shrinks by the
    // missing ones: first 3, count 5, available 6 gives 2, that is, notifications 6 and 7. With
    // first 3, count 2 and available 6 the count becomes -1, which is an error.
    if (all) {
        count = d.NotificationCount();
    } else if (first < d.NotificationNumber()) {
        const int32_t available = d.NotificationNumber();
        count = count + first - available;
        if (count < 0)
            throw UserError(
                QStringLiteral("Запрошенных уведомлений нет в ФН: первое уведомление в ФН — %1").arg(available));
    }
    // One step to read and one to confirm each; a count of 0 reads to the end, the steps unknown
    // until then.
    Progress->setRange(0, 2 * count);
    // The lambda is handed to ReadNotification as well as called between notifications, so a stop
    // request is also checked inside a read.
    const auto stopCheck = [this] {
        if (run_.stopRequested())
            throw UserError(QString::fromUtf8(kStopped));
    };
    int32_t number = 0;
    QByteArray data;
    while (ReadNotification(d, number, data, stopCheck)) {
        // Notifications numbered below first are read but not collected.
        if (all || number >= first) {
            archive.Add(number, data);
            StepProgress();
            // With a count of 0 this never matches once one notification has been added, so the
            // loop runs until ReadNotification returns false.
            if (archive.Notifications().Count() == count)
                break;
        }
        stopCheck();
        run_.processEvents();
    }
    // When the count was not known beforehand, the range becomes twice the number collected, so
    // the confirmations fill the second half. For example, 3 read gives a range of 6 with the
    // position at 3, shown as "50%".
    if (count == 0 && archive.Notifications().Count() > 0) {
        Progress->setRange(0, 2 * archive.Notifications().Count());
        Progress->setValue(int(position_));
        lblPercent->setText(PercentText(position_, Progress->maximum()));
    }
}

void TfmFNArchive::ExportNotifications()
{
    // However the export ends, the bar is left idle or showing its steps.
    const auto idle = qScopeGuard([this] { IdleProgress(); });
    TDriver& d = Driver();
    const QByteArray serial = d.ReadTableStr(18, 1, 4);
    const int32_t ffdVersion = GetFFDVersion(d);
    const QByteArray rnm = d.ReadTableStr(18, 1, 3);
    const QByteArray progName = cp1251::fromUnicode(QStringLiteral("Quenvald: Pennex ") + GetFileVersionInfoStr());
    // The archive's header is made of the program name (converted to code page 1251), the
    // registration number and serial read from table 18, and the FFD version.
    TFNNotificationArchive archive(progName, rnm, serial, std::uint32_t(ffdVersion));
    const bool all = chkDownloadAll->isChecked();
    // The two edits are read only when they are used (they are off for "all").
    const int32_t first = all ? 0 : StrToInt(edtFirstNotification);
    const int32_t count = all ? 0 : StrToInt(edtNotificationCount);
    ReadNotifications(archive, first, count, all);
    const TNotifications& list = archive.Notifications();
    // When nothing was read, no file is asked for, and the guard leaves the bar idle.
    if (list.Count() == 0)
        return;

    dialogs::FileRequest request;
    request.directory =
        NotificationFileName(cp1251::toUnicode(serial), list.Items(0).Number(), list.Items(list.Count() - 1).Number());
    request.filter = QStringLiteral("*.* (*)");
    request.defaultSuffix = QStringLiteral("crpt2");
    const QString fileName = dialogs::current().saveFileName(this, request);
    if (fileName.isEmpty()) {
        // Nothing exported: the reading's half of the bar goes.
        StartProgress(0);
        return;
    }
    // The file is written before anything is confirmed, so a notification is confirmed to the
    // storage only after it is in the file.
    archive.SaveToFile(fileName);
    for (int i = 0; i < list.Count(); ++i) {
        // Each confirmation passes the notification's number and its CRC. A refused one ends the
        // loop, leaving the earlier ones confirmed and the file already written.
        d.setNotificationNumber(list.Items(i).Number());
        d.setCheckSum(list.Items(i).GetCRC());
        Check(d.FNConfirmNotificationRead());
        StepProgress();
        // The stop request is checked after each confirmation, so the notifications confirmed so
        // far stay confirmed.
        if (run_.stopRequested())
            throw UserError(QString::fromUtf8(kStopped));
        run_.processEvents();
    }
    dialogs::information(QStringLiteral("Файл успешно сохранен"), this);
}
