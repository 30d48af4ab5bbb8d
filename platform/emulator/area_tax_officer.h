#pragma once
// The tax inspector's side of the register: the inspector's password the register checks, the
// password entered in the inspector's session so far, and the register's fiscalisations (each
// with the inspector's new password, the registration and taxpayer numbers, the session before
// it and its date, and the number of the electronic journal it activated). One per register:
// taxOfficer(device); the first use fills in the fiscalisations the register already had.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace emu {

class EmulatedDevice;

struct Fiscalization {
    int number = 0;
    int taxPassword = 0;
    QString rnm;
    QString inn;
    int sessionNumber = 0; // the last session closed before it
    QDate date;
    QString eklzNumber;
};

struct TaxOfficerState {
    bool seeded = false;
    int password = 0;           // the password the register checks
    std::optional<int> entered; // the password accepted in the inspector's session
    std::vector<Fiscalization> fiscalizations;
};

TaxOfficerState& taxOfficer(EmulatedDevice& device);

} // namespace emu
