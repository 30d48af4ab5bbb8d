// Ostrela: the fiscalization wizard.
#include "common/qt_translations.h"
#include "platform/emulator/emulated_serial_ports.h"
#include "platform/emulator/emulator_control.h"
#include "wizard/main_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallQtTranslations(); // Qt's own buttons and dialogs in the system's language
    QApplication::setApplicationName(QStringLiteral("Ostrela"));
    emu::installEmulatedKelvane();
    SerialPorts::SetPortEnumerator(std::make_shared<emu::EmulatedPortEnumerator>());
    wizard::TfmMain window;
    window.show();
    return app.exec();
}
