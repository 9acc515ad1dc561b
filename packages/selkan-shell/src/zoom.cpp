#include "zoom.h"

#include <cmath>

#include "arms.h"
#include "hooks.h"
#include "sync_chrome.h"

namespace selkan {
namespace {

// Percent as the pages show it; std::llround rounds halves away from zero.
std::int64_t zoom_percent(double zoom) { return std::llround(zoom * 100); }

}  // namespace

void push_zoom(Context& context) {
  const Views& views = context.views;
  views.page->set_zoom(context.zoom);
  const std::string script = js_set_zoom(zoom_percent(context.zoom), context.desk.prefs.show_zoom_chip,
                                         context.desk.prefs.ctrl_scroll_zoom);
  views.toolbar->eval(script);
  views.page->eval(script);
  views.sidebar->eval(script);
}

}  // namespace selkan

namespace selkan::arms {
namespace {

// Makes `zoom` the factor in use and the stored preference (saved at once), then pushes it.
void change_zoom(Context& context, double zoom) {
  context.zoom = zoom;
  context.desk.set_zoom(zoom);
  push_zoom(context);
}

}  // namespace

void on(Context& context, const msg::ZoomIn&) { change_zoom(context, zoom_in(context.zoom)); }

void on(Context& context, const msg::ZoomOut&) { change_zoom(context, zoom_out(context.zoom)); }

void on(Context& context, const msg::ZoomReset&) { change_zoom(context, 1.0); }

void on(Context& context, const msg::ZoomSet& zoom_set) {
  change_zoom(context, clamp_zoom(zoom_set.factor));
  sync_chrome(context);
}

}  // namespace selkan::arms
