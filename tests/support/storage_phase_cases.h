#pragma once
// Which registration work a fiscal storage takes in which life phase, on either table layout,
// and the report the work then builds. The wizard's registration and the test program's
// registration page both run these cases against the emulated storage, so the two agree.

#include <ostream>

namespace testsupport {

enum class BuiltReport { Refused, Registration, Reregistration };

struct StoragePhaseCase {
    const char* name;
    int work; // as ReportTypeInt: 0 registration, 1 replacement of the storage, 2 re-registration
    bool newLayout;
    int lifeState; // FNLifeState: 1 ready for fiscalisation, 3 fiscal mode, 7 archive closed
    BuiltReport report;
};

inline void PrintTo(const StoragePhaseCase& c, std::ostream* os) { *os << c.name; }

inline constexpr StoragePhaseCase kStoragePhaseCases[] = {
    {"registration, old layout, ready", 0, false, 1, BuiltReport::Registration},
    {"registration, new layout, ready", 0, true, 1, BuiltReport::Registration},
    {"registration, old layout, registered already", 0, false, 3, BuiltReport::Refused},
    {"registration, new layout, registered already", 0, true, 3, BuiltReport::Refused},
    {"registration, old layout, archive closed", 0, false, 7, BuiltReport::Refused},
    {"registration, new layout, archive closed", 0, true, 7, BuiltReport::Refused},
    // The new storage is the one registered: it is ready for fiscalisation. The old layout
    // builds a registration report for it, the new one a re-registration report.
    {"replacement, old layout, new storage", 1, false, 1, BuiltReport::Registration},
    {"replacement, new layout, new storage", 1, true, 1, BuiltReport::Reregistration},
    {"replacement, old layout, old storage still in", 1, false, 3, BuiltReport::Refused},
    {"replacement, new layout, old storage still in", 1, true, 3, BuiltReport::Refused},
    {"replacement, old layout, archive closed", 1, false, 7, BuiltReport::Refused},
    {"replacement, new layout, archive closed", 1, true, 7, BuiltReport::Refused},
    {"re-registration, old layout, registered", 2, false, 3, BuiltReport::Reregistration},
    {"re-registration, new layout, registered", 2, true, 3, BuiltReport::Reregistration},
    {"re-registration, old layout, never registered", 2, false, 1, BuiltReport::Refused},
    {"re-registration, new layout, never registered", 2, true, 1, BuiltReport::Refused},
    {"re-registration, old layout, archive closed", 2, false, 7, BuiltReport::Refused},
    {"re-registration, new layout, archive closed", 2, true, 7, BuiltReport::Refused},
};

} // namespace testsupport
