#pragma once
// TfmCheckStatus ("Проверка состояния"): the clock, the session and the unsent documents before
// registration, re-registration or archive closing; one subclass per road, with its own Next.

#include "wizard/param_page.h"

#include <QDateTime>

class QLabel;
class QPushButton;

namespace wizard {

// The device clock against the computer's: "время совпадает" for no difference, else
// "<m> мин." (when m > 0) followed by " <s> сек.".
QString TimeDiffText(const QDateTime& pc, const QDateTime& device);

class TfmCheckStatus : public TParamPage {
    Q_OBJECT
public:
    explicit TfmCheckStatus(QWidget* parent = nullptr);
    void FormShow() override;

    // The state check; Next is enabled only when it passes.
    void CheckStatus();
    void btnCloseSessionClick();
    void btnSyncDateTimeClick();
    void btnUpdataStateClick();
    void btnSkipClick();

    QLabel* lblTimePC = nullptr;
    QLabel* lblTimeKKT = nullptr;
    QLabel* lblTimeDiff = nullptr;
    QLabel* lblOFDStatus = nullptr;
    QPushButton* btnSyncDateTime = nullptr;
    QPushButton* btnCloseSession = nullptr;
    QPushButton* btnUpdataState = nullptr;
    QPushButton* btnSkip = nullptr;
};

class TFmCheckStatusBeforeRegistration : public TfmCheckStatus {
    Q_OBJECT
public:
    using TfmCheckStatus::TfmCheckStatus;
    void Next() override;
};

class TFmCheckStatusBeforeReRegistration : public TfmCheckStatus {
    Q_OBJECT
public:
    using TfmCheckStatus::TfmCheckStatus;
    void Next() override;
};

class TFmCheckStatusBeforeCloseFN : public TfmCheckStatus {
    Q_OBJECT
public:
    using TfmCheckStatus::TfmCheckStatus;
    void Next() override;
};

} // namespace wizard
