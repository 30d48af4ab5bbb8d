#pragma once
// The program's own file version and the path of the program file.

#include <QString>

#include <cstdint>

struct TFileVersionInfo {
    uint16_t Major = 0;
    uint16_t Minor = 0;
    uint16_t Release = 0;
    uint16_t Build = 0;
};

// The version the program was built with (0.0.0.0 when the build gives none).
TFileVersionInfo GetFileVersionInfo();
// "%d.%d.%d.%d" of a version record.
QString FileVersionToStr(const TFileVersionInfo& info);
QString GetFileVersionInfoStr();
QString GetModuleVersion();
// The full path and name of the program file.
QString GetModFileName();

namespace untVInfo {
QString GetModuleFileName();
} // namespace untVInfo
