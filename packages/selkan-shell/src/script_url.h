#pragma once

#include <string_view>

namespace selkan {

// Whether a URL parser would read `url` as a "javascript:" URL: scheme in any case, after
// leading C0 controls and spaces, with tabs and newlines anywhere ignored.
bool is_script_url(std::string_view url);

}  // namespace selkan
