/*
 * Builds JSON-RPC 2.0 request texts and reads answers. A parse callback limits nesting to
 * `MAX_ANSWER_DEPTH`, and the answer is then reduced to its "result", an error or null.
 */
#include "answer.h"

namespace selkan {

std::string request_body(std::string_view method, Json params) {
  Json request = Json::object();
  // The id is always 1. Key order comes from the insertion order of `Json`.
  request["id"] = 1;
  request["jsonrpc"] = "2.0";
  request["method"] = method;
  request["params"] = std::move(params);
  return request.dump();
}

std::variant<Json, RpcError> decode_answer(std::string_view body) {
  bool too_deep = false;
  const Json::parser_callback_t guard = [&too_deep](int depth, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start ||
                       event == Json::parse_event_t::array_start;
    // Any object or array opened at `MAX_ANSWER_DEPTH` or deeper sets the flag, and its contents
    // are discarded.
    if (opens && depth >= MAX_ANSWER_DEPTH) {
      too_deep = true;
      return false;
    }
    return true;
  };
  // The `false` argument turns off exceptions: invalid text yields a discarded value instead of
  // throwing.
  Json answer = Json::parse(body, guard, false);
  if (answer.is_discarded() || too_deep) {
    return RpcError::Decode;
  }
  if (!answer.is_object()) {
    return Json();
  }
  // An "error" member wins, even when "result" is also present.
  if (answer.contains("error")) {
    return RpcError::Remote;
  }
  const auto result = answer.find("result");
  if (result == answer.end()) {
    return Json();
  }
  return std::move(*result);
}

}  // namespace selkan
