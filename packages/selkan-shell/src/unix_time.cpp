/*
 * Truncates system_clock's time since the epoch to whole seconds and returns 0 for anything not
 * above zero.
 */
#include "unix_time.h"

#include <chrono>

namespace selkan {

std::uint64_t unix_now() {
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
  return secs > 0 ? static_cast<std::uint64_t>(secs) : 0;
}

}  // namespace selkan
