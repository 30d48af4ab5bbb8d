/*
 * Builds the SD card page and runs the block copy. WriteFile hands the copy to run_, which drives
 * the stop button; Copy checks the status, sizes the file, then sends it in numbered blocks while
 * SetProgress updates the bar and label. After the copy, whether it ended normally or by
 * exception, a nonzero last driver result shows in lblSuccess as an error.
 */
#include "tester/pages/service/fmu_sd_card.h"

#include "common/code_pages.h"
#include "common/dialogs.h"
#include "common/errors.h"
#include "common/file_utils.h"
#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

using namespace fmuSDCard;

TfmSDCard::TfmSDCard(QWidget* parent) : TPage(parent)
{
    using T = TfmSDCard;
    PageForm f(this, "fmSDCard", "SD-карта", Texts::Resource);
    f.buttonRow([&] {
        btnWriteLoader =
            f.button("btnWriteLoader", "Загрузить файл загрузчика на SD-карту...", {}, &T::btnWriteLoaderClick);
        btnWriteFirmware =
            f.button("btnWriteFirmware", "Загрузить файл прошивки на SD-карту...", {}, &T::btnWriteFirmwareClick);
    });
    f.buttonRow([&] {
        btnFormatSDCard = f.button("btnFormatSDCard", "Отформатировать SD-карту", {}, &T::btnFormatSDCardClick);
    });
    lblLoading = f.label("lblLoading", "Загрузка: 0%");
    f.row([&] {
        Progress = f.progress("Progress", 0, 100);
        btnStop = f.button("btnStop", "Прервать", {}, &T::btnStopClick);
    });
    lblSuccess = f.label("lblSuccess", "Запись прошла успешно");
    lblSuccess->hide();
    f.stretch();
    run_.setStyle({nullptr, btnStop});
}

QString TfmSDCard::ChooseFile()
{
    // Filters for .bin or any file, adding "bin" when no suffix is typed; a cancel returns an
    // empty name, which both write handlers skip.
    return dialogs::current().openFileName(
        this, {QString(), QString(), QStringLiteral("*.bin (*.bin);;*.* (*)"), QStringLiteral("bin")});
}

void TfmSDCard::btnWriteLoaderClick()
{
    const QString name = ChooseFile();
    if (!name.isEmpty())
        WriteFile(name, kLoader);
}

void TfmSDCard::btnWriteFirmwareClick()
{
    const QString name = ChooseFile();
    if (!name.isEmpty())
        WriteFile(name, kFirmware);
}

void TfmSDCard::btnStopClick() { run_.stop(); }

void TfmSDCard::btnFormatSDCardClick()
{
    OperationScope scope(this);
    // The raw command bytes go straight through SendCommand, and its result passes through Check.
    Check(Driver().SendCommand(QByteArray::fromHex("FE0400000000")));
}

void TfmSDCard::SetProgress(int percent)
{
    // The 1-based position can overshoot: for a 50-byte file the last block gives 100 * 51 / 50 =
    // 102, shown as 100.
    percent = std::min(percent, 100);
    Progress->setValue(percent);
    // The label changes only with the percentage (thousands of blocks go by).
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    lblLoading->setText(R("Загрузка: ") + QString::number(percent) + QLatin1Char('%'));
}

void TfmSDCard::WriteFile(const QString& fileName, int fileType)
{
    run_.run([&] {
        // Whatever ends the copy, a failed last call shows its description.
        const auto end = [this] {
            TDriver& d = Driver();
            if (d.ResultCode() != 0) {
                lblSuccess->setText(R("Ошибка: ") + d.ResultCodeDescription());
                lblSuccess->show();
            }
        };
        try {
            Copy(fileName, fileType);
        } catch (...) {
            end();
            throw;
        }
        end();
    });
}

void TfmSDCard::Copy(const QString& fileName, int fileType)
{
    TDriver& d = Driver();
    Check(d.GetECRStatus());
    // Read after GetECRStatus; a version starting with "D.3" skips the closing empty block for a
    // loader.
    const bool d3 = d.ECRSoftVersion().left(3) == QStringLiteral("D.3");
    // Forces the following SetProgress(0) to rewrite the label even if 0 was shown last time.
    shownPercent_ = -1;
    SetProgress(0);
    lblSuccess->hide();
    run_.processEvents();

    d.setFileType(fileType);
    const QByteArray data = ReadFileData(fileName, kMaxFileSize);
    const qsizetype size = data.size();
    // The type checked below is the driver's value read back, not the argument.
    const int type = d.FileType();
    // The minimums are 28672 bytes for a loader and 491520 for firmware; smaller files stop here
    // before any block is sent.
    if ((type == kLoader && size < kMinLoaderSize) || (type == kFirmware && size < kMinFirmwareSize))
        throw UserError(QStringLiteral("Invalid file size"));

    Progress->setValue(1);
    d.setBlockNumber(0);
    for (qsizetype sent = 0; sent < size;) {
        // mid returns what is left, so the last block can be shorter: a 28700-byte file goes as
        // 224 full blocks and one of 28 bytes.
        const QByteArray block = data.mid(sent, kBlockSize);
        d.setBlockData(bytesToText(block));
        Check(d.LoadBlockOnSDCard());
        d.setBlockNumber(d.BlockNumber() + 1);
        sent += block.size();
        // The 1-based position of the next byte to send.
        SetProgress(int(100 * (sent + 1) / size));
        // Checked after each block, so a block already sent stays on the card when the copy is
        // cancelled.
        if (run_.stopRequested())
            throw UserError(R("Операция отменена"));
        run_.processEvents();
    }
    // A closing empty block follows only a file larger than its minimum; for a firmware file it is
    // sent whatever the version, for a loader only off D.3.
    if ((!d3 && type == kLoader && size > kMinLoaderSize) || (type == kFirmware && size > kMinFirmwareSize)) {
        d.setBlockData(QString());
        Check(d.LoadBlockOnSDCard());
    }
    lblSuccess->setText(R("Запись прошла успешно"));
    lblSuccess->show();
}
