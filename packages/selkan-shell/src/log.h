#pragma once

#include <filesystem>
#include <string_view>

namespace selkan {

// The source tree's root, fixed at build time; home of the log, crash dumps and dev fallbacks.
std::filesystem::path root();
std::filesystem::path log_path();

// Appends "[{secs}] {message}\n" to the log file. Never fails; callable from any thread.
void log(std::string_view message);

// Installs the structured logging facility ("selkan=info") writing into the same file.
void setup_logging();

}  // namespace selkan
