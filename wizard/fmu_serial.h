#pragma once
// TfmEnterSerial ("Введите заводской номер"): the serial number, typed or scanned, written once.

#include "wizard/param_page.h"

#include <QStringList>

class QLabel;
class QLineEdit;

namespace wizard {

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

} // namespace wizard
