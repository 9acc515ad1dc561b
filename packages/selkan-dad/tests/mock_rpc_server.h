#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "json.h"

namespace selkan::mock {

// How the server answers one method.
struct Reply {
  enum class Kind {
    Answer,       // a whole response
    Hang,         // reads the request, then never answers
    HangInBody,   // sends the head and part of the body, then nothing more
    Reset,        // resets the connection instead of answering
    CloseInBody,  // sends the head and part of the body, then closes the connection
  };
  Kind kind = Kind::Answer;
  int status = 200;
  std::string content_type = "application/json";
  std::string body;

  static Reply result(const Json& value);  // a JSON-RPC answer whose "result" is value
  static Reply error();                    // a JSON-RPC answer with an "error" object
  static Reply raw(int status, std::string body, std::string content_type = "application/json");
  static Reply of(Kind kind);
};

struct Request {
  std::string head;  // request line and header lines as received
  std::string body;
  int connection = 0;  // 1 for the first connection accepted, 2 for the next, ...

  std::string header(std::string_view name) const;  // case-insensitive; empty when absent
  Json json() const;
};

// A JSON-RPC endpoint on 127.0.0.1 that records every request. Methods without a scripted
// reply get a JSON-RPC error.
class MockRpcServer {
 public:
  enum class Scheme { Http, Https };
  explicit MockRpcServer(Scheme scheme = Scheme::Http);
  ~MockRpcServer();
  MockRpcServer(const MockRpcServer&) = delete;
  MockRpcServer& operator=(const MockRpcServer&) = delete;

  std::string url() const;
  // The self-signed certificate the HTTPS server presents, made once per test run.
  static std::string ca_file();

  void on(const std::string& method, Reply reply);
  std::vector<Request> requests() const;
  std::vector<std::string> methods() const;  // "method" of each request, in order

 private:
  struct Tls;
  void accept_loop();
  void serve(int fd, int connection);
  void wait_for_stop();

  std::unique_ptr<Tls> tls_;
  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::map<std::string, std::shared_ptr<const Reply>> replies_;
  std::vector<Request> requests_;
  std::vector<int> sockets_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace selkan::mock
