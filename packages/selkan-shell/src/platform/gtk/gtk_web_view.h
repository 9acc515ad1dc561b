#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "platform/host.h"

namespace selkan {

// One WebKitWebView placed on the window's layout. URLs cross this edge translated: the core
// speaks of "http://selkan.localhost/...", the view loads the "selkan" scheme.
class GtkWebView final : public WebView {
 public:
  // Takes the floating reference of `view` and puts it on `layout`.
  GtkWebView(WebKitWebView* view, GtkLayout* layout);
  GtkWebView(const GtkWebView&) = delete;
  GtkWebView& operator=(const GtkWebView&) = delete;

  void load(const std::string& url) override;
  void eval(const std::string& script) override;
  void set_bounds(const Rect& bounds) override;
  void set_zoom(double factor) override;
  std::string url() const override;

  WebKitWebView* native() const { return view_; }

 private:
  WebKitWebView* view_;
  GtkLayout* layout_;
};

}  // namespace selkan
