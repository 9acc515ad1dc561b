#pragma once

#include <filesystem>

namespace selkan {

// The desktop's own download folder (XDG user directories), or an empty path when none is set.
std::filesystem::path desktop_download_folder();

}  // namespace selkan
