// Ostrela: the fiscalization wizard.
#include "platform/emulator/emulator_control.h"
#include "wizard/main_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrela"));
    emu::installEmulatedKelvane();
    wizard::TfmMain window;
    window.show();
    return app.exec();
}
