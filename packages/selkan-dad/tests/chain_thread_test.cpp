/*
 * Drives run_chain_thread against a local MockRpcServer and records every post, pause and log line
 * in one ordered list, so tests can check the order of the loop's work. The sleep hook is replaced
 * by a recorder, so pauses cost no real time, and `cycles` bounds the loop. The scenarios cover a
 * healthy chain, a receiver that refuses posts, each RpcError kind, and a client that cannot be
 * built.
 */
#include "chain_thread.h"

#include <gtest/gtest.h>

#include "mock_rpc_server.h"
#include "panic.h"

namespace selkan {
namespace {

using mock::MockRpcServer;
using mock::Reply;
using namespace std::chrono_literals;

// Everything the thread does, in order: "post {json}", "sleep {ms}" and log lines.
struct Recorder {
  std::vector<std::string> events;
  bool loop_alive = true;

  // Swaps real waiting for a recorded event; the recorded length shows the pause chosen between
  // polls.
  ChainThreadOptions options(RpcConfig rpc, std::uint64_t cycles) {
    ChainThreadOptions options;
    options.rpc = std::move(rpc);
    options.cycles = cycles;
    options.sleep = [this](std::chrono::milliseconds pause) {
      events.push_back("sleep " + std::to_string(pause.count()));
    };
    return options;
  }
  void run(RpcConfig rpc, std::uint64_t cycles) {
    run_chain_thread(
        [this](std::string json) {
          events.push_back("post " + json);
          // The return value lets a test act as though the receiving side has gone away.
          return loop_alive;
        },
        [this](std::string_view line) { events.emplace_back(line); },
        options(std::move(rpc), cycles));
  }
};

// Every poll sees the same block with no transactions and no logs, so all four calls succeed and
// each cycle yields the same feed.
void script_chain(MockRpcServer& server) {
  server.on("eth_blockNumber", Reply::result("0x3e8"));
  server.on("eth_gasPrice", Reply::result("0x3b9aca00"));
  server.on("eth_getBlockByNumber", Reply::result({{"hash", "0xaa"}, {"transactions", Json::array()}}));
  server.on("eth_getLogs", Reply::result(Json::array()));
}

TEST(ChainThread, PostsEachFeedAtOnceAndPausesBetweenPolls) {
  MockRpcServer server;
  script_chain(server);
  Recorder recorder;
  recorder.run(RpcConfig{server.url(), "", 5s}, 3);

  // Three cycles give three posts separated by two pauses; no pause follows the last cycle.
  ASSERT_EQ(recorder.events.size(), 5u);
  EXPECT_TRUE(recorder.events[0].starts_with("post ")) << "the first feed goes out before any pause";
  EXPECT_EQ(recorder.events[1], "sleep 400");
  EXPECT_TRUE(recorder.events[2].starts_with("post "));
  EXPECT_EQ(recorder.events[3], "sleep 400");
  EXPECT_TRUE(recorder.events[4].starts_with("post "));
  const Json feed = Json::parse(recorder.events[0].substr(5));
  EXPECT_EQ(feed["ok"], true);
  EXPECT_EQ(feed["block"], 1000);
  EXPECT_EQ(feed["hash"], "0xaa");
  // The same block seen again is posted again.
  EXPECT_EQ(recorder.events[4].substr(5), recorder.events[2].substr(5));
}

TEST(ChainThread, KeepsPollingWhenTheLoopIsGone) {
  MockRpcServer server;
  script_chain(server);
  Recorder recorder;
  recorder.loop_alive = false;
  recorder.run(RpcConfig{server.url(), "", 5s}, 2);
  // Two cycles of four calls each still reach the server, and both posts plus the pause between
  // them are recorded.
  EXPECT_EQ(server.requests().size(), 8u);
  EXPECT_EQ(recorder.events.size(), 3u);
}

TEST(ChainThread, LogsOneLinePerFailedCycle) {
  MockRpcServer server;
  server.on("eth_blockNumber", Reply::error());
  Recorder recorder;
  recorder.run(RpcConfig{server.url(), "", 5s}, 2);
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"dad rpc: remote", "sleep 400", "dad rpc: remote"}));

  std::string unreachable;
  {
    // A server destroyed at once leaves its URL pointing at a port with no listener, so every
    // cycle reports transport.
    MockRpcServer closed;
    unreachable = closed.url();
  }
  Recorder down;
  down.run(RpcConfig{unreachable, "", 2s}, 3);
  EXPECT_EQ(down.events,
            (std::vector<std::string>{"dad rpc: transport", "sleep 400", "dad rpc: transport",
                                      "sleep 400", "dad rpc: transport"}));

  // A 200 response whose body is not JSON must be reported as decode, not remote.
  server.on("eth_blockNumber", Reply::raw(200, "<html>"));
  Recorder garbled;
  garbled.run(RpcConfig{server.url(), "", 5s}, 1);
  EXPECT_EQ(garbled.events, (std::vector<std::string>{"dad rpc: decode"}));
}

TEST(ChainThread, AClientThatCannotBeBuiltEndsTheThreadWithAPanic) {
  Recorder recorder;
  // A URL of about nine million characters is expected to make the HttpClient constructor panic,
  // before any post or log line.
  EXPECT_THROW(recorder.run(RpcConfig{"http://127.0.0.1/" + std::string(9'000'000, 'a'), "", 5s}, 1),
               Panic);
  EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
}  // namespace selkan
