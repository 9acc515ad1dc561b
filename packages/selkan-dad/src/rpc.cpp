/*
 * Builds a request body, posts it through the one HTTP client, and decodes the answer. Transport
 * and read failures pass through unchanged.
 */
#include "rpc.h"

#include <utility>

#include "answer.h"

namespace selkan {

Rpc::Rpc() : Rpc(RpcConfig{}) {}

Rpc::Rpc(RpcConfig config) : client_(config) {}

std::variant<Json, RpcError> Rpc::call(std::string_view method, Json params) {
  auto body = client_.post(request_body(method, std::move(params)));
  if (const auto* error = std::get_if<RpcError>(&body)) {
    return *error;
  }
  return decode_answer(std::get<std::string>(body));
}

}  // namespace selkan
