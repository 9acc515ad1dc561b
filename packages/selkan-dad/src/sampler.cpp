/*
 * Turns one block answer and its Transfer logs into the feed's counts, and keeps the memory that
 * links successive polls. open_range comes first in each poll: it measures the gap since the last
 * sampled block and names the range for log_filter. fill_feed then reads the block, cuts its
 * transaction list to MAX_SCANNED_TXS, and classifies those transactions against the lower-cased
 * log hashes. It then calls observe_block, which moves last_block forward and smooths throughput.
 * Addresses and hashes are always compared lower-cased, and missing or mistyped JSON members read
 * as null, empty or 0 instead of failing.
 */
#include "sampler.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ascii.h"
#include "quantity.h"

namespace selkan {
namespace {

// Lower-case hex with no leading zeros; 16 characters hold the largest uint64. E.g. 1000 gives
// "0x3e8".
std::string quantity_text(std::uint64_t value) {
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, value, 16);
  return "0x" + std::string(digits, written.ptr);
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ascii_lower);
  return out;
}

// A member of a JSON object; null when it is missing or the value is not an object.
const Json& member(const Json& object, const char* name) {
  // One shared null is returned by reference, so lookups can be chained on a missing member
  // without copying or inserting anything.
  static const Json absent;
  if (!object.is_object()) {
    return absent;
  }
  const auto found = object.find(name);
  return found == object.end() ? absent : *found;
}

// The lower-cased text of a string member; empty when the member is missing or not a string.
std::string lower_member(const Json& object, const char* name) {
  const Json& value = member(object, name);
  return value.is_string() ? lower(value.get_ref<const std::string&>()) : std::string();
}

// An empty address, as from a missing or null member, counts as a system one.
bool is_system_address(std::string_view address) {
  return address.empty() || address == ZERO_ADDRESS || address == SYSTEM_SENDER;
}

// Keeps one entry per log in log order, so a transaction with several Transfer events appears
// several times; classify folds the duplicates into a set.
std::vector<std::string> transfer_hashes(const Json& logs) {
  std::vector<std::string> hashes;
  if (!logs.is_array()) {
    return hashes;
  }
  hashes.reserve(logs.size());
  for (const Json& entry : logs) {
    const Json& hash = member(entry, "transactionHash");
    if (hash.is_string()) {
      hashes.push_back(lower(hash.get_ref<const std::string&>()));
    }
  }
  return hashes;
}

struct Counts {
  std::uint64_t users = 0;
  std::uint64_t token = 0;
};

Counts classify(const Json& transactions, const std::vector<std::string>& hashes) {
  // The set holds views into `hashes`, which must outlive it.
  const std::unordered_set<std::string_view> transfers(hashes.begin(), hashes.end());
  const std::string token = lower(TOKEN_CONTRACT);
  Counts counts;
  for (const Json& tx : transactions) {
    const std::string from = lower_member(tx, "from");
    const std::string to = lower_member(tx, "to");
    // A transaction is skipped only when both ends are system or missing, e.g. ZERO_ADDRESS to
    // SYSTEM_SENDER; one user-side end is enough to count it.
    if (is_system_address(from) && is_system_address(to)) {
      continue;
    }
    ++counts.users;
    // Token traffic means a log names the hash or the transaction goes straight to the contract.
    // With no logs, only the second test applies.
    if ((!transfers.empty() && transfers.contains(lower_member(tx, "hash"))) || to == token) {
      ++counts.token;
    }
  }
  return counts;
}

// Seconds between two instants as whole seconds plus nanoseconds.
double seconds_between(std::chrono::steady_clock::time_point earlier,
                       std::chrono::steady_clock::time_point later) {
  const auto elapsed = later - earlier;
  // Splitting into whole seconds first keeps the nanosecond part exact when it is turned into a
  // double.
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - whole);
  return static_cast<double>(whole.count()) + static_cast<double>(nanos.count()) / 1e9;
}

void observe_block(SamplerMemory& memory, std::uint64_t block, std::uint64_t users,
                   std::chrono::steady_clock::time_point now) {
  // A rate is measured only when the block changes after an earlier sample. A repeat of the same
  // block keeps last_seen_at, so the next interval spans both polls.
  if (memory.last_block != 0 && block != memory.last_block) {
    const double dt = seconds_between(memory.last_seen_at, now);
    // Intervals of 0.12 s or less, or 8 s or more, give no sample but still restart the clock.
    // E.g. 30 users over 2 s gives 15, and with tps 10 the average becomes 0.3*15+0.7*10 = 11.5.
    if (dt > 0.12 && dt < 8.0) {
      const double sample = static_cast<double>(users) / dt;
      memory.tps = memory.tps == 0.0 ? sample : 0.3 * sample + 0.7 * memory.tps;
    }
    memory.last_seen_at = now;
  }
  memory.last_block = block;
}

}  // namespace

// E.g. last 100 and block 104: skipped grows by 3 (101 to 103) and the range is 0x65 to 0x68.
// Nothing is skipped on the first poll or when block is at most last+1. last_block itself only
// moves in observe_block.
BlockRange open_range(SamplerMemory& memory, std::uint64_t block) {
  const std::uint64_t last = memory.last_block;
  if (last != 0 && last + 1 < block) {
    memory.skipped += block - last - 1;
  }
  return {quantity_text(last == 0 ? block : last + 1), quantity_text(block)};
}

Json log_filter(const BlockRange& range) {
  Json filter = Json::object();
  // Only the first topic is constrained, so every Transfer event of the contract matches whoever
  // sent or received it.
  filter["address"] = TOKEN_CONTRACT;
  filter["fromBlock"] = range.from;
  filter["toBlock"] = range.to;
  filter["topics"] = Json::array({TRANSFER_TOPIC});
  return filter;
}

void fill_feed(ChainFeed& feed, SamplerMemory& memory, std::uint64_t block, Json block_answer,
               const Json& logs, std::chrono::steady_clock::time_point now) {
  feed.usdg_hashes = transfer_hashes(logs);

  Json kept = Json::array();
  // feed.txs counts the whole block, while the counts below come from at most MAX_SCANNED_TXS.
  // E.g. 60 transactions give txs 60 but only 48 are classified.
  if (member(block_answer, "transactions").is_array()) {
    Json& transactions = block_answer["transactions"];
    feed.txs = transactions.size();
    kept = std::move(transactions);
    if (kept.size() > MAX_SCANNED_TXS) {
      kept.erase(kept.begin() + MAX_SCANNED_TXS, kept.end());
    }
  }
  const Counts counts = classify(kept, feed.usdg_hashes);
  observe_block(memory, block, counts.users, now);

  feed.gas_used = hex_u64(member(block_answer, "gasUsed"));
  if (const Json& hash = member(block_answer, "hash"); hash.is_string()) {
    feed.hash = hash.get<std::string>();
  }
  feed.base_fee = fmt_gwei(member(block_answer, "baseFeePerGas"));
  feed.l1 = hex_u64(member(block_answer, "l1BlockNumber"));

  // The trimmed list is put back so block_obj carries at most MAX_SCANNED_TXS transactions. An
  // object without a transaction array gains an empty one, and a non-object answer passes through
  // as it is.
  if (block_answer.is_object()) {
    block_answer["transactions"] = std::move(kept);
  }
  feed.block_obj = std::move(block_answer);

  feed.block = block;
  feed.user_txs = counts.users;
  feed.usdg = counts.token;
  // E.g. 4,000,000 gas gives 0.5; anything from FULL_LOAD_GAS up is capped at 1.0.
  feed.load = std::min(static_cast<double>(feed.gas_used) / FULL_LOAD_GAS, 1.0);
  // Both come from memory: skipped is a running total across polls, and tps is the smoothed rate,
  // not this block's.
  feed.skipped = memory.skipped;
  feed.tps = memory.tps;
}

}  // namespace selkan
