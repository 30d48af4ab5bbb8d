// PennexTst: the driver test program.

#include "common/qt_translations.h"
#include "common/startup_notices.h"
#include "platform/emulator/emulator_control.h"
#include "tester/app/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallQtTranslations(); // Qt's own buttons and dialogs in the system's language
    // The driver component of this machine is the emulated register.
    emu::installEmulatedKelvane();
    std::unique_ptr<TfmMain> fmMain = CreateApplicationForms();
    fmMain->show();
    ShowStartupNotices(fmMain.get()); // files found damaged and set aside, said once
    const int code = app.exec();
    fmMain.reset(); // saves the settings and frees the pages and the driver
    return code;
}
