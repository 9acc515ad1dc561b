/*
 * Serves scripted JSON-RPC replies on a loopback port, over plain HTTP or over TLS with a
 * self-signed certificate, and records each request for tests to read. The constructor binds a
 * free port and starts accept_loop, which starts one serve thread per connection. serve reads
 * requests one after another and picks the reply scripted for each request's method, or a JSON-RPC
 * error when none is. It then answers normally or misbehaves as the reply's Kind says. Replies,
 * recorded requests, open sockets and the stopping_ flag are shared under one mutex. The
 * destructor sets stopping_, shuts every socket down and wakes hanging threads before joining them
 * all.
 */
#include "mock_rpc_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace selkan::mock {
namespace {

// The certificate and key live in a temporary folder removed when the test program ends.
struct Certificate {
  std::filesystem::path dir;

  Certificate() {
    // mkdtemp replaces the trailing XXXXXX in place, so `pattern` becomes the created folder's
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "selkan-dad-tls-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a folder for the test certificate");
    }
    dir = pattern;
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key().string() + "' -out '" + cert().string() + "' 2>/dev/null";
    // A nonzero status from the shell, including a missing openssl, throws.
    if (std::system(command.c_str()) != 0) {
      throw std::runtime_error("openssl req failed");
    }
  }
  ~Certificate() {
    // The error is swallowed because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path cert() const { return dir / "cert.pem"; }
  std::filesystem::path key() const { return dir / "key.pem"; }
};

const Certificate& certificate() {
  // Made once on first use and shared by every HTTPS server and by ca_file(). The static is
  // destroyed at program exit, which removes the folder.
  static const Certificate made;
  return made;
}

std::string reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

// Content-Length is passed in so the head can promise the full body even when serve sends only
// part of it.
std::string head_of(const Reply& reply, std::size_t content_length) {
  return "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
         "\r\nContent-Type: " + reply.content_type +
         "\r\nContent-Length: " + std::to_string(content_length) + "\r\n\r\n";
}

// One accepted connection, plain or TLS.
struct Channel {
  int fd;
  SSL* ssl = nullptr;

  long read(char* into, std::size_t size) {
    // Both modes return bytes read, with 0 or less meaning close or error, which read_request
    // treats alike.
    return ssl != nullptr ? SSL_read(ssl, into, static_cast<int>(size)) : recv(fd, into, size, 0);
  }
  bool write(std::string_view data) {
    while (!data.empty()) {
      // Loops because send and SSL_write may take fewer bytes than asked. MSG_NOSIGNAL keeps a
      // closed peer from raising SIGPIPE on plain sockets.
      const long sent = ssl != nullptr ? SSL_write(ssl, data.data(), static_cast<int>(data.size()))
                                       : send(fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (sent <= 0) {
        return false;
      }
      data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }
  // Closes with a TCP reset instead of an orderly shutdown.
  void reset() const {
    // A zero linger timeout makes the later close() drop unsent data and send a reset.
    const linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
};

// Reads one HTTP request; false when the peer closed or sent something unreadable.
bool read_request(Channel& channel, std::string& pending, Request& request) {
  // `pending` keeps bytes read past one request, so a following request on the same connection is
  // not lost.
  char chunk[16384];
  std::size_t end;
  while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
    const long got = channel.read(chunk, sizeof chunk);
    if (got <= 0) {
      return false;
    }
    pending.append(chunk, static_cast<std::size_t>(got));
  }
  request.head = pending.substr(0, end);
  pending.erase(0, end + 4);
  // The "0" prefix makes a missing header parse as 0, and "0" + "12" still reads as 12.
  const std::size_t length = std::stoul("0" + request.header("content-length"));
  while (pending.size() < length) {
    const long got = channel.read(chunk, sizeof chunk);
    if (got <= 0) {
      return false;
    }
    pending.append(chunk, static_cast<std::size_t>(got));
  }
  request.body = pending.substr(0, length);
  pending.erase(0, length);
  return true;
}

}  // namespace

struct MockRpcServer::Tls {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  ~Tls() { SSL_CTX_free(context); }
};

// Every scripted answer carries id 1, whatever id the request sent.
Reply Reply::result(const Json& value) {
  Json answer = Json::object();
  answer["jsonrpc"] = "2.0";
  answer["id"] = 1;
  answer["result"] = value;
  return raw(200, answer.dump());
}

// Also the reply for any method without a scripted one.
Reply Reply::error() {
  return raw(200, R"({"jsonrpc":"2.0","id":1,"error":{"code":-32000,"message":"failed"}})");
}

Reply Reply::raw(int status, std::string body, std::string content_type) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.content_type = std::move(content_type);
  return reply;
}

// Starts from a valid result so the partial-body kinds have a real JSON body to cut.
Reply Reply::of(Kind kind) {
  Reply reply = result("0x1");
  reply.kind = kind;
  return reply;
}

// Skips the request line and compares names case-insensitively. E.g. "content-length" matches
// "Content-Length: 12" and gives "12". The colon must follow the name directly; an absent header
// gives an empty string.
std::string Request::header(std::string_view name) const {
  std::size_t line = head.find("\r\n");
  while (line != std::string::npos) {
    const std::size_t start = line + 2;
    const std::size_t next = head.find("\r\n", start);
    const std::string_view text =
        std::string_view(head).substr(start, next == std::string::npos ? next : next - start);
    const std::size_t colon = text.find(':');
    if (colon == name.size() &&
        std::equal(name.begin(), name.end(), text.begin(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      std::string_view value = text.substr(colon + 1);
      while (value.starts_with(' ')) {
        value.remove_prefix(1);
      }
      return std::string(value);
    }
    line = next;
  }
  return {};
}

Json Request::json() const { return Json::parse(body); }

MockRpcServer::MockRpcServer(Scheme scheme) {
  // Ignoring SIGPIPE for the whole process keeps an SSL_write to a closed peer from ending the
  // test program.
  signal(SIGPIPE, SIG_IGN);
  if (scheme == Scheme::Https) {
    tls_ = std::make_unique<Tls>();
    const Certificate& made = certificate();
    if (SSL_CTX_use_certificate_file(tls_->context, made.cert().c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_->context, made.key().c_str(), SSL_FILETYPE_PEM) != 1) {
      throw std::runtime_error("cannot load the test certificate");
    }
  }
  // The zeroed address has port 0, so the system picks a free port, which getsockname reads back
  // into port_.
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // Started last, once port_ and the TLS context are ready for serve threads.
  acceptor_ = std::thread([this] { accept_loop(); });
}

MockRpcServer::~MockRpcServer() {
  {
    // stopping_ is set and sockets shut down under the lock, so accept_loop and the serve threads
    // see a consistent state.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const int fd : sockets_) {
      shutdown(fd, SHUT_RDWR);
    }
  }
  // Wakes serve threads parked in wait_for_stop by the Hang kinds.
  stopped_.notify_all();
  // Unblocks accept, which then sees stopping_ and returns.
  shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  // accept_loop has been joined, so threads_ no longer grows while it is walked.
  for (std::thread& thread : threads_) {
    thread.join();
  }
  close(listener_);
}

std::string MockRpcServer::url() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string MockRpcServer::ca_file() { return certificate().cert().string(); }

void MockRpcServer::on(const std::string& method, Reply reply) {
  std::lock_guard lock(mutex_);
  // A later call for the same method replaces the earlier reply. Serve threads hold their own
  // shared_ptr, so a reply still being sent stays alive.
  replies_[method] = std::make_shared<const Reply>(std::move(reply));
}

std::vector<Request> MockRpcServer::requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so callers can read it while serving goes on.
  return requests_;
}

std::vector<std::string> MockRpcServer::methods() const {
  std::vector<std::string> names;
  for (const Request& request : requests()) {
    // Methods come out in arrival order; a request body without a method gives an empty name.
    names.push_back(request.json().value("method", ""));
  }
  return names;
}

void MockRpcServer::accept_loop() {
  // Connections are numbered from 1 in accept order and the number is stamped on each request, so
  // tests can tell whether requests shared a connection.
  for (int connection = 1;; ++connection) {
    const int fd = accept(listener_, nullptr, nullptr);
    std::lock_guard lock(mutex_);
    // Checking stopping_ under the lock closes a connection accepted during shutdown, so no serve
    // thread starts after the destructor has walked sockets_.
    if (fd < 0 || stopping_) {
      if (fd >= 0) {
        close(fd);
      }
      return;
    }
    sockets_.push_back(fd);
    threads_.emplace_back([this, fd, connection] { serve(fd, connection); });
  }
}

void MockRpcServer::wait_for_stop() {
  std::unique_lock lock(mutex_);
  // The predicate covers spurious wakes and a notify that came before the wait.
  stopped_.wait(lock, [this] { return stopping_; });
}

void MockRpcServer::serve(int fd, int connection) {
  // Heads and bodies go out as separate writes; nothing may hold them back.
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  Channel channel{fd};
  bool ready = true;
  if (tls_) {
    channel.ssl = SSL_new(tls_->context);
    SSL_set_fd(channel.ssl, fd);
    // A failed handshake skips the request loop and goes straight to cleanup.
    ready = SSL_accept(channel.ssl) == 1;
  }
  std::string pending;
  Request request;
  request.connection = connection;
  while (ready && read_request(channel, pending, request)) {
    std::shared_ptr<const Reply> scripted;
    {
      std::lock_guard lock(mutex_);
      // Each request is recorded before any reply, even one that will hang or reset.
      requests_.push_back(request);
      // Parsed without exceptions: a body that is not a JSON object matches no method and gets the
      // default error reply.
      const Json sent = Json::parse(request.body, nullptr, false);
      const auto found = replies_.find(sent.is_object() ? sent.value("method", "") : "");
      scripted = found != replies_.end() ? found->second
                                         : std::make_shared<const Reply>(Reply::error());
    }
    const Reply& reply = *scripted;
    // A normal answer keeps the connection open for the next request; a failed write ends it.
    if (reply.kind == Reply::Kind::Answer) {
      if (!channel.write(head_of(reply, reply.body.size())) || !channel.write(reply.body)) {
        break;
      }
      continue;
    }
    // Both partial kinds send the full Content-Length but only the first half of the body, e.g. 20
    // of 40 bytes.
    if (reply.kind == Reply::Kind::HangInBody || reply.kind == Reply::Kind::CloseInBody) {
      channel.write(head_of(reply, reply.body.size()));
      channel.write(std::string_view(reply.body).substr(0, reply.body.size() / 2));
    }
    // Hanging holds the connection open and silent until the server stops; every other kind closes
    // at once after the break.
    if (reply.kind == Reply::Kind::Hang || reply.kind == Reply::Kind::HangInBody) {
      wait_for_stop();
    } else if (reply.kind == Reply::Kind::Reset) {
      // The close below then sends a reset instead of an orderly end.
      channel.reset();
    }
    break;
  }
  if (channel.ssl != nullptr) {
    SSL_free(channel.ssl);
  }
  std::lock_guard lock(mutex_);
  // The fd must leave sockets_ before close, so the destructor never shuts down a number the
  // system may have handed out again.
  sockets_.erase(std::find(sockets_.begin(), sockets_.end(), fd));
  close(fd);
}

}  // namespace selkan::mock
