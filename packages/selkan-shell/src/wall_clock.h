#pragma once

#include <time.h>

#include <cstdint>

namespace selkan {

// Wall-clock seconds since 1970 (0 for a clock set earlier). Async-signal-safe.
inline std::uint64_t unix_seconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec > 0 ? static_cast<std::uint64_t>(now.tv_sec) : 0;
}

}  // namespace selkan
