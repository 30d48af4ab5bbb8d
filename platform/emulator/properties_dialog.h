#pragma once
// The emulated component's own settings dialog (its ShowProperties): the connection type, the
// serial port and baud rate, the computer name, the TCP address and port, the time-out and the
// password. What is set there is where the instance connects from its next call on.

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace emu {

class MethodTable;

struct ConnectionSettings {
    int connectionType = 0;
    int comNumber = 1;
    int baudRate = 6; // code 0..9
    QString computerName;
    QString ipAddress;
    int tcpPort = 0;
    int timeout = 0;
    int password = 0;

    friend bool operator==(const ConnectionSettings&, const ConnectionSettings&) = default;
};

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PropertiesDialog(const ConnectionSettings& settings, QWidget* parent = nullptr);

    // The values as the dialog shows them.
    ConnectionSettings settings() const;

    QComboBox* cbConnectionType = nullptr;
    QSpinBox* seComNumber = nullptr;
    QComboBox* cbBaudRate = nullptr;
    QLineEdit* edtComputerName = nullptr;
    QLineEdit* edtIPAddress = nullptr;
    QSpinBox* seTCPPort = nullptr;
    QSpinBox* seTimeout = nullptr;
    QLineEdit* edtPassword = nullptr;

private:
    void updateEnabled();
};

// Asks the user for new settings: true with the settings changed in place, false when the
// dialog was cancelled. The default shows PropertiesDialog modally; tests install their own
// (an empty function restores the default).
using PropertiesRunner = std::function<bool(ConnectionSettings& settings)>;
void setPropertiesRunner(PropertiesRunner runner);

// The properties-dialog method of the component.
void registerPropertiesArea(MethodTable& table);

} // namespace emu
