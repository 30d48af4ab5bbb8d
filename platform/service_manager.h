#pragma once
// Whether a system service is installed and running. On Linux the service manager is systemd,
// asked through "systemctl show" (an argument list, never a shell line); a system without it
// answers "stopped" and "not installed", as an unreachable service manager does.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace ServiceManager {

// Service states as the service manager reports them.
inline constexpr int32_t kStopped = 1;
inline constexpr int32_t kStartPending = 2;
inline constexpr int32_t kStopPending = 3;
inline constexpr int32_t kRunning = 4;

// Runs the service-manager query with the given arguments and gives its standard output, or
// nothing when the query could not run or failed. Tests install their own.
using QueryRunner = std::function<std::optional<QString>(const QStringList& arguments)>;
void setQueryRunner(QueryRunner runner);
QueryRunner defaultQueryRunner();

// The unit asked for a service name: "Nemrix" → "nemrix.service".
QString unitName(const QString& service);

// The current state; any failure gives kStopped.
int32_t ServiceGetStatus(const QString& name);
bool ServiceInstalled(const QString& name);
bool ServiceRunning(const QString& name);

} // namespace ServiceManager
