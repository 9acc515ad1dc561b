/*
 * Asks GLib for the user's download directory and turns a missing one into an empty path.
 */
#include "platform/gtk/download_folder.h"

#include <glib.h>

namespace selkan {

std::filesystem::path desktop_download_folder() {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

}  // namespace selkan
