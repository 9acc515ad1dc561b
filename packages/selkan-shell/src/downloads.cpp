/*
 * Chooses where a download is saved and under what name. downloads_dir picks a folder from the
 * environment and the desktop's download setting. filename_from_url reduces a URL to a bounded,
 * plain last segment. free_path adds a " (n)" counter until the path names nothing on disk. The
 * three share no state, and a caller runs them as folder, then name, then free path.
 */
#include "downloads.h"

#include <cstdint>
#include <system_error>

#include "env.h"
#include "utf8.h"

namespace selkan {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxNameScalars = 80;
constexpr std::string_view kFallbackName = "download";

// C0 controls, DEL and the C1 range count, so no tab, newline or escape byte reaches a file name.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool plain_file_name(std::string_view name) {
  // Validating UTF-8 first means every decode below yields a real scalar, never a replacement for
  // a bad byte.
  if (name == "." || name == ".." || !is_utf8(name)) return false;
  for (std::size_t at = 0; at < name.size();) {
    const Utf8Char c = decode_utf8(name.substr(at));
    at += c.length;
    if (is_control(c.code_point)) return false;
    switch (c.code_point) {
      // '/' needs no case here: filename_from_url has already cut everything up to the last slash.
      case U'\\': case U':': case U'*': case U'"': case U'<': case U'>': case U'|':
        return false;
      default:
        break;
    }
  }
  return true;
}

// The first `count` scalar values of `text` (all of it when it is shorter).
std::string_view first_scalars(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    at += decode_utf8(text.substr(at)).length;
  }
  return text.substr(0, at);
}

}  // namespace

fs::path downloads_dir(const fs::path& xdg_download_dir) {
  if (const auto profile = unicode_env("USERPROFILE")) return fs::path(*profile) / "Downloads";
  if (!xdg_download_dir.empty()) return xdg_download_dir;
  if (const auto home = unicode_env("HOME")) return fs::path(*home) / "Downloads";
  return ".";
}

std::string filename_from_url(std::string_view url) {
  // The query is dropped before the slash search, so "a/b?x=/c" gives "b", not "c".
  std::string_view part = url.substr(0, url.find('?'));
  if (const auto slash = part.rfind('/'); slash != std::string_view::npos) {
    part.remove_prefix(slash + 1);
  }
  if (part.empty()) return std::string(kFallbackName);
  // Cutting by scalars never splits a multi-byte character: 100 "é" become 80 "é", 160 bytes.
  const std::string_view name = first_scalars(part, kMaxNameScalars);
  return std::string(plain_file_name(name) ? name : kFallbackName);
}

fs::path free_path(const fs::path& dir, const std::string& name) {
  std::error_code error;
  fs::path candidate = dir / name;
  const fs::path original(name);
  const std::string stem = original.stem().string();
  const std::string extension = original.extension().string();
  // symlink_status makes a dangling symlink count as taken. An error reading the status ends the
  // search with that candidate. "a.tar.gz" splits as stem "a.tar" and extension ".gz", giving
  // "a.tar (1).gz".
  for (std::uint64_t n = 1; fs::exists(fs::symlink_status(candidate, error)); ++n) {
    candidate = dir / (stem + " (" + std::to_string(n) + ")" + extension);
  }
  return candidate;
}

}  // namespace selkan
