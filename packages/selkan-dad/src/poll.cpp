/*
 * Runs one sampling cycle. It fetches the newest block number and the gas price, then that block
 * with its full transactions and the token's Transfer logs for the open range, and hands them all
 * to fill_feed. A failure of any of the first three calls ends the cycle with that error. A failed
 * log query only narrows what counts as token traffic.
 */
#include <utility>

#include "quantity.h"
#include "rpc.h"

namespace selkan {

std::variant<ChainFeed, RpcError> Rpc::poll() {
  auto number = call("eth_blockNumber", Json::array());
  if (const auto* error = std::get_if<RpcError>(&number)) {
    return *error;
  }
  const std::uint64_t block = hex_u64(std::get<Json>(number));

  auto price = call("eth_gasPrice", Json::array());
  if (const auto* error = std::get_if<RpcError>(&price)) {
    return *error;
  }
  ChainFeed feed;
  feed.ok = true;
  feed.gwei = fmt_gwei(std::get<Json>(price));
  // hex_u64 also yields 0 for a missing or malformed number, so such answers stop here with only
  // the gas price, and sampler memory is left untouched.
  if (block == 0) {
    return feed;
  }

  const BlockRange range = open_range(memory, block);
  auto block_answer = call("eth_getBlockByNumber", Json::array({range.to, true}));
  if (const auto* error = std::get_if<RpcError>(&block_answer)) {
    return *error;
  }
  // Without the token's logs only transfers sent straight to the contract are counted.
  auto logs = call("eth_getLogs", Json::array({log_filter(range)}));
  fill_feed(feed, memory, block, std::move(std::get<Json>(block_answer)),
            std::holds_alternative<Json>(logs) ? std::move(std::get<Json>(logs)) : Json(),
            std::chrono::steady_clock::now());
  return feed;
}

}  // namespace selkan
