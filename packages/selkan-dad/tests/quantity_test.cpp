/*
 * Table checks for the quantity helpers. They cover what hex_u64 accepts and what it turns into
 * zero, how fmt_gwei picks its decimals and rounds, and how format_usd rounds amounts to cents.
 */
#include "quantity.h"

#include <gtest/gtest.h>

namespace selkan {
namespace {

// Accepted forms: at most one leading "+", then an optional lowercase "0x", then hex digits of
// either case. Any number of leading zeros is fine if the value fits in 64 bits. A leading space,
// "0X", a sign after another sign, a value past 64 bits or a non-string all give 0.
TEST(HexU64, ReadsQuantitiesAndTurnsEverythingElseIntoZero) {
  const struct {
    Json value;
    std::uint64_t expected;
  } cases[] = {
      {"0x3e8", 1000},
      {"0xFF", 255},
      {"3e8", 1000},
      {"+ff", 255},
      {"0x0x10", 16},
      {"0x+10", 16},
      {"0xffffffffffffffff", 0xffffffffffffffffULL},
      {"0x0000000000000000000001", 1},
      {"0x", 0},
      {"", 0},
      {"+", 0},
      {"-", 0},
      {"-1", 0},
      {"0X10", 0},
      {"0xzz", 0},
      {"++1", 0},
      {"0x10000000000000000", 0},
      {" 0x1", 0},
      {1000, 0},
      {nullptr, 0},
      {Json::array({"0x1"}), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex_u64(c.value), c.expected) << c.value.dump();
  }
}

// Values are in wei. The decimal count is chosen from the exact value before rounding: under 10
// GWEI gets two, 10 and above gets one. Halves go to the even digit. Bad or over-128-bit hex
// strings give "0.00 GWEI", and non-strings give an em dash.
TEST(FmtGwei, RoundsTheExactValueToTwoDecimalsBelowTenAndOneAbove) {
  const struct {
    Json value;
    std::string expected;
  } cases[] = {
      {"0x499602d2", "1.23 GWEI"},            // 1,234,567,890 wei
      {"0x2dfdc1c35", "12.3 GWEI"},           // 12,345,678,901 wei
      {"0x2540be400", "10.0 GWEI"},           // 10,000,000,000 wei
      {"0x2540be3ff", "10.00 GWEI"},          // 9,999,999,999: the form is chosen before rounding
      {"0x773594", "0.01 GWEI"},              // 0.0078125 GWEI rounds up
      {"0x7735940", "0.12 GWEI"},             // 0.125 exactly: tie to even
      {"0x165a0bc0", "0.38 GWEI"},            // 0.375 exactly: tie to even
      {"0x262f29680", "10.2 GWEI"},           // 10.25 exactly
      {"0x280bffb80", "10.8 GWEI"},           // 10.75 exactly
      {"0x3b9aca00", "1.00 GWEI"},
      {"0xde0b6b3a7640000", "1000000000.0 GWEI"},  // one ether
      {"0xffffffffffffffffffffffffffffffff", "340282366920938484656701964288.0 GWEI"},
      {"0x100000000000000000000000000000000", "0.00 GWEI"},  // past 128 bits
      {"", "0.00 GWEI"},
      {"0xzz", "0.00 GWEI"},
      {"-0x1", "0.00 GWEI"},
      {1000000000, "\u2014"},
      {nullptr, "\u2014"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fmt_gwei(c.value), c.expected) << c.value.dump();
  }
}

// One dollar is 1,000,000 units here (10000 is $0.01). A half cent goes to the even cent, so
// 999995000 (999.995) rounds up to $1000.00. The full 128-bit maximum still formats.
TEST(FormatUsd, ShowsWholeTokensWithTwoDecimals) {
  const u128 huge = ~u128{0};
  const struct {
    u128 amount;
    std::string expected;
  } cases[] = {
      {0, "$0.00"},
      {1, "$0.00"},
      {10000, "$0.01"},
      {1234567, "$1.23"},
      {1235000, "$1.24"},  // a tie goes to the even cent
      {1225000, "$1.22"},
      {1225001, "$1.23"},
      {999995000, "$1000.00"},
      {50000000000, "$50000.00"},
      {huge, "$340282366920938463463374607431768.21"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_usd(c.amount), c.expected) << c.expected;
  }
}

}  // namespace
}  // namespace selkan
