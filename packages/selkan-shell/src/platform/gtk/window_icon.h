#pragma once

#include <gtk/gtk.h>

namespace selkan {

// Gives the window the icon set compiled into the program (16 to 256 pixels). A missing image is
// left out; with none at all the window simply has no icon.
void set_window_icon(GtkWindow* window);

}  // namespace selkan
