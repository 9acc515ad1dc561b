/*
 * Serves the shell's frontend files for the "selkan" scheme. serve_from turns a URL path into a
 * relative file name and rejects names containing "..", ":" or a backslash. It then rejects any
 * file whose resolved path leaves the resolved root, reads the whole regular file, and labels it
 * by suffix. Failures become plain-text 400 or 404 responses, and serve looks up the root again on
 * every call.
 */
#include "server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

#include "log.h"

namespace selkan {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDefaultDocument = "home.html";

// Suffixes are tried in table order; anything unmatched, "home.html" included, is sent as HTML.
std::string_view content_type(std::string_view relative) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kTypes{{
      {".css", "text/css; charset=utf-8"},
      {".js", "application/javascript; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".ttf", "font/ttf"},
      {".woff2", "font/woff2"},
      {".png", "image/png"},
  }};
  for (const auto& [suffix, type] : kTypes) {
    if (relative.ends_with(suffix)) return type;
  }
  return "text/html; charset=utf-8";
}

Response plain(int status, std::string body) {
  return Response{status, {{"Content-Type", "text/plain"}}, std::move(body)};
}

bool refused(std::string_view relative) {
  return relative.find("..") != std::string_view::npos ||
         relative.find(':') != std::string_view::npos ||
         relative.find('\\') != std::string_view::npos;
}

// A symbolic link inside the frontend folder must not hand out files from elsewhere.
bool escapes(const fs::path& root, const fs::path& file) {
  std::error_code error;
  const fs::path base = fs::weakly_canonical(root, error);
  if (error) return true;
  const fs::path target = fs::weakly_canonical(file, error);
  if (error) return true;
  // The file counts as inside only if every component of the canonical root is a leading component
  // of the canonical target: with root "/f", "/f/a.css" passes and "/g/a.css" fails. Failing to
  // resolve either path counts as escaping.
  auto [base_end, target_at] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  return base_end != base.end();
}

std::optional<std::string> read_whole(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  struct stat info {};
  // Only regular files are read, so a directory or device yields nullopt and a 404. A read error
  // partway through also discards the bytes already read.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.emplace();
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n == 0) break;
      if (n < 0) {
        bytes.reset();
        break;
      }
      bytes->append(chunk, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return bytes;
}

std::optional<fs::path> executable_dir() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return exe.parent_path();
}

}  // namespace

fs::path frontend_root() {
  if (const auto dir = executable_dir()) {
    std::error_code error;
    const fs::path beside = *dir / "frontend";
    if (fs::is_directory(beside, error)) return beside;
  }
  return root() / "frontend";
}

Response serve_from(const fs::path& root, std::string_view url_path) {
  // For example, "/css/app.css?v=2" loses its leading slash and its query to become "css/app.css",
  // and "/" becomes "home.html".
  std::string_view relative = url_path;
  while (relative.starts_with('/')) relative.remove_prefix(1);
  if (relative.empty()) relative = kDefaultDocument;
  relative = relative.substr(0, relative.find('?'));
  if (refused(relative)) return plain(400, "bad path");

  const fs::path file = root / fs::path(std::string(relative));
  if (escapes(root, file)) return plain(400, "bad path");
  auto bytes = read_whole(file);
  if (!bytes) return plain(404, "not found");
  return Response{200,
                  {{"Content-Type", std::string(content_type(relative))},
                   {"Access-Control-Allow-Origin", "*"},
                   {"Cache-Control", "no-cache"}},
                  std::move(*bytes)};
}

Response serve(std::string_view url_path) { return serve_from(frontend_root(), url_path); }

}  // namespace selkan
