#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "default_rpc_url.h"
#include "json.h"

namespace selkan {

// One condensed sample of the chain's newest block, as the pages receive it. Members are in the
// order of the chain JSON.
struct ChainFeed {
  bool ok = false;
  std::uint64_t chain_id = 4663;
  std::string rpc = DEFAULT_RPC_URL;
  std::uint64_t block = 0;
  std::string hash = "0x";
  std::string gwei = "\u2014";
  std::string base_fee = "\u2014";
  std::uint64_t gas_used = 0;
  std::uint64_t l1 = 0;
  std::uint64_t txs = 0;
  std::uint64_t user_txs = 0;
  std::uint64_t usdg = 0;
  double load = 0.0;
  std::uint64_t skipped = 0;
  double tps = 0.0;
  Json block_obj = nullptr;
  std::vector<std::string> usdg_hashes;

  // The chain JSON: compact, members in declaration order, a non-finite number as null.
  std::string to_json() const;
};

}  // namespace selkan
