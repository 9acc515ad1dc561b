#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "json.h"
#include "rpc_error.h"

namespace selkan {

// Answers nested deeper than this are refused: copying or writing such a value recurses once per
// level and would overflow the thread's stack.
inline constexpr int MAX_ANSWER_DEPTH = 128;

// The compact request text: members id, jsonrpc, method, params in that order.
std::string request_body(std::string_view method, Json params);

// The "result" of an answer text (null when absent or when the answer is not an object);
// `Remote` when the answer has an "error" member, `Decode` when the text is not JSON.
std::variant<Json, RpcError> decode_answer(std::string_view body);

}  // namespace selkan
