#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace selkan {

// Token amounts in minor units need the full 128 bits; JSON carries them as plain decimal integers.
using u128 = unsigned __int128;

inline constexpr u128 U128_MAX = ~u128{0};

std::string to_decimal(u128 value);

// Plain decimal digits only (no sign, fraction or exponent); nullopt when empty or above U128_MAX.
std::optional<u128> parse_decimal(std::string_view digits);

}  // namespace selkan
