#include "ip_address.h"

#include "ascii.h"

#include <vector>

namespace selkan {
namespace {

// Any value at or above this fails every range check, so larger numbers need not be exact.
constexpr std::uint64_t too_large = std::uint64_t{1} << 32;

int digit_value(char c, int radix) {
  const int value = hex_value(c);
  return value < radix ? value : -1;
}

std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) {
    return std::nullopt;
  }
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (const char c : input) {
    const int digit = digit_value(c, radix);
    if (digit < 0) {
      return std::nullopt;
    }
    value = value >= too_large ? too_large : value * radix + digit;
  }
  return value;
}

std::vector<std::string_view> split_on_dots(std::string_view input) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t dot = input.find('.'); dot != std::string_view::npos;
       dot = input.find('.', start)) {
    parts.push_back(input.substr(start, dot - start));
    start = dot + 1;
  }
  parts.push_back(input.substr(start));
  return parts;
}

}  // namespace

bool ends_in_a_number(std::string_view domain) {
  if (!domain.empty() && domain.back() == '.') {
    domain.remove_suffix(1);
  }
  const std::string_view last = domain.substr(domain.rfind('.') + 1);
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) {
    return true;
  }
  return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view input) {
  std::vector<std::string_view> parts = split_on_dots(input);
  if (parts.back().empty() && parts.size() > 1) {
    parts.pop_back();
  }
  if (parts.size() > 4) {
    return std::nullopt;
  }
  std::uint64_t address = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::optional<std::uint64_t> number = parse_ipv4_number(parts[i]);
    if (!number) {
      return std::nullopt;
    }
    const bool last = i + 1 == parts.size();
    if (!last) {
      if (*number > 255) {
        return std::nullopt;
      }
      address = address * 256 + *number;
      continue;
    }
    const unsigned free_bytes = 5 - parts.size();
    if (*number >= (std::uint64_t{1} << (8 * free_bytes))) {
      return std::nullopt;
    }
    address = (address << (8 * free_bytes)) + *number;
  }
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift > 0) {
      out += '.';
    }
  }
  return out;
}

}  // namespace selkan
