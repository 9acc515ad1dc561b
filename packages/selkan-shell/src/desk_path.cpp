/*
 * Chooses where desk.json lives: a per-user data folder found from the environment, or a
 * development copy under the source root, preferring whichever already exists. Desk::path() makes
 * this choice afresh on each call.
 */
#include "desk_path.h"

#include <system_error>

#include "desk.h"
#include "env.h"
#include "log.h"

namespace selkan {
namespace {

namespace fs = std::filesystem;

bool something_at(const fs::path& path) {
  std::error_code error;
  // symlink_status counts a dangling symlink as present; an error counts as absent.
  return fs::exists(fs::symlink_status(path, error));
}

std::optional<fs::path> user_data_folder() {
  if (const auto local = unicode_env("LOCALAPPDATA")) return fs::path(*local);
  // A relative XDG_DATA_HOME is invalid and ignored, as the desktop's base directory rules say.
  if (const auto xdg = unicode_env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
    return fs::path(*xdg);
  }
  if (const auto home = unicode_env("HOME")) return fs::path(*home) / ".local" / "share";
  return std::nullopt;
}

}  // namespace

std::optional<fs::path> user_desk_path() {
  if (auto folder = user_data_folder()) return *folder / "selkan" / "desk.json";
  return std::nullopt;
}

fs::path dev_desk_path() { return root() / "data" / "desk.json"; }

fs::path choose_desk_path(const std::optional<fs::path>& user, const fs::path& dev) {
  // Example: a missing user file beside an existing dev file picks dev.
  if (user && something_at(*user)) return *user;
  if (something_at(dev)) return dev;
  return user.value_or(dev);
}

fs::path Desk::path() { return choose_desk_path(user_desk_path(), dev_desk_path()); }

}  // namespace selkan
