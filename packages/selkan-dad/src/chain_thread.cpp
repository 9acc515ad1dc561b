/*
 * Runs the polling loop. One `Rpc` client is built up front, and each cycle pauses (except the
 * first), polls, then either posts the feed's JSON or logs the error. The options let tests
 * replace sleeping and bound the number of cycles.
 */
#include "chain_thread.h"

#include <thread>

#include "rpc.h"

namespace selkan {

void run_chain_thread(const PostChain& post, const LogLine& log) {
  run_chain_thread(post, log, ChainThreadOptions{});
}

void run_chain_thread(const PostChain& post, const LogLine& log,
                      const ChainThreadOptions& options) {
  Rpc rpc(options.rpc);
  for (std::uint64_t cycle = 0; !options.cycles || cycle < *options.cycles; ++cycle) {
    // No pause comes before the first poll: three cycles give two pauses.
    if (cycle != 0) {
      if (options.sleep) {
        options.sleep(POLL_PAUSE);
      } else {
        std::this_thread::sleep_for(POLL_PAUSE);
      }
    }
    auto outcome = rpc.poll();
    // An error is only logged, and the next cycle still runs.
    if (const auto* error = std::get_if<RpcError>(&outcome)) {
      log("dad rpc: " + std::string(display(*error)));
    } else {
      // When the loop has ended the feed is dropped; polling goes on regardless.
      post(std::get<ChainFeed>(outcome).to_json());
    }
  }
}

}  // namespace selkan
