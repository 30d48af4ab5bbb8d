#include "tester/begun_document.h"

#include "driver/untdriver.h"
#include "tester/pages.h"

BegunDocument::~BegunDocument()
{
    if (!begun_)
        return;
    // The answer that ended the press stays on the panel; whatever the cancel meets stays here,
    // so that the press ends on what ended it.
    try {
        PageNotifier().KeepResult(
            {driver_.ResultCode(), driver_.ResultCodeDescription(), driver_.ECRInput(), driver_.ECROutput()});
    } catch (...) {
    }
    try {
        (driver_.*cancel_)();
    } catch (...) {
    }
}
