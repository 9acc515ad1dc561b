#pragma once

#include <string_view>
#include <vector>

#include "desk.h"

namespace selkan {

inline constexpr u128 MINOR_PER_VISIT = 1000;
inline constexpr std::string_view RATE_TEXT = "$0.001 / visit";

// The hosts of the visits, each once, in ascending byte order; views into `visits`.
std::vector<std::string_view> distinct_hosts(const std::vector<Visit>& visits);

}  // namespace selkan
