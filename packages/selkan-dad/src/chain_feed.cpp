#include "chain_feed.h"

namespace selkan {

std::string ChainFeed::to_json() const {
  Json out = Json::object();
  out["ok"] = ok;
  out["chain_id"] = chain_id;
  out["rpc"] = rpc;
  out["block"] = block;
  out["hash"] = hash;
  out["gwei"] = gwei;
  out["base_fee"] = base_fee;
  out["gas_used"] = gas_used;
  out["l1"] = l1;
  out["txs"] = txs;
  out["user_txs"] = user_txs;
  out["usdg"] = usdg;
  out["load"] = load;
  out["skipped"] = skipped;
  out["tps"] = tps;
  out["block_obj"] = block_obj;
  out["usdg_hashes"] = usdg_hashes;
  // Replacing bad UTF-8 keeps the writer from failing; parsed answers never hold any.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace selkan
