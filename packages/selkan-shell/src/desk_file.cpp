#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "atomic_file.h"
#include "desk.h"
#include "desk_json.h"
#include "wall_clock.h"

namespace selkan {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> read_whole(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  const bool sized = ::fstat(fd, &info) == 0 && info.st_size > 0;
  // Sized to the file plus one byte: only a read returning 0 shows the end, and the file may grow.
  std::string bytes((sized ? static_cast<std::size_t>(info.st_size) : 0) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(2 * bytes.size());
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      if (n < 0) return std::nullopt;
      bytes.resize(filled);
      return bytes;
    }
    filled += static_cast<std::size_t>(n);
  }
}

// Keeps a damaged file as {file}.bad-{secs} so that what it held can still be recovered by hand.
bool set_aside(const fs::path& file) {
  const fs::path kept = file.string() + ".bad-" + std::to_string(unix_seconds());
  return ::rename(file.c_str(), kept.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

Desk Desk::load() {
  const fs::path file = path();
  if (const auto bytes = read_whole(file)) {
    if (auto desk = desk_from_json(*bytes)) return std::move(*desk);
  }
  Desk desk;
  std::error_code error;
  if (fs::is_regular_file(file, error)) desk.damaged_file = file;
  return desk;
}

void Desk::save() {
  const fs::path file = path();
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  // Never overwrite a damaged file that could not be kept: the next save tries again.
  if (damaged_file) {
    if (!set_aside(*damaged_file)) return;
    damaged_file.reset();
  }
  replace_file(file, desk_to_json(*this));
}

}  // namespace selkan
