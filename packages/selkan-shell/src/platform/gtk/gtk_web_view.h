#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "platform/host.h"

namespace selkan {

// One WebKitWebView placed on the window's layout. URLs cross this edge translated: the core
// speaks of "http://selkan.localhost/...", the view loads the "selkan" scheme.
class GtkWebView final : public WebView {
 public:
  // Takes the floating reference of `view` and puts it on `layout`. With `hold_early_scripts`,
  // scripts evaluated before the first document has finished loading are kept and run once it
  // has: the shell's own chrome pages define their hooks only then, and would otherwise miss the
  // state pushed at start-up.
  GtkWebView(WebKitWebView* view, GtkLayout* layout, bool hold_early_scripts);
  ~GtkWebView() override;
  GtkWebView(const GtkWebView&) = delete;
  GtkWebView& operator=(const GtkWebView&) = delete;

  void load(const std::string& url) override;
  void eval(const std::string& script) override;
  void set_bounds(const Rect& bounds) override;
  void set_zoom(double factor) override;
  std::string url() const override;

  WebKitWebView* native() const { return view_; }

 private:
  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);

  WebKitWebView* view_;
  GtkLayout* layout_;
  // The document scripts run in. WebKit's own URI moves to a new address as soon as a load
  // starts, while the old document is still the one that evaluates our scripts.
  std::string committed_url_;
  bool holding_scripts_;
  std::vector<std::string> held_scripts_;
};

}  // namespace selkan
