#include "atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace selkan {
namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename lives in the folder's own data.
void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool replace_file(const std::filesystem::path& file, std::string_view bytes, Durability durability) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  // A unique name: two processes saving at once must not write into one temporary file.
  std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = durability == Durability::Flushed;
  bool ok = write_all(fd, bytes) && (!flushed || ::fdatasync(fd) == 0);
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), file.c_str()) == 0) {
    if (flushed) sync_folder(folder);
    return true;
  }
  ::unlink(temp.c_str());
  return false;
}

}  // namespace selkan
