/*
 * Loads the icon PNG at each listed size from the compiled-in resource bundle and gives the window
 * every one that loads.
 */
#include "platform/gtk/window_icon.h"

#include <string>

// Generated from icons/icons.gresource.xml when the program is built.
extern "C" void selkan_icons_register_resource(void);

namespace selkan {
namespace {

constexpr int kSizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};

}  // namespace

void set_window_icon(GtkWindow* window) {
  // The bundle must be registered before gdk_pixbuf_new_from_resource can find these paths; this
  // runs on every call.
  selkan_icons_register_resource();
  GList* icons = nullptr;
  for (const int size : kSizes) {
    const std::string resource = "/network/selkan/icons/selkan-" + std::to_string(size) + ".png";
    if (GdkPixbuf* icon = gdk_pixbuf_new_from_resource(resource.c_str(), nullptr)) {
      icons = g_list_append(icons, icon);
    }
  }
  if (icons == nullptr) return;
  gtk_window_set_icon_list(window, icons);
  // The window keeps its own references, so the list and this function's pixbuf references are
  // freed here.
  g_list_free_full(icons, g_object_unref);
}

}  // namespace selkan
