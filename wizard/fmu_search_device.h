#pragma once
// The register search on every serial port at once, and the connection to the register chosen.

#include "wizard/comport_utils.h"
#include "wizard/param_page.h"
#include "wizard/search_device.h"

#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace wizard {

class TfmSearchDevice : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSearchDevice(QWidget* parent = nullptr);
    ~TfmSearchDevice() override;

    void FormShow() override;
    void Next() override;
    void Prev() override;
    void Home() override;
    void CloseEvent() override;

    // Lists the ports and starts one search per searched port.
    void Start();
    // Asks every search to stop; does not wait.
    void Stop();
    // The timer's work: the status line, the buttons, and a row per newly found register.
    void UpdateView();

    const std::vector<std::shared_ptr<ISearchDevice>>& SearchDevices() const { return FSearchDevices; }

    QLabel* lblStatus = nullptr;
    QProgressBar* gifProgress = nullptr;
    QListWidget* lvDevices = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnStart = nullptr;
    QLabel* lblNext = nullptr;
    QTimer* Timer = nullptr;

private:
    void SelectionChanged();

    TSerialPorts FPorts;
    std::vector<std::shared_ptr<ISearchDevice>> FSearchDevices;
};

} // namespace wizard
