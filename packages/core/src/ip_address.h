#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace selkan {

// IP address forms of the WHATWG URL standard's host parser.

using Ipv6Address = std::array<std::uint16_t, 8>;

// True when a domain's last label (ignoring one trailing dot) is a number, which makes the
// whole domain an IPv4 address or an invalid host, never a name.
bool ends_in_a_number(std::string_view domain);

// Accepts every form the standard allows: one to four parts, each decimal, octal ("0" prefix)
// or hexadecimal ("0x" prefix), the last part filling the remaining bytes.
std::optional<std::uint32_t> parse_ipv4(std::string_view input);
std::string serialize_ipv4(std::uint32_t address);

// The text between the brackets: compression ("::") and a trailing embedded IPv4 part allowed.
std::optional<Ipv6Address> parse_ipv6(std::string_view input);
// Without brackets; the first longest run of two or more zero pieces is compressed.
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace selkan
