#pragma once
// The driver object freed and made anew as a technician does it: "Удалить драйвер", then
// "Создать драйвер" on the print-server page. Used by tests that check that nothing of the
// program keeps a driver object past one operation or one worker run.
//
// The freed object's memory is kept taken (zeroed) until the next refresh, so that a reference
// kept to the freed object meets zeroes rather than the new object made by chance at the same
// address (under the address sanitizer the use is reported as it happens).

#include "driver/untdriver.h"
#include "platform/emulator/emulated_kelvane.h"
#include "tester/pages/service/fmu_print_server.h"

#include <QPushButton>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace testsupport {

// The emulated instance behind the program's driver object (made if it does not exist).
inline uint64_t driverInstance()
{
    auto* backend = dynamic_cast<emu::EmulatedKelvane*>(&Driver().backend());
    return backend ? backend->id() : 0;
}

class DriverRefresh {
public:
    // Frees the driver object and makes a new one through the buttons; false, with the reason,
    // when the free was refused or no new object came.
    bool refresh(QString* why = nullptr)
    {
        parked_.reset();
        server_.btnFreeDriver->click();
        if (DriverExists()) {
            if (why)
                *why = QStringLiteral("\"Удалить драйвер\" left the driver object");
            return false;
        }
        parked_ = std::make_unique<std::byte[]>(sizeof(TDriver)); // zeroed
        server_.btnCreateDriver->click();
        if (!DriverExists()) {
            if (why)
                *why = QStringLiteral("\"Создать драйвер\" made no driver object");
            return false;
        }
        return true;
    }

private:
    TfmPrintServer server_;
    std::unique_ptr<std::byte[]> parked_;
};

} // namespace testsupport
