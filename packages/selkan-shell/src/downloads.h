#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace selkan {

// The folder downloads are saved into: USERPROFILE's "Downloads" when USERPROFILE is set and valid
// UTF-8, else the desktop's download folder `xdg_download_dir` (may be empty), else ~/Downloads,
// else the current directory. Neither created nor checked.
std::filesystem::path downloads_dir(const std::filesystem::path& xdg_download_dir);

// The file name a download from `url` is saved under: its last path segment, at most 80 Unicode
// scalar values, or "download" when that is empty or not a plain file name.
std::string filename_from_url(std::string_view url);

// `dir`/`name` when nothing is there yet, else the first free "stem (n).ext", so that a download
// never replaces an existing file.
std::filesystem::path free_path(const std::filesystem::path& dir, const std::string& name);

}  // namespace selkan
