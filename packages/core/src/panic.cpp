/*
 * Keeps one process-wide hook in an atomic pointer. `panic` reports "file:line" and the message to
 * the hook when one is set, then always throws `Panic` carrying the message.
 */
#include "panic.h"

#include <atomic>

namespace selkan {
namespace {
std::atomic<PanicHook> hook{nullptr};
}

PanicHook set_panic_hook(PanicHook next) { return hook.exchange(next); }

void panic(std::string message, std::source_location where) {
  // The hook is loaded once, so a swap from another thread cannot leave a null pointer between the
  // check and the call.
  if (const PanicHook report = hook.load()) {
    report(std::string(where.file_name()) + ":" + std::to_string(where.line()), message);
  }
  throw Panic{std::move(message)};
}

}  // namespace selkan
