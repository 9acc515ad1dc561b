/*
 * Exercises Rpc::call against the MockRpcServer. It checks the request format, connection reuse,
 * and how each answer becomes a Json result or an RpcError. Also covered: the depth and size
 * limits, recovery after connection failures, HTTPS with certificate checking, and the Panic
 * thrown when a client cannot be built.
 */
#include <gtest/gtest.h>

#include "answer.h"
#include "http_client.h"
#include "mock_rpc_server.h"
#include "panic.h"
#include "rpc.h"

namespace selkan {
namespace {

using mock::MockRpcServer;
using mock::Reply;
using namespace std::chrono_literals;
using Outcome = std::variant<Json, RpcError>;

// Passes the mock's certificate file as the CA, so the same helper works for HTTP and HTTPS
// servers. Cases with hanging replies shorten the timeout.
RpcConfig loopback(const MockRpcServer& server, std::chrono::milliseconds timeout = 5s) {
  return RpcConfig{server.url(), MockRpcServer::ca_file(), timeout};
}

// The body is compact JSON with keys in sorted order and id 1. header() looks names up
// case-insensitively.
TEST(RpcCall, PostsCompactRequestWithHeadersAndReturnsResult) {
  MockRpcServer server;
  server.on("eth_blockNumber", Reply::result("0x3e8"));
  server.on("eth_getBlockByNumber", Reply::result(Json::parse(R"({"number":"0x1"})")));
  Rpc rpc(loopback(server));

  EXPECT_EQ(std::get<Json>(rpc.call("eth_blockNumber", Json::array())), "0x3e8");
  EXPECT_EQ(std::get<Json>(rpc.call("eth_getBlockByNumber", Json::array({"0x1", true}))),
            Json::parse(R"({"number":"0x1"})"));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].head.starts_with("POST / HTTP/1.1\r\n")) << requests[0].head;
  EXPECT_EQ(requests[0].header("content-type"), "application/json");
  EXPECT_EQ(requests[0].header("user-agent"), "selkan/0.1");
  EXPECT_EQ(requests[0].body, R"({"id":1,"jsonrpc":"2.0","method":"eth_blockNumber","params":[]})");
  EXPECT_EQ(requests[1].body,
            R"({"id":1,"jsonrpc":"2.0","method":"eth_getBlockByNumber","params":["0x1",true]})");
}

// Four calls all arrive on the server's first accepted connection, so the client keeps it open
// between requests.
TEST(RpcCall, ReusesOneConnectionForEveryRequest) {
  MockRpcServer server;
  server.on("eth_blockNumber", Reply::result("0x1"));
  Rpc rpc(loopback(server));
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(std::holds_alternative<Json>(rpc.call("eth_blockNumber", Json::array())));
  }
  for (const auto& request : server.requests()) {
    EXPECT_EQ(request.connection, 1);
  }
  EXPECT_EQ(server.requests().size(), 4u);
}

// The HTTP status is ignored. An "error" key, even a null one, makes the answer Remote. Otherwise
// an object yields its "result", or null when absent. Valid JSON that is not an object yields
// null. Anything that fails to parse completely is Decode. All cases share one server and client.
TEST(RpcCall, JudgesTheAnswerByItsBodyNotItsStatus) {
  const std::string html = "<html><body>Service Unavailable</body></html>";
  const struct {
    const char* name;
    Reply reply;
    Outcome expected;
  } cases[] = {
      {"result", Reply::raw(200, R"({"jsonrpc":"2.0","id":7,"result":"0x2a"})"), Json("0x2a")},
      {"null result", Reply::raw(200, R"({"result":null})"), Json()},
      {"neither member", Reply::raw(200, R"({"jsonrpc":"2.0","id":1})"), Json()},
      {"array", Reply::raw(200, R"([{"result":"0x1"}])"), Json()},
      {"string", Reply::raw(200, R"("0x1")"), Json()},
      {"number", Reply::raw(200, "5"), Json()},
      {"error object", Reply::error(), RpcError::Remote},
      {"null error beside result", Reply::raw(200, R"({"error":null,"result":"0x1"})"),
       RpcError::Remote},
      {"500 with result", Reply::raw(500, R"({"result":"0x2"})"), Json("0x2")},
      {"429 with error", Reply::raw(429, R"({"error":{"code":429}})"), RpcError::Remote},
      {"500 with html", Reply::raw(500, html, "text/html"), RpcError::Decode},
      {"200 with html", Reply::raw(200, html, "text/html"), RpcError::Decode},
      {"empty body", Reply::raw(200, ""), RpcError::Decode},
      {"cut short", Reply::raw(200, R"({"result":"0x1")"), RpcError::Decode},
      {"trailing text", Reply::raw(200, R"({"result":"0x1"} x)"), RpcError::Decode},
  };
  MockRpcServer server;
  Rpc rpc(loopback(server));
  for (const auto& c : cases) {
    server.on("eth_gasPrice", c.reply);
    EXPECT_EQ(rpc.call("eth_gasPrice", Json::array()), c.expected) << c.name;
  }
}

TEST(RpcCall, RefusesAnswersNestedTooDeeply) {
  // The answer's depth is depth + 1, counting the outer object. So MAX_ANSWER_DEPTH - 1 brackets
  // reach the limit exactly and still parse.
  const auto nested = [](int depth) {
    return R"({"result":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
  };
  MockRpcServer server;
  Rpc rpc(loopback(server));

  server.on("eth_gasPrice", Reply::raw(200, nested(MAX_ANSWER_DEPTH - 1)));
  const Outcome deepest = rpc.call("eth_gasPrice", Json::array());
  ASSERT_TRUE(std::holds_alternative<Json>(deepest));
  EXPECT_TRUE(std::get<Json>(deepest).is_array());

  // One level past the limit, and a very deep input, both end in Decode.
  for (const int depth : {MAX_ANSWER_DEPTH, 200000}) {
    server.on("eth_gasPrice", Reply::raw(200, nested(depth)));
    EXPECT_EQ(rpc.call("eth_gasPrice", Json::array()), (Outcome(RpcError::Decode)))
        << depth;
  }
}

// Failing before any reply head (hang or reset) is Transport. Failing after the head is sent,
// mid-body, is Decode. After each failure a normal answer succeeds again.
TEST(RpcCall, ConnectionFailuresAreTransportAndBrokenBodiesDecode) {
  const struct {
    Reply::Kind kind;
    RpcError expected;
  } cases[] = {
      {Reply::Kind::Hang, RpcError::Transport},
      {Reply::Kind::Reset, RpcError::Transport},
      {Reply::Kind::HangInBody, RpcError::Decode},
      {Reply::Kind::CloseInBody, RpcError::Decode},
  };
  MockRpcServer server;
  // Long enough for a busy machine to send the head of a reply before the client gives up.
  Rpc rpc(loopback(server, 1500ms));
  for (const auto& c : cases) {
    server.on("eth_blockNumber", Reply::of(c.kind));
    EXPECT_EQ(rpc.call("eth_blockNumber", Json::array()),
              (Outcome(c.expected)))
        << static_cast<int>(c.kind);
    // The client recovers on the next request.
    server.on("eth_blockNumber", Reply::result("0x5"));
    EXPECT_EQ(rpc.call("eth_blockNumber", Json::array()), (Outcome(Json("0x5"))));
  }
}

TEST(RpcCall, NobodyListeningIsTransport) {
  std::string url;
  {
    // The server closes when this scope ends, so nothing listens on its port and the call fails as
    // Transport.
    MockRpcServer closed;
    url = closed.url();
  }
  Rpc rpc(RpcConfig{url, "", 2s});
  EXPECT_EQ(rpc.call("eth_blockNumber", Json::array()),
            (Outcome(RpcError::Transport)));
}

TEST(RpcCall, ReadsAnswersUpToTheSizeLimitAndNoFurther) {
  // White space keeps the largest answer cheap to parse.
  const auto answer_of_size = [](std::size_t size) {
    const std::string answer = R"({"result":"0x7"})";
    return answer + std::string(size - answer.size(), ' ');
  };
  MockRpcServer server;
  Rpc rpc(loopback(server));

  server.on("eth_getLogs", Reply::raw(200, answer_of_size(MAX_ANSWER_BYTES)));
  EXPECT_EQ(rpc.call("eth_getLogs", Json::array()), (Outcome(Json("0x7"))));

  // One byte past MAX_ANSWER_BYTES is refused as Decode.
  server.on("eth_getLogs", Reply::raw(200, answer_of_size(MAX_ANSWER_BYTES + 1)));
  EXPECT_EQ(rpc.call("eth_getLogs", Json::array()), (Outcome(RpcError::Decode)));
}

TEST(RpcCall, SpeaksTlsAndVerifiesTheCertificate) {
  MockRpcServer server(MockRpcServer::Scheme::Https);
  server.on("eth_blockNumber", Reply::result("0x10"));

  // Both calls succeed over one TLS connection, so reuse holds under HTTPS too.
  Rpc trusting(loopback(server));
  EXPECT_EQ(trusting.call("eth_blockNumber", Json::array()),
            (Outcome(Json("0x10"))));
  EXPECT_EQ(trusting.call("eth_blockNumber", Json::array()),
            (Outcome(Json("0x10"))));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].connection, 1);
  EXPECT_EQ(requests[1].header("user-agent"), "selkan/0.1");

  // The system's store does not know the test certificate.
  Rpc system_store(RpcConfig{server.url(), "", 5s});
  EXPECT_EQ(system_store.call("eth_blockNumber", Json::array()),
            (Outcome(RpcError::Transport)));
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(RpcCall, AClientThatCannotBeBuiltPanics) {
  // The HTTP library refuses URLs longer than a few megabytes.
  try {
    // The Panic message starts with "dad rpc client: " and carries a non-empty reason after it.
    Rpc rpc(RpcConfig{"http://127.0.0.1/" + std::string(9'000'000, 'a'), "", 5s});
    FAIL() << "no panic";
  } catch (const Panic& panic) {
    EXPECT_TRUE(panic.message.starts_with("dad rpc client: ")) << panic.message;
    EXPECT_GT(panic.message.size(), std::string("dad rpc client: ").size());
  }
}

}  // namespace
}  // namespace selkan
