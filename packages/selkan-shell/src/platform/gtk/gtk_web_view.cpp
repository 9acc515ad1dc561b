#include "platform/gtk/gtk_web_view.h"

#include <cmath>

#include "platform/gtk/view_url.h"
#include "script_url.h"

namespace selkan {

GtkWebView::GtkWebView(WebKitWebView* view, GtkLayout* layout) : view_(view), layout_(layout) {
  gtk_layout_put(layout_, GTK_WIDGET(view_), 0, 0);
  gtk_widget_show(GTK_WIDGET(view_));
}

void GtkWebView::load(const std::string& url) {
  // A script URL would run in whatever page is showing; loading refuses it.
  if (is_script_url(url)) return;
  webkit_web_view_load_uri(view_, to_view_url(url).c_str());
}

void GtkWebView::eval(const std::string& script) {
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

void GtkWebView::set_bounds(const Rect& bounds) {
  const auto whole = [](double v) { return static_cast<int>(std::lround(v)); };
  gtk_layout_move(layout_, GTK_WIDGET(view_), whole(bounds.x), whole(bounds.y));
  gtk_widget_set_size_request(GTK_WIDGET(view_), whole(bounds.width), whole(bounds.height));
}

void GtkWebView::set_zoom(double factor) { webkit_web_view_set_zoom_level(view_, factor); }

std::string GtkWebView::url() const {
  const char* uri = webkit_web_view_get_uri(view_);
  return uri != nullptr ? to_core_url(uri) : std::string();
}

}  // namespace selkan
