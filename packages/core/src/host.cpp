#include "host.h"

#include "ascii.h"
#include "code_points.h"
#include "idna.h"
#include "ip_address.h"

namespace selkan {
namespace {

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '%' && i + 2 < input.size() && hex_value(input[i + 1]) >= 0 &&
        hex_value(input[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(input[i + 1]) * 16 + hex_value(input[i + 2]));
      i += 2;
    } else {
      out += input[i];
    }
  }
  return out;
}

std::optional<std::string> parse_opaque_host(std::string_view input) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : input) {
    if (is_forbidden_host_code_point(c)) {
      return std::nullopt;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E) {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> parse_host(std::string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') {
      return std::nullopt;
    }
    const std::optional<Ipv6Address> address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) {
      return std::nullopt;
    }
    return "[" + serialize_ipv6(*address) + "]";
  }
  if (is_opaque) {
    return parse_opaque_host(input);
  }
  std::optional<std::string> domain = domain_to_ascii(percent_decode(input));
  if (!domain || !ends_in_a_number(*domain)) {
    return domain;
  }
  const std::optional<std::uint32_t> address = parse_ipv4(*domain);
  if (!address) {
    return std::nullopt;
  }
  return serialize_ipv4(*address);
}

}  // namespace selkan
