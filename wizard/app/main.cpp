// Ostrela: the fiscalization wizard.
#include "common/input_gate.h"
#include "common/lang_utils.h"
#include "common/qt_translations.h"
#include "common/startup_notices.h"
#include "common/wheel_routing.h"
#include "platform/emulator/emulated_serial_ports.h"
#include "platform/emulator/emulator_control.h"
#include "wizard/main_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The wheel scrolls the page; a list or a number steps only once the user clicked into it.
    InstallWheelRouting();
    inputgate::Install();
    // The wizard speaks Russian: Qt's own dialogs and the date, time and number formats too,
    // whatever the system's locale is.
    ApplyProgramLanguage(QStringLiteral("RU"));
    QApplication::setApplicationName(QStringLiteral("Ostrela"));
    emu::installEmulatedKelvane();
    SerialPorts::SetPortEnumerator(std::make_shared<emu::EmulatedPortEnumerator>());
    wizard::TfmMain window;
    window.show();
    GetLanguage();               // locale.ini, read now so that a damaged one is told with the rest
    ShowStartupNotices(&window); // files found damaged and set aside, said once
    return app.exec();
}
