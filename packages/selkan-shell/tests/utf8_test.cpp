/*
 * Checks that decode_utf8 reads only the first character of its input and returns its code point
 * and byte length. Every malformed start yields U+FFFD with length 1, so a caller advances a
 * single byte.
 */
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selkan {
namespace {

TEST(DecodeUtf8, WellFormedSequencesAndEveryKindOfMalformedOne) {
  struct Case {
    std::string text;
    char32_t code_point;
    std::size_t length;
  };
  // Valid cases sit at the edges of each encoding length, and bytes after a complete character, as
  // in the trailing x case, are not consumed. Overlongs, surrogates, values above U+10FFFF, bytes
  // that cannot start a character and truncated sequences all fail at the first byte.
  const std::vector<Case> cases = {
      {"a", U'a', 1},
      {std::string(1, '\0'), 0, 1},
      {"\xc2\x80", 0x80, 2},
      {"\xdf\xbf", 0x7FF, 2},
      {"\xe0\xa0\x80", 0x800, 3},
      {"\xe3\x80\x80x", 0x3000, 3},
      {"\xed\x9f\xbf", 0xD7FF, 3},
      {"\xef\xbf\xbf", 0xFFFF, 3},
      {"\xf0\x90\x80\x80", 0x10000, 4},
      {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
      {"\x80", 0xFFFD, 1},               // a continuation byte on its own
      {"\xc0\xaf", 0xFFFD, 1},           // overlong
      {"\xc1\xbf", 0xFFFD, 1},           // overlong
      {"\xe0\x9f\xbf", 0xFFFD, 1},       // overlong
      {"\xf0\x8f\xbf\xbf", 0xFFFD, 1},   // overlong
      {"\xed\xa0\x80", 0xFFFD, 1},       // surrogate
      {"\xf4\x90\x80\x80", 0xFFFD, 1},   // above U+10FFFF
      {"\xf5\x80\x80\x80", 0xFFFD, 1},
      {"\xff", 0xFFFD, 1},
      {"\xe2\x82", 0xFFFD, 1},           // cut short
      {"\xe2\x82z", 0xFFFD, 1},
      {"\xf0\x9f\x98", 0xFFFD, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const Utf8Char got = decode_utf8(c.text);
    EXPECT_EQ(static_cast<std::uint32_t>(got.code_point), static_cast<std::uint32_t>(c.code_point));
    EXPECT_EQ(got.length, c.length);
  }
}

}  // namespace
}  // namespace selkan
