/*
 * Drives Rpc::poll end to end against a MockRpcServer. The Poll fixture scripts default answers
 * for the gas price, the block and the logs. poll_at then scripts eth_blockNumber and runs one
 * poll. The checks cover the order of requests, the block range taken from memory.last_block, how
 * skipped blocks add up, how transactions are classified and cut down, and the throughput figure.
 * Each poll reads the server's whole request log, so checks look at the newest entries or the full
 * method sequence.
 */
#include <gtest/gtest.h>

#include "mock_rpc_server.h"
#include "rpc.h"

namespace selkan {
namespace {

using mock::MockRpcServer;
using mock::Reply;
using namespace std::chrono_literals;

// Two well-formed addresses that are neither the system sender nor the zero address, so a
// transaction from either one counts as a user transaction in every check here.
const std::string USER_A = "0x1111111111111111111111111111111111111111";
const std::string USER_B = "0x2222222222222222222222222222222222222222";

// from, to and hash are Json rather than strings, so the classification check can pass null,
// numbers or malformed addresses through the same helper.
Json tx(const Json& from, const Json& to, const Json& hash) {
  Json out = Json::object();
  out["from"] = from;
  out["to"] = to;
  out["hash"] = hash;
  out["input"] = "0xa9059cbb";
  return out;
}

Json block_with(Json transactions) {
  Json block = Json::object();
  block["number"] = "0x3e8";
  block["hash"] = "0xAbCdEf";
  block["gasUsed"] = "0x1e8480";
  block["baseFeePerGas"] = "0x5f5e100";
  block["l1BlockNumber"] = "0x12d687";
  block["transactions"] = std::move(transactions);
  return block;
}

// The hashes are "0x1000", "0x1001", and so on, so each transaction is distinct and slicing the
// list keeps a known prefix.
Json users(int count) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) {
    list.push_back(tx(USER_A, USER_B, "0x" + std::to_string(1000 + i)));
  }
  return list;
}

class Poll : public ::testing::Test {
 protected:
  // server is declared before rpc, so it is already listening when its url() is read here. The
  // empty CA path and the 5s timeout hold for every poll. eth_blockNumber is left unscripted until
  // poll_at sets it.
  Poll() : rpc(RpcConfig{server.url(), "", 5s}) {
    server.on("eth_gasPrice", Reply::result("0x3b9aca00"));
    server.on("eth_getBlockByNumber", Reply::result(block_with(users(3))));
    server.on("eth_getLogs", Reply::result(Json::array()));
  }

  // On an RpcError it records a non-fatal failure and returns an empty feed, so the looping checks
  // still run their other steps.
  ChainFeed poll_at(std::uint64_t block) {
    server.on("eth_blockNumber", Reply::result("0x" + to_hex(block)));
    auto outcome = rpc.poll();
    if (const auto* error = std::get_if<RpcError>(&outcome)) {
      ADD_FAILURE() << "poll failed: " << display(*error);
      return {};
    }
    return std::get<ChainFeed>(outcome);
  }

  // Lowercase hex with no prefix, for example 1005 becomes "3ed". Seventeen chars hold the 16
  // digits of a 64-bit value plus the terminator.
  static std::string to_hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
  }

  // The (from, to) block texts of the last eth_getBlockByNumber and eth_getLogs requests.
  std::pair<std::string, std::string> last_range() const {
    // Later requests overwrite earlier ones, so after several polls only the newest range is
    // returned. "from" comes from the logs request and "to" from the block request, which asks for
    // the range's upper end.
    std::pair<std::string, std::string> range;
    for (const auto& request : server.requests()) {
      const Json sent = request.json();
      if (sent["method"] == "eth_getLogs") {
        range.first = sent["params"][0]["fromBlock"];
      }
      if (sent["method"] == "eth_getBlockByNumber") {
        range.second = sent["params"][0];
      }
    }
    return range;
  }

  MockRpcServer server;
  Rpc rpc;
};

// A number, null and bad hex all read as block zero, just as "0x0" does. The poll then stops after
// eth_gasPrice (0x3b9aca00 = 10^9 wei, "1.00 GWEI") and still returns an ok feed. last_block and
// last_seen_at stay untouched.
TEST_F(Poll, BlockZeroEndsAfterTheGasPrice) {
  for (const Json& answer : {Json("0x0"), Json(1000), Json(nullptr), Json("0xzz")}) {
    server.on("eth_blockNumber", Reply::result(answer));
    const auto before = rpc.memory.last_seen_at;
    auto outcome = rpc.poll();
    ASSERT_TRUE(std::holds_alternative<ChainFeed>(outcome)) << answer;
    ChainFeed expected;
    expected.ok = true;
    expected.gwei = "1.00 GWEI";
    EXPECT_EQ(std::get<ChainFeed>(outcome).to_json(), expected.to_json()) << answer;
    EXPECT_EQ(rpc.memory.last_block, 0u);
    EXPECT_EQ(rpc.memory.last_seen_at, before);
  }
  std::vector<std::string> expected;
  // Each of the four answers produces exactly the pair blockNumber, gasPrice and nothing more.
  for (int i = 0; i < 4; ++i) {
    expected.insert(expected.end(), {"eth_blockNumber", "eth_gasPrice"});
  }
  EXPECT_EQ(server.methods(), expected);
}

// With no earlier block, the range is the new block alone, so both the block fetch and
// fromBlock/toBlock are 0x3e8. Every request carries id 1, and params keep their keys in sorted
// order.
TEST_F(Poll, FirstPollAsksForOneBlockAndFillsTheFeed) {
  const ChainFeed feed = poll_at(1000);

  EXPECT_EQ(server.methods(), (std::vector<std::string>{"eth_blockNumber", "eth_gasPrice",
                                                        "eth_getBlockByNumber", "eth_getLogs"}));
  const auto requests = server.requests();
  EXPECT_EQ(requests[2].body,
            R"({"id":1,"jsonrpc":"2.0","method":"eth_getBlockByNumber","params":["0x3e8",true]})");
  EXPECT_EQ(requests[3].body,
            std::string(R"({"id":1,"jsonrpc":"2.0","method":"eth_getLogs","params":[{"address":")") +
                TOKEN_CONTRACT + R"(","fromBlock":"0x3e8","toBlock":"0x3e8","topics":[")" +
                TRANSFER_TOPIC + R"("]}]})");

  EXPECT_TRUE(feed.ok);
  EXPECT_EQ(feed.chain_id, 4663u);
  EXPECT_EQ(feed.rpc, DEFAULT_RPC_URL);
  EXPECT_EQ(feed.block, 1000u);
  EXPECT_EQ(feed.hash, "0xAbCdEf");
  EXPECT_EQ(feed.gwei, "1.00 GWEI");
  EXPECT_EQ(feed.base_fee, "0.10 GWEI");
  EXPECT_EQ(feed.gas_used, 2000000u);
  EXPECT_EQ(feed.l1, 1234567u);
  EXPECT_EQ(feed.txs, 3u);
  EXPECT_EQ(feed.user_txs, 3u);
  EXPECT_EQ(feed.usdg, 0u);
  // 2,000,000 gas used over the 8,000,000 full load.
  EXPECT_EQ(feed.load, 0.25);
  EXPECT_EQ(feed.skipped, 0u);
  // Zero, because the first new block only starts the throughput clock.
  EXPECT_EQ(feed.tps, 0.0);
  EXPECT_EQ(feed.block_obj, block_with(users(3)));
  EXPECT_TRUE(feed.usdg_hashes.empty());
  EXPECT_EQ(rpc.memory.last_block, 1000u);
}

// from is always last_block + 1, even when that passes to. skipped is a running total of blocks
// between the previous and the new block: 1000 to 1005 adds 4 (1001 to 1004). A repeated or lower
// block adds nothing.
TEST_F(Poll, RangesFollowTheLastSampledBlock) {
  const struct {
    std::uint64_t block;
    std::string from;
    std::string to;
    std::uint64_t skipped;
  } steps[] = {
      {1000, "0x3e8", "0x3e8", 0},
      {1005, "0x3e9", "0x3ed", 4},  // a gap of four blocks
      {1005, "0x3ee", "0x3ed", 4},  // the same block again: from lies past to
      {1006, "0x3ee", "0x3ee", 4},
      {990, "0x3ef", "0x3de", 4},  // a lower block
      {991, "0x3df", "0x3df", 4},
  };
  for (const auto& step : steps) {
    const ChainFeed feed = poll_at(step.block);
    EXPECT_EQ(last_range(), std::make_pair(step.from, step.to)) << step.block;
    EXPECT_EQ(feed.skipped, step.skipped) << step.block;
    EXPECT_EQ(rpc.memory.skipped, step.skipped) << step.block;
    EXPECT_EQ(rpc.memory.last_block, step.block);
  }
}

// The range is opened before the block fetch fails, so 4 is already counted while last_block stays
// 1000. The next poll at 1006 starts again from 1001 and adds 1001 to 1005, giving 4 + 5 = 9.
TEST_F(Poll, AFailedBlockFetchCountsTheGapAgainNextTime) {
  poll_at(1000);
  server.on("eth_getBlockByNumber", Reply::error());
  server.on("eth_blockNumber", Reply::result("0x3ed"));
  const auto failed = rpc.poll();
  ASSERT_TRUE(std::holds_alternative<RpcError>(failed));
  EXPECT_EQ(std::get<RpcError>(failed), RpcError::Remote);
  EXPECT_EQ(rpc.memory.skipped, 4u);
  EXPECT_EQ(rpc.memory.last_block, 1000u);

  server.on("eth_getBlockByNumber", Reply::result(block_with(users(1))));
  const ChainFeed feed = poll_at(1006);
  EXPECT_EQ(feed.skipped, 9u);
  EXPECT_EQ(last_range(), std::make_pair(std::string("0x3e9"), std::string("0x3ee")));
}

TEST(PollFailure, EndsThePollAndKeepsTheMemory) {
  const struct {
    const char* method;
    Reply reply;
    RpcError expected;
  } cases[] = {
      {"eth_blockNumber", Reply::error(), RpcError::Remote},
      {"eth_blockNumber", Reply::raw(500, "<html></html>", "text/html"), RpcError::Decode},
      {"eth_gasPrice", Reply::error(), RpcError::Remote},
      {"eth_getBlockByNumber", Reply::of(Reply::Kind::Reset), RpcError::Transport},
  };
  // A fresh server and Rpc for each case, so the memory starts at its default and the scripted
  // failure overrides the default answer for that one method.
  for (const auto& c : cases) {
    MockRpcServer server;
    server.on("eth_blockNumber", Reply::result("0x3e8"));
    server.on("eth_gasPrice", Reply::result("0x1"));
    server.on(c.method, c.reply);
    Rpc rpc(RpcConfig{server.url(), "", 5s});
    const SamplerMemory before = rpc.memory;
    const auto outcome = rpc.poll();
    ASSERT_TRUE(std::holds_alternative<RpcError>(outcome)) << c.method;
    EXPECT_EQ(std::get<RpcError>(outcome), c.expected) << c.method;
    // The poll stops at the first failing call, so the failed method is the last one recorded.
    EXPECT_EQ(server.methods().back(), c.method) << "no request after the failed one";
    EXPECT_EQ(rpc.memory.last_block, before.last_block);
    EXPECT_EQ(rpc.memory.last_seen_at, before.last_seen_at);
    EXPECT_EQ(rpc.memory.tps, before.tps);
  }
}

// txs counts all 100, but user_txs and block_obj's transaction list both stop at the first 48.
TEST_F(Poll, KeepsFortyEightTransactionsOfAHundred) {
  server.on("eth_getBlockByNumber", Reply::result(block_with(users(100))));
  const ChainFeed feed = poll_at(1000);
  EXPECT_EQ(feed.txs, 100u);
  EXPECT_EQ(feed.user_txs, 48u);
  Json first48 = users(100);
  first48.erase(first48.begin() + 48, first48.end());
  EXPECT_EQ(feed.block_obj, block_with(first48));
}

TEST_F(Poll, ClassifiesSendersAndTokenTransfers) {
  const std::string token_upper = "0x5FC5360D0400A0FD4F2AF552ADD042D716F1D168";
  const std::string system_upper = "0x00000000000000000000000000000000000A4B05";
  // Per the expectations below, 4 of these 10 are system and 6 are user (0xa4 onward). Only the
  // entries marked as token transfers count toward usdg.
  server.on("eth_getBlockByNumber",
            Reply::result(block_with(Json::array({
                tx(SYSTEM_SENDER, ZERO_ADDRESS, "0xa1"),         // system
                Json{{"hash", "0xa2"}},                           // system: nothing to read
                tx(system_upper, nullptr, "0xa3"),                // system
                "0xnot-an-object",                                // system
                tx(ZERO_ADDRESS, USER_B, "0xa4"),                 // user
                tx(USER_A, nullptr, "0xC0FFEE"),                  // user creating a contract; token
                tx(USER_A, nullptr, "0xa5"),                      // user creating a contract
                tx(USER_A.substr(0, 41), ZERO_ADDRESS, "0xa6"),   // user
                tx(USER_A, token_upper, "0xa7"),                  // user; token by recipient
                tx(12, USER_B, "0xBEEF"),                         // user; token
            }))));
  // Hashes are compared case-insensitively and stored lowercased. The numeric hash and the
  // non-object entry are skipped, and both 0xbeef spellings count, so usdg is 3 and the duplicate
  // stays. The recipient match on 0xa7 is not added on top.
  server.on("eth_getLogs", Reply::result(Json::array({
                               {{"transactionHash", "0xc0ffee"}},
                               {{"transactionHash", 5}},
                               "junk",
                               {{"transactionHash", "0xbeef"}},
                               {{"transactionHash", "0xBeEf"}},
                           })));
  const ChainFeed feed = poll_at(1000);
  EXPECT_EQ(feed.txs, 10u);
  EXPECT_EQ(feed.user_txs, 6u);
  EXPECT_EQ(feed.usdg, 3u);
  EXPECT_EQ(feed.usdg_hashes, (std::vector<std::string>{"0xc0ffee", "0xbeef", "0xbeef"}));
  // block_obj keeps the hash as the block sent it, uppercase included.
  EXPECT_EQ(feed.block_obj["transactions"][5]["hash"], "0xC0FFEE");

  // Without logs only the recipient test finds token transfers.
  server.on("eth_getLogs", Reply::error());
  // A failed eth_getLogs does not fail the poll. The feed stays ok and only the 0xa7 recipient
  // match counts as a token transfer.
  const ChainFeed without_logs = poll_at(1001);
  EXPECT_TRUE(without_logs.ok);
  EXPECT_EQ(without_logs.user_txs, 6u);
  EXPECT_EQ(without_logs.usdg, 1u);
  EXPECT_TRUE(without_logs.usdg_hashes.empty());
}

TEST_F(Poll, MeasuresThroughputFromTheLastNewBlock) {
  poll_at(1000);
  EXPECT_EQ(rpc.memory.tps, 0.0);
  // Pretend block 1000 was seen a second ago: three user transactions over a bit more than that.
  rpc.memory.last_seen_at -= 1s;
  const auto start = rpc.memory.last_seen_at;
  const ChainFeed feed = poll_at(1001);
  // The gap is at least 1s and under the 8s sampling window, and the block has 3 user
  // transactions. The first sample after the starting block is taken unsmoothed, so tps lies above
  // 3/8 and at most 3.
  EXPECT_GT(feed.tps, 3.0 / 8.0);
  EXPECT_LE(feed.tps, 3.0);
  EXPECT_EQ(feed.tps, rpc.memory.tps);
  // A new block moves last_seen_at to the time it was seen, which is more than a second after the
  // shifted start.
  EXPECT_GT(rpc.memory.last_seen_at, start + 1s);
}

}  // namespace
}  // namespace selkan
