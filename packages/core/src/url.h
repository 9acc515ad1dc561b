#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace selkan {

// The parts of a URL that the browser reasons about, as a WHATWG URL parser serializes them.
struct UrlParts {
  std::string scheme;               // lower case, without the ":"
  std::optional<std::string> host;  // serialized host (IPv6 in brackets); nullopt when the URL has none
  std::optional<std::uint16_t> port;  // nullopt when absent or the scheme's default
};

// Parses an absolute URL (no base) following the WHATWG URL standard; nullopt on failure.
std::optional<UrlParts> parse_url(std::string_view input);

}  // namespace selkan
