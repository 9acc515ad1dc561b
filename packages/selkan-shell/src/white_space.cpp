/*
 * Trims Unicode white space from both ends of a UTF-8 view without copying, decoding one code
 * point at a time.
 */
#include "white_space.h"

#include <algorithm>

#include "utf8.h"

namespace selkan {
namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  // The whole text is walked: begin keeps the first non-white offset and end the byte after the
  // last one, so " a b " gives "a b". Invalid bytes decode as U+FFFD and are kept, and an
  // all-white or empty text gives an empty view.
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8(text.substr(at));
    if (!is_white_space(c.code_point)) {
      begin = std::min(begin, at);
      end = at + c.length;
    }
    at += c.length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view{};
}

}  // namespace selkan
