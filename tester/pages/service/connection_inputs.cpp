/*
 * Fills the connection pages' combo boxes, checks a spin edit's typed text against its range and
 * passes a browsed computer name into an edit; each function works alone and keeps no state.
 */
#include "tester/pages/service/connection_inputs.h"

#include "common/errors.h"
#include "platform/com_port.h"
#include "platform/comp_name.h"
#include "tester/page_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace connectionInputs {

void FillComList(QComboBox* box)
{
    box->clear();
    for (int n = 1; n <= kComPorts; ++n)
        box->addItem(QStringLiteral("COM") + QString::number(n), n);
}

void FillBaudRates(QComboBox* box)
{
    box->clear();
    for (int code = 0; code < ComPort::kBaudRateCount; ++code)
        box->addItem(QString::number(ComPort::IntToBaudRate(code)), code);
}

int SpinValue(const QSpinBox* spin, const QString& field)
{
    bool ok = false;
    // The edit's own text is checked rather than a stored value, so the number judged is the one
    // the user sees: "0" in a 1 to 99 spin raises UserError.
    const int value = spin->cleanText().trimmed().toInt(&ok);
    if (!ok || value < spin->minimum() || value > spin->maximum())
        throw UserError(R("Некорректное значение в поле") + QStringLiteral(" \"") + field + QLatin1Char('"'));
    return value;
}

void BrowseComputerInto(QWidget* parent, QLineEdit* edit)
{
    QString name;
    if (CompName::BrowseComputer(parent, name, R("Укажите имя компьютера"), -1))
        edit->setText(name);
}

} // namespace connectionInputs
