#include "quantity.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "ascii.h"

namespace selkan {
namespace {

// Hexadecimal digits after any number of leading "0x" and one optional "+"; nullopt when a
// character is not a digit or the value does not fit in U.
template <class U>
std::optional<U> parse_quantity(std::string_view text) {
  while (text.starts_with("0x")) {
    text.remove_prefix(2);
  }
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  constexpr U largest = ~U{0};
  U value = 0;
  for (const char c : text) {
    const int digit = hex_value(c);
    if (digit < 0 || value > (largest >> 4)) {
      return std::nullopt;
    }
    value = (value << 4) | static_cast<U>(digit);
  }
  return value;
}

std::string decimal(u128 value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

}  // namespace

std::uint64_t hex_u64(const Json& value) {
  if (!value.is_string()) {
    return 0;
  }
  return parse_quantity<std::uint64_t>(value.get_ref<const std::string&>()).value_or(0);
}

std::string fmt_gwei(const Json& value) {
  if (!value.is_string()) {
    return "\u2014";
  }
  const u128 wei = parse_quantity<u128>(value.get_ref<const std::string&>()).value_or(0);
  const double gwei = static_cast<double>(wei) / 1e9;
  // to_chars rounds the exact binary value, ties to even, and ignores the process locale; the
  // largest possible value needs 32 characters.
  char text[64];
  const auto written =
      std::to_chars(text, text + sizeof text, gwei, std::chars_format::fixed, gwei < 10 ? 2 : 1);
  return std::string(text, written.ptr) + " GWEI";
}

std::string format_usd(u128 amount) {
  u128 cents = amount / 10000;
  const u128 rest = amount % 10000;
  if (rest > 5000 || (rest == 5000 && cents % 2 == 1)) {
    ++cents;
  }
  const auto hundredths = static_cast<unsigned>(cents % 100);
  return "$" + decimal(cents / 100) + (hundredths < 10 ? ".0" : ".") + std::to_string(hundredths);
}

}  // namespace selkan
