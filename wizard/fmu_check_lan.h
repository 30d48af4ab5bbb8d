#pragma once
// The network link check page: runs the check on a worker, shows its progress polled by a timer,
// and keeps Back, Next, Home and the driver settings locked until the check has ended.

#include "wizard/check_lan_task.h"
#include "wizard/param_page.h"

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace wizard {

class TfmCheckLAN : public TParamPage {
    Q_OBJECT
public:
    ~TfmCheckLAN() override;

    void FormShow() override;
    void Next() override;

    // Starts a check ("Повторить").
    void Start();
    // Stops the check and waits for its worker ("Остановить").
    void StopCheck();
    // The timer's work.
    void TimerTick();

    QLabel* lblStatus = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnStop = nullptr;
    QTimer* Timer = nullptr;
    std::unique_ptr<TCheckLANWorkTask> Task;

protected:
    explicit TfmCheckLAN(QWidget* parent = nullptr);

private:
    void Completed();
    static void EnableNavigation(bool enabled);
};

} // namespace wizard
