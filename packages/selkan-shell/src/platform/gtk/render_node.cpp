#include "platform/gtk/render_node.h"

#include <string_view>
#include <system_error>

namespace selkan {

// Scans the folder's entries for a name that begins with "renderD". A missing or unreadable
// folder, or any error while iterating, gives false.
bool has_render_node(const std::filesystem::path& dri_folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(dri_folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (std::string_view(entry->path().filename().native()).starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace selkan
