#pragma once
// What the connection pages share: the COM-port list ("COM1" to "COM256", each item carrying its
// number), the list of the driver's baud rates (the item index is the rate's code), the checked
// reading of a spin edit and the computer browser into a name field.

class QComboBox;
class QLineEdit;
class QSpinBox;
class QString;
class QWidget;

namespace connectionInputs {

inline constexpr int kComPorts = 256;

// Clears the list and fills it with "COM1".."COM256"; item index + 1 is the port's number.
void FillComList(QComboBox* box);
// Clears the list and fills it with the rates of the codes 0 to 9 ("2400" to "921600").
void FillBaudRates(QComboBox* box);

// The spin edit's value as its text stands. A text that is not a whole number, or a number
// outside the spin's range, raises UserError "Некорректное значение в поле \"<field>\"", so that
// a handler reads every input before it writes anything to the driver.
int SpinValue(const QSpinBox* spin, const QString& field);

// The computer browser with "Укажите имя компьютера" and no name chosen before; on OK the
// chosen name goes into the edit.
void BrowseComputerInto(QWidget* parent, QLineEdit* edit);

} // namespace connectionInputs
