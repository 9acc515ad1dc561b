/*
 * Checks ChainFeed::to_json. A default feed must produce an exact text, with its member order and
 * defaults fixed; numbers and nested JSON must survive a round trip; non-finite doubles must come
 * out as null. The expected default text embeds DEFAULT_RPC_URL, so it holds for whatever endpoint
 * the build chose.
 */
#include "chain_feed.h"

#include <gtest/gtest.h>

#include <limits>

namespace selkan {
namespace {

TEST(ChainFeed, DefaultWritesEveryMemberInOrder) {
  EXPECT_EQ(ChainFeed{}.to_json(),
            std::string(R"({"ok":false,"chain_id":4663,"rpc":")") + DEFAULT_RPC_URL +
                R"(","block":0,"hash":"0x","gwei":"—","base_fee":"—","gas_used":0,"l1":0,)"
                R"("txs":0,"user_txs":0,"usdg":0,"load":0.0,"skipped":0,"tps":0.0,)"
                R"("block_obj":null,"usdg_hashes":[]})");
}

TEST(ChainFeed, WritesNumbersBlockAndHashes) {
  ChainFeed feed;
  feed.ok = true;
  // The largest uint64, which would lose precision if it passed through a double.
  feed.block = 18446744073709551615ULL;
  feed.load = 0.5;
  feed.tps = 12.25;
  feed.block_obj = Json::parse(R"({"hash":"0xAb","transactions":[{"to":null}]})");
  // Duplicate hashes must be written as given, not folded.
  feed.usdg_hashes = {"0xaa", "0xaa"};
  const Json written = Json::parse(feed.to_json());
  EXPECT_EQ(written["block"].get<std::uint64_t>(), 18446744073709551615ULL);
  EXPECT_EQ(written["load"], 0.5);
  EXPECT_EQ(written["tps"], 12.25);
  EXPECT_EQ(written["block_obj"], feed.block_obj);
  EXPECT_EQ(written["usdg_hashes"], Json::array({"0xaa", "0xaa"}));
}

TEST(ChainFeed, NonFiniteNumbersAreWrittenAsNull) {
  for (const double odd : {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
    ChainFeed feed;
    feed.load = odd;
    feed.tps = odd;
    const Json written = Json::parse(feed.to_json());
    EXPECT_TRUE(written["load"].is_null()) << odd;
    EXPECT_TRUE(written["tps"].is_null()) << odd;
  }
}

}  // namespace
}  // namespace selkan
