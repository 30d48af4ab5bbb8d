// Pictures of the first pages for a person to look at: runs only when QV_WIZARD_SCREENSHOTS
// names a folder, and saves one PNG per page there.
#include "wizard_window_fixture.h"

#include "platform/emulator/area_fiscal_status.h"
#include "wizard/pages_connect.h"
#include "wizard/pages_work.h"
#include "wizard/wizard_widgets.h"

#include <QDir>
#include <QListWidget>
#include <QPixmap>

using namespace wizard;
using namespace wizardtest;
using emu::EmulatorControl;

namespace {

// Walks the wizard from the connect page to the FFD page and saves a picture after each step. It
// asserts nothing of its own, so only the fixture's next() stands between a wrong page and a
// picture of it.
TEST_F(WizardWindowTest, Screenshots)
{
    const QString dir = qEnvironmentVariable("QV_WIZARD_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QV_WIZARD_SCREENSHOTS to a folder to take the pictures";
    QDir().mkpath(dir);
    int n = 0;
    // processEvents runs first so that pending layout and repaint work lands in the grab. Each
    // name gets a two-digit counter prefix: the third call, "tcp", saves "03_tcp.png", so sorting
    // by file name keeps the page order.
    auto shot = [&](const QString& name) {
        QApplication::processEvents();
        window->grab().save(QStringLiteral("%1/%2_%3.png").arg(dir).arg(++n, 2, 10, QLatin1Char('0')).arg(name));
    };
    shot(QStringLiteral("connect"));
    next();
    shot(QStringLiteral("port_type"));
    // Row 1 of the port-type list leads to the TCP parameters page that the next lines fill in.
    page<TfmSelectPortType>()->listBox->setCurrentRow(1);
    next();
    auto* tcp = page<TfmTCPParams>();
    // Two search answers go straight to the page's datagram handler, so the picture shows found
    // devices without any real broadcast.
    tcp->Search().handleDatagram("SN:0012345678901234;IP:192.168.137.111;port:7778", QHostAddress(QStringLiteral("192.168.137.111")));
    tcp->Search().handleDatagram("SN:0098765432109876;IP:192.168.137.112;port:7778", QHostAddress(QStringLiteral("192.168.137.112")));
    // The address and port are then set to the emulator's own, so the connection check succeeds
    // and the following next() can leave the page.
    tcp->edtIP->setText(EmulatorControl::profile().ipAddress);
    tcp->edtTCPPort->setText(QString::number(EmulatorControl::profile().tcpPort));
    tcp->btnCheckConnection->click();
    shot(QStringLiteral("tcp"));
    next();
    shot(QStringLiteral("work_type"));
    // Three unsent documents and a device clock 75 seconds behind are set before next(), so the
    // status page reads them when it opens.
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        d.state<emu::FiscalStatusState>().unsentCount = 3;
        d.setNow(QDateTime::currentDateTime().addSecs(-75));
    });
    next();
    shot(QStringLiteral("check_status_unsent"));
    EmulatorControl::withDevice([](emu::EmulatedDevice& d) {
        d.state<emu::FiscalStatusState>().unsentCount = 0;
        d.setNow(QDateTime::currentDateTime());
    });
    // The update button is enabled by hand before the click, so that the page rereads the now
    // clean device state for the "ok" picture.
    page<TFmCheckStatusBeforeRegistration>()->btnUpdataState->setEnabled(true);
    page<TFmCheckStatusBeforeRegistration>()->btnUpdataState->click();
    shot(QStringLiteral("check_status_ok"));
    next();
    shot(QStringLiteral("serial"));
    next();
    shot(QStringLiteral("client_type"));
    next();
    shot(QStringLiteral("ffd"));
}

} // namespace
