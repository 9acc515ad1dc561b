#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "desk.h"

namespace selkan {

// The exact text of desk.json: two-space pretty JSON, keys in field order, no final newline.
std::string desk_to_json(const Desk& desk);

// Parses desk.json; nullopt when the text is rejected (not JSON, a key twice, a wrong type,
// a record lacking a key). Missing top-level and prefs keys take their defaults.
std::optional<Desk> desk_from_json(std::string_view text);

}  // namespace selkan
