/*
 * Defines the endpoint from the SELKAN_RPC_URL macro given at build time.
 */
#include "default_rpc_url.h"

namespace selkan {

const char DEFAULT_RPC_URL[] = SELKAN_RPC_URL;

}  // namespace selkan
