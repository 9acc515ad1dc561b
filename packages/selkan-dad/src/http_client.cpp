#include "http_client.h"

#include <curl/curl.h>

#include <algorithm>

#include "panic.h"

namespace selkan {
namespace {

[[noreturn]] void fail(std::string_view cause) {
  panic("dad rpc client: " + std::string(cause));
}

// Appends a piece of the body; a body that would exceed MAX_ANSWER_BYTES aborts the transfer.
// Growth is capped too, so one answer never takes more than that much memory.
std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* target) {
  auto& body = *static_cast<std::string*>(target);
  const std::size_t length = size * count;
  if (length > MAX_ANSWER_BYTES - body.size()) {
    return 0;
  }
  if (body.size() + length > body.capacity()) {
    body.reserve(std::min(std::max(body.capacity() * 2, body.size() + length), MAX_ANSWER_BYTES));
  }
  body.append(data, length);
  return length;
}

}  // namespace

struct HttpClient::Handle {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;

  ~Handle() {
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
  }

  template <class Value>
  void set(CURLoption option, Value value) {
    if (const CURLcode code = curl_easy_setopt(easy, option, value); code != CURLE_OK) {
      fail(curl_easy_strerror(code));
    }
  }
};

HttpClient::HttpClient(const RpcConfig& config) : handle_(std::make_unique<Handle>()) {
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (global != CURLE_OK) {
    fail(curl_easy_strerror(global));
  }
  handle_->easy = curl_easy_init();
  if (handle_->easy == nullptr) {
    fail("cannot create a transfer handle");
  }
  handle_->headers = curl_slist_append(nullptr, "Content-Type: application/json");
  if (handle_->headers == nullptr) {
    fail("cannot build the request headers");
  }
  handle_->set(CURLOPT_URL, config.url.c_str());
  handle_->set(CURLOPT_POST, 1L);
  handle_->set(CURLOPT_HTTPHEADER, handle_->headers);
  handle_->set(CURLOPT_USERAGENT, "selkan/0.1");
  handle_->set(CURLOPT_TIMEOUT_MS, static_cast<long>(config.timeout.count()));
  handle_->set(CURLOPT_SSL_VERIFYPEER, 1L);
  handle_->set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!config.ca_file.empty()) {
    handle_->set(CURLOPT_CAINFO, config.ca_file.c_str());
  }
  // Signals cannot interrupt a thread safely; time-outs must not rely on them.
  handle_->set(CURLOPT_NOSIGNAL, 1L);
  handle_->set(CURLOPT_WRITEFUNCTION, keep_body);
  handle_->set(CURLOPT_WRITEDATA, static_cast<void*>(&handle_->body));
}

HttpClient::~HttpClient() = default;

std::variant<std::string, RpcError> HttpClient::post(std::string_view json) {
  handle_->body.clear();
  curl_easy_setopt(handle_->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json.size()));
  curl_easy_setopt(handle_->easy, CURLOPT_POSTFIELDS, json.data());
  const CURLcode code = curl_easy_perform(handle_->easy);
  if (code != CURLE_OK) {
    // Once a response head has arrived, the failure lies in reading its body.
    long status = 0;
    curl_easy_getinfo(handle_->easy, CURLINFO_RESPONSE_CODE, &status);
    return status != 0 ? RpcError::Decode : RpcError::Transport;
  }
  return std::move(handle_->body);
}

}  // namespace selkan
