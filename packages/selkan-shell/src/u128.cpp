/*
 * Converts 128-bit amounts to and from decimal text.
 */
#include "u128.h"

#include <algorithm>

namespace selkan {

std::string to_decimal(u128 value) {
  // U128_MAX has 39 decimal digits, so 40 bytes always fit. The do-while makes 0 come out as "0".
  char digits[40];
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  std::reverse(digits, digits + n);
  return std::string(digits, n);
}

std::optional<u128> parse_decimal(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  u128 value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<unsigned>(c - '0');
    // value * 10 + digit fits exactly when value <= floor((U128_MAX - digit) / 10), so this
    // rejects the digit before any overflow.
    if (value > (U128_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace selkan
