#pragma once

#include <cstddef>
#include <string_view>

namespace selkan {

// One code point read from the front of a UTF-8 text.
struct Utf8Char {
  char32_t code_point;
  std::size_t length;  // bytes taken from the text, at least 1
};

// Decodes the first code point of a non-empty text. A byte that does not begin a well-formed
// sequence stands for itself as U+FFFD with length 1, so walking a text never stops and never
// steps into the middle of a well-formed sequence.
Utf8Char decode_utf8(std::string_view text);

}  // namespace selkan
