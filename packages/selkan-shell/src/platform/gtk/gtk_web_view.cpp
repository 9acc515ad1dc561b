/*
 * Adapts one WebKitWebView to the core's WebView interface. Loads and URL reads translate between
 * core and view URLs. A load-changed handler records the committed document and, after the first
 * finished load, replays scripts that eval held back, in the order they came.
 */
#include "platform/gtk/gtk_web_view.h"

#include <cmath>

#include "platform/gtk/view_url.h"
#include "script_url.h"

namespace selkan {

GtkWebView::GtkWebView(WebKitWebView* view, GtkLayout* layout, bool hold_early_scripts)
    : view_(view), layout_(layout), holding_scripts_(hold_early_scripts) {
  gtk_layout_put(layout_, GTK_WIDGET(view_), 0, 0);
  // gtk_layout_put sinks the floating reference into the layout. This extra reference keeps the
  // view alive until the destructor's unref.
  g_object_ref(view_);
  gtk_widget_show(GTK_WIDGET(view_));
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
}

GtkWebView::~GtkWebView() {
  // Disconnecting first ensures on_load_changed can never run with a destroyed this.
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(view_);
}

void GtkWebView::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<GtkWebView*>(data);
  if (event == WEBKIT_LOAD_COMMITTED) {
    const char* uri = webkit_web_view_get_uri(view);
    // A null URI is stored as an empty string.
    self->committed_url_ = uri != nullptr ? uri : "";
  } else if (event == WEBKIT_LOAD_FINISHED && self->holding_scripts_) {
    // The flag is cleared before replay so that eval runs each held script instead of queuing it
    // again.
    self->holding_scripts_ = false;
    for (const std::string& script : self->held_scripts_) self->eval(script);
    self->held_scripts_.clear();
  }
}

void GtkWebView::load(const std::string& url) {
  // A script URL would run in whatever page is showing; loading refuses it.
  if (is_script_url(url)) return;
  webkit_web_view_load_uri(view_, to_view_url(url).c_str());
}

void GtkWebView::eval(const std::string& script) {
  if (holding_scripts_) {
    held_scripts_.push_back(script);
    return;
  }
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

void GtkWebView::set_bounds(const Rect& bounds) {
  // Rounds to the nearest whole pixel, so an x of 10.5 moves the view to 11.
  const auto whole = [](double v) { return static_cast<int>(std::lround(v)); };
  gtk_layout_move(layout_, GTK_WIDGET(view_), whole(bounds.x), whole(bounds.y));
  gtk_widget_set_size_request(GTK_WIDGET(view_), whole(bounds.width), whole(bounds.height));
}

void GtkWebView::set_zoom(double factor) { webkit_web_view_set_zoom_level(view_, factor); }

std::string GtkWebView::url() const { return to_core_url(committed_url_); }

}  // namespace selkan
