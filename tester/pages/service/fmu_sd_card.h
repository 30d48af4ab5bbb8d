#pragma once
// TfmSDCard ("SD-карта"): copies a loader or firmware file onto the register's SD card in
// numbered blocks of 128 bytes, with progress, a stop and size checks, and formats the card.
// The copy runs on the main thread and stops on "Прервать" or when the window closes.

#include "tester/long_run.h"
#include "tester/pages.h"

#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

namespace fmuSDCard {

// FileType of the copy.
inline constexpr int kLoader = 0;
inline constexpr int kFirmware = 1;
// The smallest file of each type, bytes.
inline constexpr int kMinLoaderSize = 0x7000;
inline constexpr int kMinFirmwareSize = 0x78000;
inline constexpr int kBlockSize = 128;
// The largest file copied, bytes.
inline constexpr int kMaxFileSize = 16 * 1024 * 1024;

} // namespace fmuSDCard

class TfmSDCard : public TPage {
    Q_OBJECT
public:
    explicit TfmSDCard(QWidget* parent = nullptr);

    void btnWriteLoaderClick();
    void btnWriteFirmwareClick();
    void btnFormatSDCardClick();
    void btnStopClick();

    // Copies the file onto the card as the type (kLoader, kFirmware).
    void WriteFile(const QString& fileName, int fileType);

    QPushButton* btnWriteLoader = nullptr;
    QPushButton* btnWriteFirmware = nullptr;
    QPushButton* btnFormatSDCard = nullptr;
    QLabel* lblLoading = nullptr;
    QProgressBar* Progress = nullptr;
    QLabel* lblSuccess = nullptr;
    QPushButton* btnStop = nullptr;

private:
    QString ChooseFile();
    void Copy(const QString& fileName, int fileType);
    void SetProgress(int percent);

    LongRun run_{this};
    int shownPercent_ = -1;
};
