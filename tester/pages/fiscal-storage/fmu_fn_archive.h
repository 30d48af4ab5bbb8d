#pragma once
// TfmFNArchive ("Архив ФН"): two exports of the fiscal storage, each a main-thread run with a
// progress bar and a stop button:
// - the archive for the marking operator: the driver reads a range of fiscal documents one by one
//   and saves them to a ".crpt" or ".txt" file of its own format;
// - the notifications about the sale of marked goods: read block by block, collected in a
//   TFNNotificationArchive, written to the notification report file and then confirmed to the
//   storage one by one.

#include "tester/long_run.h"
#include "tester/pages.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TDriver;
class TFNNotificationArchive;

namespace fmuFNArchive {

// "Arc_" + the serial (blanks trimmed, read as a 64-bit integer: a conversion error otherwise)
// as at least 16 digits + "_" + first and last as at least 2 digits each.
QString GetDefaultFileName(const QString& serial, int first, int last);
// The archive file as written: the name with ".crpt" (type 0) or ".txt" (type 1) appended unless
// it already ends so (in any letter case).
QString ArchiveFileName(const QString& chosen, int archiveType);
// The proposed name of the notification report: serial + "_" + first + "_" + last, the serial
// without path separators, drive colons and control characters.
QString NotificationFileName(const QString& serial, int32_t first, int32_t last);
// Round(position * 100 / maximum) with halves to the even neighbour, and "%".
QString PercentText(qint64 position, qint64 maximum);
// The FFD version code: model 19 reads table 10/1/4, another model of the second family
// 10/1/29, any other model 17/1/17.
int32_t GetFFDVersion(TDriver& d);

} // namespace fmuFNArchive

class TfmFNArchive : public TPage {
    Q_OBJECT
public:
    explicit TfmFNArchive(QWidget* parent = nullptr);

    void btnReadLastDocClick();
    void btnReadFNArchiveClick();
    void btnStopClick();
    void btnGetNotificationCountClick();
    void btnSaveNotificationsClick();
    void chkDownloadAllClick();
    void UpdateForm();

    QSpinBox* seFirstDocumentNumber = nullptr;
    QSpinBox* seLastDocumentNumber = nullptr;
    QPushButton* btnReadLastDoc = nullptr;
    QCheckBox* chkIncludeMarkingOnly = nullptr;
    QPushButton* btnReadFNArchive = nullptr;
    QPushButton* btnStop = nullptr;
    QProgressBar* Progress = nullptr;
    QLabel* lblPercent = nullptr;
    QLineEdit* edtFirstNotification = nullptr;
    QLineEdit* edtNotificationCount = nullptr;
    QCheckBox* chkDownloadAll = nullptr;
    QPushButton* btnGetNotificationCount = nullptr;
    QPushButton* btnSaveNotifications = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ExportArchive();
    void ExportNotifications();
    void ReadNotifications(TFNNotificationArchive& archive, int32_t first, int32_t count, bool all);
    // The progress one step further, with its percentage.
    void StepProgress();
    // The progress at its start: at 0 of `maximum` steps, "0%". A maximum of 0 (steps not known
    // yet) shows the bar busy; a run never ends with it so (IdleProgress).
    void StartProgress(int maximum);
    // The bar idle at 0, "0%", unless it shows the steps of a run.
    void IdleProgress();

    LongRun run_{this};
    qint64 position_ = 0; // the progress's steps so far
};
