#pragma once

#include <filesystem>

namespace selkan {

// Installs crash capture: the panic hook, the terminate handler and the fatal-signal handlers.
// The very first step of start-up.
void install();

// The folder for minidumps under the source root; created (errors ignored) on every call.
std::filesystem::path crash_dir();

}  // namespace selkan
