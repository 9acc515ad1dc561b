#include "rpc_error.h"

namespace selkan {

// Maps each RpcError to its lower-case name; any value outside the enum falls back to "transport".
std::string_view display(RpcError error) {
  switch (error) {
    case RpcError::Transport:
      return "transport";
    case RpcError::Decode:
      return "decode";
    case RpcError::Remote:
      return "remote";
  }
  return "transport";
}

}  // namespace selkan
