#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "chain_feed.h"
#include "json.h"

namespace selkan {

inline constexpr char TOKEN_CONTRACT[] = "0x5fc5360D0400a0Fd4f2af552ADD042D716F1d168";
inline constexpr char TRANSFER_TOPIC[] =
    "0xddf252ad1be2c89b69c2b068fc378daa952ba7f163c4a11628f55a4df523b3ef";
inline constexpr char ZERO_ADDRESS[] = "0x0000000000000000000000000000000000000000";
inline constexpr char SYSTEM_SENDER[] = "0x00000000000000000000000000000000000a4b05";
inline constexpr std::size_t MAX_SCANNED_TXS = 48;
inline constexpr std::uint64_t FULL_LOAD_GAS = 8'000'000;

// What the sampler remembers from one poll to the next.
struct SamplerMemory {
  std::uint64_t last_block = 0;  // 0: nothing sampled yet
  std::chrono::steady_clock::time_point last_seen_at = std::chrono::steady_clock::now();
  double tps = 0.0;  // 0.0: no throughput sample yet
  std::uint64_t skipped = 0;
};

// The block numbers one poll asks about, as "0x" quantities. `from` may lie past `to` when the
// newest block has been sampled before.
struct BlockRange {
  std::string from;
  std::string to;
};

// Counts the block numbers between the previous sample and `block` as skipped, and names the
// range to fetch.
BlockRange open_range(SamplerMemory& memory, std::uint64_t block);

// The eth_getLogs filter for the token's Transfer events in `range`.
Json log_filter(const BlockRange& range);

// Completes `feed` (already ok, with its gas price) from the answers about `block`: its
// transactions, token transfers, throughput and the block itself cut to MAX_SCANNED_TXS
// transactions. `logs` is null when the log query failed.
void fill_feed(ChainFeed& feed, SamplerMemory& memory, std::uint64_t block, Json block_answer,
               const Json& logs, std::chrono::steady_clock::time_point now);

}  // namespace selkan
