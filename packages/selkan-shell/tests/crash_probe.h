#pragma once

#include <cstdint>

namespace selkan::testing {

// The address the probe's "segv" fault writes to.
constexpr std::uintptr_t kProbeFaultAddress = 0x10;

}  // namespace selkan::testing
