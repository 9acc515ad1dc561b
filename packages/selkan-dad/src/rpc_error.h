#pragma once

#include <string_view>

namespace selkan {

// Why a JSON-RPC call failed; the cause itself is not kept.
enum class RpcError { Transport, Decode, Remote };

std::string_view display(RpcError error);  // "transport", "decode", "remote"

}  // namespace selkan
