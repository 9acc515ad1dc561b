/*
 * Calls open_range and fill_feed directly on a SamplerMemory, with no network involved. Each
 * sample's time is passed in as last_seen_at plus a chosen gap, so checks on the throughput window
 * and the smoothing are exact.
 */
#include "sampler.h"

#include <gtest/gtest.h>

namespace selkan {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

Json user_tx(int n) {
  return Json{{"from", "0x1111111111111111111111111111111111111111"},
              {"to", "0x2222222222222222222222222222222222222222"},
              {"hash", "0x" + std::to_string(n)}};
}

// gasUsed 0x3d0900 is 4,000,000, half of the 8,000,000 full load.
Json block_of(int user_txs) {
  Json block = {{"hash", "0xB10C"}, {"gasUsed", "0x3d0900"}, {"transactions", Json::array()}};
  for (int i = 0; i < user_txs; ++i) {
    block["transactions"].push_back(user_tx(i));
  }
  return block;
}

// Samples `block` with `users` user transactions, `dt` after the previous new block was seen.
ChainFeed sample_after(SamplerMemory& memory, std::uint64_t block, int users,
                       std::chrono::nanoseconds dt) {
  // open_range runs before fill_feed, in the same order a poll uses. The logs are always empty
  // here.
  open_range(memory, block);
  ChainFeed feed;
  fill_feed(feed, memory, block, block_of(users), Json::array(), memory.last_seen_at + dt);
  return feed;
}

// A sample is taken only when the gap is strictly between 120ms and 8s. For example, 12 user
// transactions over 500ms give 24. At exactly 120ms or 8s, tps stays at its previous 0.
TEST(Throughput, SamplesOnlyNewBlocksInsideTheWindow) {
  const struct {
    std::chrono::nanoseconds dt;
    double expected;
  } cases[] = {
      {120ms, 0.0},
      {120ms + 1ns, 12 / 0.120000001},
      {500ms, 24.0},
      {7999ms, 12 / 7.999},
      {8s, 0.0},
      {30s, 0.0},
  };
  for (const auto& c : cases) {
    SamplerMemory memory;
    sample_after(memory, 1000, 5, 2s);
    ASSERT_EQ(memory.tps, 0.0) << "the first block only starts the clock";
    const Clock::time_point seen = memory.last_seen_at;
    const ChainFeed feed = sample_after(memory, 1001, 12, c.dt);
    EXPECT_DOUBLE_EQ(memory.tps, c.expected) << c.dt.count();
    EXPECT_EQ(feed.tps, memory.tps);
    EXPECT_EQ(memory.last_seen_at, seen + c.dt) << "moves on whether or not a sample was taken";
    EXPECT_EQ(memory.last_block, 1001u);
  }
}

// The first sample after the starting block replaces tps outright: 10 over 1s gives 10. Later ones
// blend 0.3 of the new rate with 0.7 of the old: 20 over 0.5s is 40, giving 19.
TEST(Throughput, SmoothsLaterSamplesAndIgnoresARepeatedBlock) {
  SamplerMemory memory;
  sample_after(memory, 1000, 0, 1s);
  sample_after(memory, 1001, 10, 1s);
  EXPECT_DOUBLE_EQ(memory.tps, 10.0);
  sample_after(memory, 1002, 20, 500ms);
  EXPECT_DOUBLE_EQ(memory.tps, 0.3 * 40.0 + 0.7 * 10.0);

  const Clock::time_point seen = memory.last_seen_at;
  const double tps = memory.tps;
  // A repeated block leaves tps and last_seen_at alone.
  sample_after(memory, 1002, 48, 1s);
  EXPECT_EQ(memory.tps, tps);
  EXPECT_EQ(memory.last_seen_at, seen);

  // A lower block is new too.
  sample_after(memory, 990, 4, 2s);
  // 4 transactions over 2s is 2, blended with the earlier tps.
  EXPECT_DOUBLE_EQ(memory.tps, 0.3 * 2.0 + 0.7 * tps);
  EXPECT_EQ(memory.last_block, 990u);
}

// A non-object block is kept as it is with no transactions. An object gains an empty
// "transactions" array when it has none or a non-array. A non-string hash reads as "0x". A missing
// base fee shows an em dash. last_block is set in every case.
TEST(FillFeed, BlockAnswersOfEveryShape) {
  const struct {
    const char* name;
    Json block;
    Json block_obj;
    std::string hash;
    std::uint64_t txs;
  } cases[] = {
      {"missing block", nullptr, nullptr, "0x", 0},
      {"not an object", Json::array({1}), Json::array({1}), "0x", 0},
      {"no transactions", {{"hash", "0xAB"}}, {{"hash", "0xAB"}, {"transactions", Json::array()}},
       "0xAB", 0},
      {"transactions not an array",
       {{"hash", 7}, {"transactions", "0x1"}},
       {{"hash", 7}, {"transactions", Json::array()}},
       "0x",
       0},
  };
  for (const auto& c : cases) {
    SamplerMemory memory;
    ChainFeed feed;
    fill_feed(feed, memory, 5, c.block, Json(), Clock::now());
    EXPECT_EQ(feed.block_obj, c.block_obj) << c.name;
    EXPECT_EQ(feed.hash, c.hash) << c.name;
    EXPECT_EQ(feed.txs, c.txs) << c.name;
    EXPECT_EQ(feed.base_fee, "\u2014") << c.name;
    EXPECT_EQ(feed.gas_used, 0u) << c.name;
    EXPECT_EQ(memory.last_block, 5u) << c.name;
  }
}

// load is gasUsed over 8,000,000, capped at 1. For example, 0x3d0900 (4,000,000) gives 0.5 and
// 0x7a1200 (8,000,000) gives 1.0. Unreadable gas gives 0.
TEST(FillFeed, LoadIsGasUsedOverFullLoadCappedAtOne) {
  const struct {
    const char* gas_used;
    double load;
  } cases[] = {
      {"0x0", 0.0}, {"0x3d0900", 0.5}, {"0x7a11ff", 7999999 / 8e6}, {"0x7a1200", 1.0},
      {"0xffffffffffffffff", 1.0}, {"junk", 0.0},
  };
  for (const auto& c : cases) {
    SamplerMemory memory;
    ChainFeed feed;
    fill_feed(feed, memory, 5, {{"gasUsed", c.gas_used}}, Json(), Clock::now());
    EXPECT_DOUBLE_EQ(feed.load, c.load) << c.gas_used;
  }
}

}  // namespace
}  // namespace selkan
