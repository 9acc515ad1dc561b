#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace selkan {

// An environment variable that is set, not empty and valid UTF-8; nullopt otherwise. The user's
// folders are named through such variables, and an unset or undecodable one means "no such folder".
std::optional<std::string> unicode_env(const char* name);

bool is_utf8(std::string_view text);

}  // namespace selkan
