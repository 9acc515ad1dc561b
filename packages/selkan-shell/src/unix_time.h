#pragma once

#include <cstdint>

namespace selkan {

// Wall-clock seconds since 1970 UTC; 0 for a clock set earlier.
std::uint64_t unix_now();

}  // namespace selkan
