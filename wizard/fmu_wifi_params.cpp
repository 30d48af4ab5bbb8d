/*
 * The WiFi variant of TNetParamsPage. It adds network-name and password rows above the inherited
 * network form and hides that form's static address row. FormShow fills every field from register
 * table cells under one disconnect guard. Next validates all input first, writes everything back
 * in one guarded block, and then moves to the operator exchange state page.
 */
#include "wizard/fmu_wifi_params.h"

#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"
#include "wizard/wizard_widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace wizard {

TfmWiFiParams::TfmWiFiParams(QWidget* parent)
    : TNetParamsPage(QStringLiteral("Введите настройки сети и нажмите \"Далее\""), true, parent)
{
    setObjectName(QStringLiteral("fmWiFiParams"));
    edtWiFiSSID = new QLineEdit(this);
    edtWiFiSSID->setObjectName(QStringLiteral("edtWiFiSSID"));
    edtWiFiSSID->setFixedWidth(240);
    edtWiFiPass = new MaskedEdit(this);
    edtWiFiPass->setObjectName(QStringLiteral("edtWiFiPass"));
    edtWiFiPass->setFixedWidth(240);
    form_->insertRow(0, QStringLiteral("Точка доступа WiFI:"), edtWiFiSSID);
    form_->insertRow(1, QStringLiteral("Пароль WiFi:"), edtWiFiPass);
    // The address itself is not entered on this page.
    form_->setRowVisible(ipStatic, false);
}

void TfmWiFiParams::FormShow()
{
    DisconnectGuard disconnect;
    edtWiFiSSID->setText(ReadTableStr(21, 1, 7));
    edtWiFiPass->setText(ReadTableStr(21, 1, 8));
    // The box is checked when the stored cell is 0, the same value Next writes when DHCP is
    // chosen.
    chkDHCP->setChecked(ReadTableInt(22, 1, 1) == 0);
    ApplyDHCP();
    ipStatic->setText(ReadTableStr(22, 1, 2));
    ipMask->setText(ReadTableStr(22, 1, 3));
    ipGateway->setText(ReadTableStr(22, 1, 4));
    ipDNS->setText(ReadTableStr(22, 1, 5));
    edtTCPPort->setText(QString::number(ReadTableInt(21, 1, 4)));
}

void TfmWiFiParams::Next()
{
    // Every input is checked before the first write. The address, which this page does not
    // show, goes back as it was read.
    RequireText(edtWiFiSSID, QStringLiteral("Точка доступа WiFI"));
    // With DHCP on, the mask, gateway and DNS are neither checked nor written.
    const bool dhcp = DHCPChecked();
    if (!dhcp) {
        ParseIPv4(ipMask->text(), QStringLiteral("Маска"));
        ParseIPv4(ipGateway->text(), QStringLiteral("Шлюз"));
        ParseIPv4(ipDNS->text(), QStringLiteral("DNS"));
    }
    // Like the address checks, the port is parsed before the guarded block opens.
    const int port = ParsePort(edtTCPPort->text());

    {
        DisconnectGuard disconnect;
        // Cells 3 and 6 of this table are set to 1, and cell 9 to 0, whatever was entered.
        WriteTableValue(21, 1, 3, 1);
        WriteTableValue(21, 1, 6, 1);
        WriteTableStr(21, 1, 7, edtWiFiSSID->text());
        WriteTableStr(21, 1, 8, edtWiFiPass->text());
        if (dhcp) {
            WriteTableValue(22, 1, 1, 0);
        } else {
            WriteTableValue(22, 1, 1, 1);
            WriteTableStr(22, 1, 2, ipStatic->text().trimmed());
            WriteTableStr(22, 1, 3, ipMask->text().trimmed());
            WriteTableStr(22, 1, 4, ipGateway->text().trimmed());
            WriteTableStr(22, 1, 5, ipDNS->text().trimmed());
        }
        WriteTableValue(21, 1, 9, 0);
        WriteTableValue(21, 1, 4, port);
    }
    // There is no link check over WiFi: the road goes on with the operator exchange state.
    Controller().NextPageClass = pc::TfmOFDExchangeState;
    ReportWritten(QStringLiteral("WiFi"));
}

} // namespace wizard
