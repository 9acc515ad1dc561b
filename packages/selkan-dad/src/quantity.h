#pragma once

#include <cstdint>
#include <string>

#include "json.h"

namespace selkan {

using u128 = unsigned __int128;

// A hexadecimal quantity of a JSON-RPC answer; 0 stands for anything that is not one.
std::uint64_t hex_u64(const Json& value);

// A quantity in wei as GWEI for display: "1.23 GWEI" below 10, "12.3 GWEI" from 10 on,
// "—" when the value is not a JSON string.
std::string fmt_gwei(const Json& value);

// Token base units (1000000 per token) as "$" with two decimals.
std::string format_usd(u128 amount);

}  // namespace selkan
