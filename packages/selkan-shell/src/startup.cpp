#include "startup.h"

#include <utility>

#include "layout.h"
#include "nav.h"
#include "sync_chrome.h"

namespace selkan {
namespace {

std::string start_url(const Desk& desk) {
  if (desk.prefs.restore_last && !desk.last_url.empty()) return desk.last_url;
  return home_url(desk);
}

}  // namespace

std::unique_ptr<Dispatcher> start_browser(std::shared_ptr<Window> window, Views views,
                                          const std::function<void()>& start_chain) {
  Desk desk = Desk::load();
  std::string start = start_url(desk);
  const double zoom = clamp_zoom(desk.prefs.zoom);
  Context context{TabStrip(start), std::move(desk), zoom, std::string(), std::move(window),
                  std::move(views)};

  // The page view was built on its way to the home page; anything else is the shell's own load.
  if (start != std::string(INTERNAL_ORIGIN) + "home.html") {
    context.tabs.shell_nav = true;
    context.views.page->load(start);
  }
  context.views.page->set_zoom(context.zoom);
  start_chain();
  sync_chrome(context);
  return std::make_unique<Dispatcher>(std::move(context));
}

}  // namespace selkan
