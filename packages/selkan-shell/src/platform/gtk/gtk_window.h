#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/host.h"

namespace selkan {

// The one native window: a GtkWindow whose client area is a GtkLayout the three views sit on.
// A layout rather than a GtkFixed, because a GtkFixed would demand room for its children and so
// stop the window from ever shrinking below the views' current size.
class GtkHostWindow final : public Window {
 public:
  using EventSink = std::function<void(LoopEvent)>;

  // Opens the display and shows the window; resize and close requests go to `sink`. The error
  // text says what failed.
  static std::variant<std::shared_ptr<GtkHostWindow>, std::string> create(EventSink sink);

  GtkHostWindow(GtkWidget* window, GtkWidget* layout, EventSink sink);
  GtkHostWindow(const GtkHostWindow&) = delete;
  GtkHostWindow& operator=(const GtkHostWindow&) = delete;

  double scale_factor() const override;
  PhysicalSize inner_size() const override;

  GtkLayout* layout() const { return GTK_LAYOUT(layout_); }

 private:
  static void on_size_allocate(GtkWidget* widget, GdkRectangle* allocation, gpointer self);
  static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);

  GtkWidget* window_;
  GtkWidget* layout_;
  EventSink sink_;
  PhysicalSize size_;
};

}  // namespace selkan
