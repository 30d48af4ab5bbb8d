// PennexTst: the driver test program.

#include "common/input_gate.h"
#include "common/lang_utils.h"
#include "common/qt_translations.h"
#include "common/startup_notices.h"
#include "common/wheel_routing.h"
#include "platform/emulator/emulator_control.h"
#include "tester/app/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The wheel scrolls the page; a list or a number steps only once the user clicked into it.
    InstallWheelRouting();
    inputgate::Install();
    // Qt's own dialogs and the date, time and number formats in the language chosen in the
    // program's menu (Russian unless English was chosen), whatever the system's locale is.
    ApplyProgramLanguage(GetLanguage());
    // The driver component of this machine is the emulated register.
    emu::installEmulatedKelvane();
    std::unique_ptr<TfmMain> fmMain = CreateApplicationForms();
    fmMain->show();
    ShowStartupNotices(fmMain.get()); // files found damaged and set aside, said once
    const int code = app.exec();
    fmMain.reset(); // saves the settings and frees the pages and the driver
    return code;
}
