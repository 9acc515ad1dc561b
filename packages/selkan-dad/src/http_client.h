#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "default_rpc_url.h"
#include "rpc_error.h"

namespace selkan {

inline constexpr std::chrono::milliseconds RPC_TIMEOUT{12'000};
inline constexpr std::size_t MAX_ANSWER_BYTES = 32 * 1024 * 1024;

struct RpcConfig {
  std::string url = DEFAULT_RPC_URL;
  std::string ca_file;  // empty: the system's certificate store
  std::chrono::milliseconds timeout = RPC_TIMEOUT;
};

// One HTTP client built once; its connection is kept open from one request to the next.
class HttpClient {
 public:
  // Panics with "dad rpc client: {cause}" when the client cannot be built.
  explicit HttpClient(const RpcConfig& config);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // POSTs a JSON text and returns the response body, whatever the status. `Transport` when no
  // response arrives; `Decode` when its body cannot be read whole or exceeds MAX_ANSWER_BYTES.
  std::variant<std::string, RpcError> post(std::string_view json);

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace selkan
