#pragma once

#include <string_view>

namespace selkan {

// The text without the characters of Unicode's White_Space property at either end; a text pasted
// with a no-break space is trimmed too.
std::string_view trim_white_space(std::string_view text);

}  // namespace selkan
