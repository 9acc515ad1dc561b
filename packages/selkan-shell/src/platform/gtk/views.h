#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "layout.h"
#include "platform/gtk/gtk_web_view.h"
#include "platform/gtk/gtk_window.h"
#include "platform/host.h"

namespace selkan {

// A built view, or the text of what went wrong.
using BuiltView = std::variant<std::shared_ptr<GtkWebView>, std::string>;

// The three views, each on the window at `bounds` with the scheme, the init script and the IPC
// handler (posting through `proxy`), and on its way to its own page. The toolbar shares the
// sidebar's web process; the page view has its own, its own settings, callbacks and focus.
BuiltView build_sidebar(const GtkHostWindow& window, const Rect& bounds, EventProxy proxy);
BuiltView build_toolbar(const GtkHostWindow& window, const GtkWebView& sidebar, const Rect& bounds,
                        EventProxy proxy);
BuiltView build_page(const GtkHostWindow& window, const Rect& bounds, EventProxy proxy,
                     const std::filesystem::path& downloads);

}  // namespace selkan
