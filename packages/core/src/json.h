#pragma once

#include <nlohmann/json.hpp>

namespace selkan {

// The one JSON value model of the whole program: objects keep their members in insertion order,
// which is how every JSON text we write gets its exact key order.
using Json = nlohmann::ordered_json;

}  // namespace selkan
