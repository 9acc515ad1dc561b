#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <variant>

#include "chain_feed.h"
#include "default_rpc_url.h"
#include "http_client.h"
#include "json.h"
#include "rpc_error.h"
#include "sampler.h"

namespace selkan {

// The chain's JSON-RPC client and the sampler's memory. Owned by the chain thread alone.
class Rpc {
 public:
  // Talks to DEFAULT_RPC_URL through the system's certificate store.
  Rpc();
  explicit Rpc(RpcConfig config);

  // The "result" of the answer to one request.
  std::variant<Json, RpcError> call(std::string_view method, Json params);

  // Samples the newest block: two to four calls, and the sampler memory moves on.
  std::variant<ChainFeed, RpcError> poll();

  SamplerMemory memory;

 private:
  HttpClient client_;
};

}  // namespace selkan
