#pragma once

namespace selkan {

// The chain's JSON-RPC endpoint. Chosen when the program is built; nothing changes it at run time.
extern const char DEFAULT_RPC_URL[];

}  // namespace selkan
