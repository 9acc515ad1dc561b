#include "ip_address.h"

#include "ascii.h"

#include <utility>

namespace selkan {
namespace {

// Reads the dotted IPv4 tail of an address into two pieces. Unlike the host's IPv4 parser, only
// four plain decimal numbers without leading zeros are allowed here.
bool parse_embedded_ipv4(std::string_view input, std::size_t& pointer, Ipv6Address& address,
                         std::size_t& piece_index) {
  int numbers_seen = 0;
  while (pointer < input.size()) {
    if (numbers_seen > 0) {
      if (input[pointer] != '.' || numbers_seen >= 4) {
        return false;
      }
      ++pointer;
    }
    if (pointer >= input.size() || !is_ascii_digit(input[pointer])) {
      return false;
    }
    int piece = -1;
    while (pointer < input.size() && is_ascii_digit(input[pointer])) {
      const int number = input[pointer] - '0';
      if (piece == 0) {
        return false;
      }
      piece = piece < 0 ? number : piece * 10 + number;
      if (piece > 255) {
        return false;
      }
      ++pointer;
    }
    address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + piece);
    ++numbers_seen;
    if (numbers_seen == 2 || numbers_seen == 4) {
      ++piece_index;
    }
  }
  return numbers_seen == 4;
}

}  // namespace

std::optional<Ipv6Address> parse_ipv6(std::string_view input) {
  Ipv6Address address{};
  std::size_t piece_index = 0;
  std::optional<std::size_t> compress;
  std::size_t pointer = 0;
  const auto at = [&](std::size_t i) { return i < input.size() ? input[i] : '\0'; };

  if (at(pointer) == ':') {
    if (at(pointer + 1) != ':') {
      return std::nullopt;
    }
    pointer += 2;
    compress = ++piece_index;
  }
  while (pointer < input.size()) {
    if (piece_index == 8) {
      return std::nullopt;
    }
    if (input[pointer] == ':') {
      if (compress) {
        return std::nullopt;
      }
      ++pointer;
      compress = ++piece_index;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && pointer < input.size() && hex_value(input[pointer]) >= 0) {
      value = value * 0x10 + hex_value(input[pointer]);
      ++pointer;
      ++length;
    }
    if (at(pointer) == '.') {
      if (length == 0 || piece_index > 6) {
        return std::nullopt;
      }
      pointer -= length;
      if (!parse_embedded_ipv4(input, pointer, address, piece_index)) {
        return std::nullopt;
      }
      break;
    }
    if (at(pointer) == ':') {
      ++pointer;
      if (pointer == input.size()) {
        return std::nullopt;
      }
    } else if (pointer < input.size()) {
      return std::nullopt;
    }
    address[piece_index++] = static_cast<std::uint16_t>(value);
  }
  if (compress) {
    std::size_t swaps = piece_index - *compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[*compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    return std::nullopt;
  }
  return address;
}

std::string serialize_ipv6(const Ipv6Address& address) {
  std::size_t compress = address.size();
  std::size_t longest = 1;
  for (std::size_t start = 0; start < address.size();) {
    std::size_t end = start;
    while (end < address.size() && address[end] == 0) {
      ++end;
    }
    if (end - start > longest) {
      longest = end - start;
      compress = start;
    }
    start = end == start ? start + 1 : end;
  }

  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (i == compress) {
      out += i == 0 ? "::" : ":";
      i += longest - 1;
      continue;
    }
    bool leading = true;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const unsigned nibble = (address[i] >> shift) & 0xF;
      if (nibble == 0 && leading && shift > 0) {
        continue;
      }
      leading = false;
      out += hex[nibble];
    }
    if (i != address.size() - 1) {
      out += ':';
    }
  }
  return out;
}

}  // namespace selkan
