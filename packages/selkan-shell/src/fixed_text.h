#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace selkan {

// Text built in a fixed buffer, for code that must not allocate (signal handlers). What does not
// fit is cut off; the text always stays NUL-terminated.
template <std::size_t Capacity>
class FixedText {
 public:
  FixedText& operator<<(std::string_view text) {
    for (const char c : text) {
      if (size_ + 1 == Capacity) break;
      chars_[size_++] = c;
    }
    chars_[size_] = '\0';
    return *this;
  }

  // Decimal, no leading zeros.
  FixedText& operator<<(std::uint64_t number) {
    char digits[20];
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (count > 0) *this << std::string_view(&digits[--count], 1);
    return *this;
  }

  std::string_view view() const { return {chars_, size_}; }
  const char* c_str() const { return chars_; }

 private:
  char chars_[Capacity] = {};
  std::size_t size_ = 0;
};

}  // namespace selkan
