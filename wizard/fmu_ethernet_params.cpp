/*
 * Ethernet set-up page built on the shared network page. FormShow reads the DHCP flag, the wired
 * address and the port from the register into the edits. Next parses every edit, writes tables 21
 * and 16, records the result in the controller and moves on to the Ethernet check page.
 */
#include "wizard/fmu_ethernet_params.h"

#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_widgets.h"

#include <QCheckBox>

namespace wizard {

TfmEthernetParams::TfmEthernetParams(QWidget* parent)
    : TNetParamsPage(QStringLiteral("Введите настройки сети и нажмите \"Далее\""), true, parent)
{
    setObjectName(QStringLiteral("fmEthernetParams"));
    // The register's DNS server is shown, not written: nothing typed there could reach it.
    ipDNS->setReadOnly(true);
}

void TfmEthernetParams::FormShow()
{
    DisconnectGuard disconnect;
    // The box is ticked when table 16 field 1 reads 0, which matches Next: it writes 0 for DHCP
    // and 1 for a static address.
    chkDHCP->setChecked(ReadTableInt(16, 1, 1) == 0);
    ApplyDHCP();
    LoadWired();
}

void TfmEthernetParams::Next()
{
    // Every input is checked before the first write.
    const bool dhcp = DHCPChecked();
    // Under DHCP the address edits are disabled and not parsed, so a blank one cannot stop the
    // save.
    const WiredAddress wired = dhcp ? WiredAddress{} : ParseWired();
    const int port = ParsePort(edtTCPPort->text());

    auto& c = Controller();
    {
        DisconnectGuard disconnect;
        WriteTableValue(21, 1, 3, 1);
        WriteTableValue(21, 1, 6, 0);
        if (dhcp) {
            WriteTableValue(16, 1, 1, 0);
            c.DHCP = true;
        } else {
            WriteTableValue(16, 1, 1, 1);
            c.DHCP = false;
            WriteWired(wired);
            c.IP = OctetsText(wired.address);
            // The controller's IP and port change only for a static address, but the port goes
            // into table 21 in both branches.
            c.TCPPort = port;
        }
        WriteTableValue(21, 1, 4, port);
        WriteTableValue(21, 1, 9, 0);
    }
    c.NextPageClass = pc::TfmCheckEthernet;
    ReportWritten(QStringLiteral("Ethernet"));
}

} // namespace wizard
