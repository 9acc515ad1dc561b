#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace selkan {

// What the "selkan" scheme answers for one request.
struct Response {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool operator==(const Response&) const = default;
};

// The folder the shell's pages come from: "frontend" beside the executable when that is a
// folder, else the one under the source root. Looked up anew for every request.
std::filesystem::path frontend_root();

// Answers a request for `url_path` (the request URL's path) from the frontend folder `root`.
Response serve_from(const std::filesystem::path& root, std::string_view url_path);

// The handler of the "selkan" scheme, shared by all three views.
Response serve(std::string_view url_path);

}  // namespace selkan
