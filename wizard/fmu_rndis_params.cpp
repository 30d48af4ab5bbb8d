#include "wizard/fmu_rndis_params.h"

#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_widgets.h"

namespace wizard {

TfmRNDISParams::TfmRNDISParams(QWidget* parent)
    : TNetParamsPage(
          QStringLiteral("Введите настройки сети, подключите ККТ к ПК при помощи USB кабеля и нажмите \"Далее\""),
          false, parent)
{
    setObjectName(QStringLiteral("fmRNDISParams"));
    // The register's DNS server is shown, not written: nothing typed there could reach it.
    ipDNS->setReadOnly(true);
}

void TfmRNDISParams::FormShow()
{
    DisconnectGuard disconnect;
    LoadWired();
    ipStatic->setFocus();
}

void TfmRNDISParams::Next()
{
    // Every input is checked before the first write.
    const WiredAddress wired = ParseWired();
    const int port = ParsePort(edtTCPPort->text());

    auto& c = Controller();
    {
        DisconnectGuard disconnect;
        WriteTableValue(21, 1, 3, 1);
        WriteTableValue(21, 1, 6, 0);
        WriteTableValue(16, 1, 1, 1);
        WriteWired(wired);
        WriteTableValue(21, 1, 4, port);
        WriteTableValue(21, 1, 9, 1);
        c.IP = OctetsText(wired.address);
        c.TCPPort = port;
    }
    c.NextPageClass = pc::TfmCheckRNDIS;
    ReportWritten(QStringLiteral("RNDIS"));
}

} // namespace wizard
