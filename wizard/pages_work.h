#pragma once
// The pages between the connection of a register and the registration data: work type,
// status checks, serial number, client type and FFD version.

#include "wizard/param_page.h"

#include <QDateTime>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wizard {

class TfmSelectWorkType : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSelectWorkType(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QLabel* lblDevice = nullptr;
    QListWidget* listBox = nullptr;
};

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

// A serial number counts as entered unless it is empty or all "0".
bool SerialEntered(const QString& serial);
// Scanner text split into items at ";" and at runs of blanks (a double-quoted part stays one
// item, its quotes removed; two ";" in a row give an empty item, as does a ";" at the end).
QStringList SplitScannerText(const QString& text);
// With more than two items the third one is the serial number, otherwise the whole text.
QString ExtractSerial(const QString& text);
// Whether the serial-number edit takes a typed character.
bool SerialKeyAllowed(QChar c);

class TfmEnterSerial : public TParamPage {
    Q_OBJECT
public:
    explicit TfmEnterSerial(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QLineEdit* edtSerial = nullptr;
    QLabel* lblSerialEntered = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString ReadSerial();
};

class TfmSelectClientType : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSelectClientType(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QListWidget* listBox = nullptr;
};

class TfmFFD : public TParamPage {
    Q_OBJECT
public:
    explicit TfmFFD(QWidget* parent = nullptr);
    void FormShow() override;
    void Next() override;

    QLabel* lblHint = nullptr;
    QComboBox* cbbFFD = nullptr;
};

} // namespace wizard
