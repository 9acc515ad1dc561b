#pragma once

#include <filesystem>
#include <string_view>

namespace selkan {

enum class Durability { Flushed, Unflushed };

// Gives `file` the content `bytes` through a temporary file in the same folder renamed over it, so
// a reader, or the disk after a crash, sees the whole old content or the whole new one. Flushed
// also forces the data and then the rename to disk before returning. False when it failed.
bool replace_file(const std::filesystem::path& file, std::string_view bytes,
                  Durability durability = Durability::Flushed);

}  // namespace selkan
