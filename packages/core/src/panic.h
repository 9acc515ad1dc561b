#pragma once

#include <source_location>
#include <string>

namespace selkan {

// A fatal internal error. The installed panic hook records it (log line and dump), then `Panic`
// is thrown: a thread's entry point catches it and returns, so only that thread ends; uncaught on
// the main thread it ends the process without being reported a second time.
[[noreturn]] void panic(std::string message,
                        std::source_location where = std::source_location::current());

struct Panic {
  std::string message;
};

using PanicHook = void (*)(const std::string& location, const std::string& payload);

// Replaces the process-wide panic hook; returns the previous one.
PanicHook set_panic_hook(PanicHook hook);

}  // namespace selkan
