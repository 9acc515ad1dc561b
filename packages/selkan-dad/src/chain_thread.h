#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "http_client.h"

namespace selkan {

inline constexpr std::chrono::milliseconds POLL_PAUSE{400};

// Hands one chain JSON text to the main loop; false once the loop has ended.
using PostChain = std::function<bool(std::string)>;
using LogLine = std::function<void(std::string_view)>;

struct ChainThreadOptions {
  RpcConfig rpc;
  std::function<void(std::chrono::milliseconds)> sleep;  // empty: the thread really sleeps
  std::optional<std::uint64_t> cycles;                   // empty: polls for ever
};

// The body of the chain thread: builds the client on the calling thread, then polls, posts each
// feed (or logs "dad rpc: {err}") and pauses POLL_PAUSE, for ever. A client that cannot be built
// ends it with a panic.
void run_chain_thread(const PostChain& post, const LogLine& log);
void run_chain_thread(const PostChain& post, const LogLine& log, const ChainThreadOptions& options);

}  // namespace selkan
