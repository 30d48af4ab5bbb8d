#pragma once
// The program's windows in start-up order: the application title, the main window (during
// whose creation the driver object comes into being), then the dialogs, hidden, which live
// until the main window goes.

#include "tester/main_window.h"

#include <memory>

std::unique_ptr<TfmMain> CreateApplicationForms();
