#pragma once
// TfmCashControl ("CashControl"): the receiving side of CashControl. Listens on a TCP or UDP port
// of the computer and shows what arrives as text, counting its lines; never answers a sender and
// never calls the driver. What is shown can be saved as a text file.

#include "tester/pages.h"

#include <QStringList>

class CashControlListener;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TfmCashControl : public TPage {
    Q_OBJECT
public:
    explicit TfmCashControl(QWidget* parent = nullptr);

    void btnOpenPortClick();
    void btnClosePortClick();
    void btnClearClick();
    void btnSaveDataClick();
    void chbCP866Click();

    CashControlListener* Listener() const { return listener_; }

    QRadioButton* rbTCP = nullptr;
    QRadioButton* rbUDP = nullptr;
    QLineEdit* edtPort = nullptr;
    QPushButton* btnOpenPort = nullptr;
    QPushButton* btnClosePort = nullptr;
    QCheckBox* chbShowData = nullptr;
    QCheckBox* chbCP866 = nullptr;
    QLabel* lblLineCount = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnSaveData = nullptr;

private:
    // ServerData: a block's lines appended on a new line of the memo when the data are shown.
    void ShowBlock(const QStringList& lines);
    void ShowLine(const QString& line);
    // Appends on a new line, then drops the memo's oldest lines beyond kMemoLimit.
    void AppendToMemo(const QString& text);

    qint64 dropped_ = 0; // characters dropped from the memo's beginning since it was cleared
    CashControlListener* listener_ = nullptr;
};
