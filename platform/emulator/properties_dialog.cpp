// Area: the component's own settings dialog.
#include "platform/emulator/properties_dialog.h"

#include "common/dialogs.h"
#include "common/guarded.h"
#include "common/secret_edit.h"
#include "platform/com_port.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/component_settings.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/method_table.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace emu {

using kelvane::Method;
using kelvane::Prop;

namespace {

// One entry of the connection type list: the code stored in ConnectionType and the label shown for
// it.
struct TypeItem {
    int code;
    const char* text;
};

// The combo stores each code as item data, so the codes need not be contiguous; 3 to 5 are absent
// here.
constexpr TypeItem kConnectionTypes[] = {
    {0, "Локально (COM-порт)"},
    {1, "Удаленно через сервер ККТ"},
    {2, "Удаленно (DCOM)"},
    {6, "TCP-сокет"},
};

// A function-local static, so the slot exists on first use. While it holds an empty runner,
// showProperties uses runDialog.
Guarded<PropertiesRunner>& runner()
{
    static Guarded<PropertiesRunner> slot;
    return slot;
}

// Overwrites settings only on Accept; on cancel the caller's values are left as they were.
bool runDialog(ConnectionSettings& settings)
{
    PropertiesDialog dialog(settings, QApplication::activeWindow());
    if (dialogs::exec(dialog) != QDialog::Accepted)
        return false;
    settings = dialog.settings();
    return true;
}

// A snapshot of the instance properties the dialog edits. It seeds the dialog and is later
// compared with the result to detect a change.
ConnectionSettings readSettings(CallContext& ctx)
{
    ConnectionSettings s;
    s.connectionType = ctx.getInt(Prop::ConnectionType);
    s.comNumber = ctx.getInt(Prop::ComNumber);
    s.baudRate = ctx.getInt(Prop::BaudRate);
    s.computerName = ctx.getString(Prop::ComputerName);
    s.ipAddress = ctx.getString(Prop::IPAddress);
    s.tcpPort = ctx.getInt(Prop::TCPPort);
    s.timeout = ctx.getInt(Prop::Timeout);
    s.password = ctx.getInt(Prop::Password);
    return s;
}

int32_t showProperties(CallContext& ctx)
{
    const ConnectionSettings before = readSettings(ctx);
    ConnectionSettings s = before;
    // A copy of the installed runner is taken first and only then called.
    const PropertiesRunner run = runner().get();
    const bool accepted = run ? run(s) : runDialog(s);
    // Cancelling, or accepting without any change, returns success and leaves the properties, the
    // link and the stored settings untouched.
    if (!accepted || s == before)
        return codes::kOk;
    // Every field is written back, including those the dialog disabled for the chosen type.
    ctx.setInt(Prop::ConnectionType, s.connectionType);
    ctx.setInt(Prop::ComNumber, s.comNumber);
    ctx.setInt(Prop::BaudRate, s.baudRate);
    ctx.setString(Prop::ComputerName, s.computerName);
    ctx.setString(Prop::IPAddress, s.ipAddress);
    ctx.setInt(Prop::TCPPort, s.tcpPort);
    ctx.setInt(Prop::Timeout, s.timeout);
    ctx.setInt(Prop::Password, s.password);
    // The next call links by the new settings, and so does the next run.
    ctx.unlink();
    storeSettings(s);
    return codes::kOk;
}

} // namespace

PropertiesDialog::PropertiesDialog(const ConnectionSettings& settings, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmProperties"));
    setWindowTitle(QStringLiteral("Свойства драйвера"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    cbConnectionType = new QComboBox(this);
    cbConnectionType->setObjectName(QStringLiteral("cbConnectionType"));
    for (const TypeItem& t : kConnectionTypes)
        cbConnectionType->addItem(QString::fromUtf8(t.text), t.code);
    // findData matches the type code stored as item data, not the row.
    int typeIndex = cbConnectionType->findData(settings.connectionType);
    if (typeIndex < 0) { // a type this dialog does not name is kept as it is
        cbConnectionType->addItem(QStringLiteral("Тип %1").arg(settings.connectionType), settings.connectionType);
        typeIndex = cbConnectionType->count() - 1;
    }
    cbConnectionType->setCurrentIndex(typeIndex);
    form->addRow(QStringLiteral("Тип подключения:"), cbConnectionType);

    seComNumber = new QSpinBox(this);
    seComNumber->setObjectName(QStringLiteral("seComNumber"));
    seComNumber->setRange(1, 256);
    seComNumber->setPrefix(QStringLiteral("COM"));
    // QSpinBox clamps to 1..256. Example: a stored comNumber of 0 shows as COM1, and accepting
    // saves 1, which counts as a change.
    seComNumber->setValue(settings.comNumber);
    form->addRow(QStringLiteral("Порт:"), seComNumber);

    cbBaudRate = new QComboBox(this);
    cbBaudRate->setObjectName(QStringLiteral("cbBaudRate"));
    // Item data is the baud code, not the rate, so settings() returns the code.
    for (int code = 0; code < ComPort::kBaudRateCount; ++code)
        cbBaudRate->addItem(QString::number(ComPort::IntToBaudRate(code)), code);
    // A code outside 0..kBaudRateCount-1 is shown as code 1.
    cbBaudRate->setCurrentIndex(
        settings.baudRate >= 0 && settings.baudRate < ComPort::kBaudRateCount ? settings.baudRate : 1);
    form->addRow(QStringLiteral("Скорость:"), cbBaudRate);

    edtComputerName = new QLineEdit(settings.computerName, this);
    edtComputerName->setObjectName(QStringLiteral("edtComputerName"));
    form->addRow(QStringLiteral("Имя компьютера:"), edtComputerName);

    edtIPAddress = new QLineEdit(settings.ipAddress, this);
    edtIPAddress->setObjectName(QStringLiteral("edtIPAddress"));
    form->addRow(QStringLiteral("IP-адрес:"), edtIPAddress);

    seTCPPort = new QSpinBox(this);
    seTCPPort->setObjectName(QStringLiteral("seTCPPort"));
    seTCPPort->setRange(0, 65535);
    // Clamped to 0..65535 like the COM port above. An out-of-range stored port becomes its nearest
    // bound on accept.
    seTCPPort->setValue(settings.tcpPort);
    form->addRow(QStringLiteral("TCP-порт:"), seTCPPort);

    seTimeout = new QSpinBox(this);
    seTimeout->setObjectName(QStringLiteral("seTimeout"));
    // Timeouts above 1000000 ms are clamped to that maximum.
    seTimeout->setRange(0, 1000000);
    seTimeout->setSuffix(QStringLiteral(" мс"));
    seTimeout->setValue(settings.timeout);
    form->addRow(QStringLiteral("Таймаут:"), seTimeout);

    edtPassword = new QLineEdit(QString::number(settings.password), this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    MaskSecretEdit(edtPassword);
    // One to nine digits keep the value within int range; the largest is 999999999.
    edtPassword->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{1,9}$")), edtPassword));
    form->addRow(QStringLiteral("Пароль:"), edtPassword);

    root->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    root->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Re-evaluates which fields are enabled on every type change. The explicit call below covers
    // the initial type, because setCurrentIndex ran before this connection existed.
    connect(cbConnectionType, &QComboBox::currentIndexChanged, this, [this] { updateEnabled(); });
    updateEnabled();
}

ConnectionSettings PropertiesDialog::settings() const
{
    ConnectionSettings s;
    s.connectionType = cbConnectionType->currentData().toInt();
    s.comNumber = seComNumber->value();
    s.baudRate = cbBaudRate->currentData().toInt();
    // Surrounding spaces are dropped, so a stored value that had them counts as a change when the
    // dialog is accepted.
    s.computerName = edtComputerName->text().trimmed();
    s.ipAddress = edtIPAddress->text().trimmed();
    s.tcpPort = seTCPPort->value();
    s.timeout = seTimeout->value();
    bool ok = false;
    // An emptied field fails to parse and saves a password of 0.
    const int password = edtPassword->text().toInt(&ok);
    s.password = ok ? password : 0;
    return s;
}

void PropertiesDialog::updateEnabled()
{
    const int type = cbConnectionType->currentData().toInt();
    // Type 6 enables only the address and port. Types 1 and 2 enable the computer name along with
    // the serial fields. Type 0 and unnamed types enable only the serial fields. The timeout and
    // password stay enabled for every type.
    const bool tcp = type == 6;
    const bool remote = type == 1 || type == 2;
    seComNumber->setEnabled(!tcp);
    cbBaudRate->setEnabled(!tcp);
    edtComputerName->setEnabled(remote);
    edtIPAddress->setEnabled(tcp);
    seTCPPort->setEnabled(tcp);
}

// Replaces the runner in its guarded slot; an empty function makes showProperties fall back to
// runDialog.
void setPropertiesRunner(PropertiesRunner next) { runner().exchange(std::move(next)); }

void registerPropertiesArea(MethodTable& table)
{
    // Nothing goes to the register; the dialog is the component's own.
    table.add(Method::ShowProperties, showProperties, 0, MethodOptions{false, false});
}

} // namespace emu
