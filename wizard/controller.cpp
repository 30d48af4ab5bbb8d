/*
 * Holds the single controller shared by the wizard's pages and forwards navigation and
 * button-state requests to the main window once setMainWindow has given it one. Without a window
 * each request does nothing, and FindPageByClass returns null.
 */
#include "wizard/controller.h"

#include "wizard/main_window.h"

namespace wizard {

TController& Controller()
{
    // The controller is never deleted, so the reference stays valid even during static
    // destruction.
    static TController* controller = new TController; // lives to the end of the process
    return *controller;
}

void TController::Next()
{
    if (main_)
        main_->Next();
}

void TController::Home()
{
    if (main_)
        main_->btnHomeClick();
}

void TController::EnableNext(bool value)
{
    if (main_)
        main_->EnableNext(value);
}

void TController::EnablePrev(bool value)
{
    if (main_)
        main_->EnablePrev(value);
}

void TController::EnableHome(bool value)
{
    if (main_)
        main_->EnableHome(value);
}

void TController::EnableSettings(bool value)
{
    if (main_)
        main_->EnableSettings(value);
}

TParamPage* TController::FindPageByClass(const QByteArray& className) const
{
    return main_ ? main_->Pages().PageByClass(className) : nullptr;
}

void TController::ClearRegParams()
{
    // The parameters and the Registered flag are cleared together; RegisteredParams is left as it
    // is.
    wizard::ClearRegParams(RegParams);
    Registered = false;
}

} // namespace wizard
