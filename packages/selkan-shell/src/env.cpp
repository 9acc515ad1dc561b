#include "env.h"

#include <cstdlib>

#include "utf8.h"

namespace selkan {

bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8(text.substr(at));
    // A malformed byte decodes as U+FFFD of length 1; the real U+FFFD takes three bytes.
    if (c.code_point == U'\uFFFD' && c.length == 1) return false;
    at += c.length;
  }
  return true;
}

std::optional<std::string> unicode_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0' || !is_utf8(value)) return std::nullopt;
  return std::string(value);
}

}  // namespace selkan
