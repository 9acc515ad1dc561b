#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace selkan {

// The WHATWG URL standard's host parser followed by host serialization. `is_opaque` is set for
// schemes that are not special: their hosts are kept as written (percent-encoded), not resolved
// as domains. nullopt when the input is not a valid host.
std::optional<std::string> parse_host(std::string_view input, bool is_opaque);

}  // namespace selkan
