#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace selkan {

// The WHATWG URL standard's "domain to ASCII" (not strict) over UTF-8 text: UTS #46 processing
// through ICU, then the standard's own checks (empty result, forbidden domain code points).
// nullopt when the domain is not valid.
std::optional<std::string> domain_to_ascii(std::string_view domain);

}  // namespace selkan
