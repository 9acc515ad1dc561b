#include "zoom.h"

#include <cmath>

#include "arms.h"
#include "hooks.h"
#include "sync_chrome.h"

namespace selkan {

std::int64_t zoom_percent(double zoom) { return std::llround(zoom * 100); }

void push_zoom(Context& context) {
  const Views& views = context.views;
  views.page->set_zoom(context.zoom);
  const std::string script = js_set_zoom(zoom_percent(context.zoom), context.desk.prefs.show_zoom_chip,
                                         context.desk.prefs.ctrl_scroll_zoom);
  views.toolbar->eval(script);
  views.page->eval(script);
  views.sidebar->eval(script);
}

void set_zoom(Context& context, double zoom) {
  context.zoom = zoom;
  context.desk.set_zoom(zoom);
  push_zoom(context);
}

}  // namespace selkan

namespace selkan::arms {

void on(Context& context, const msg::ZoomIn&) { set_zoom(context, zoom_in(context.zoom)); }

void on(Context& context, const msg::ZoomOut&) { set_zoom(context, zoom_out(context.zoom)); }

void on(Context& context, const msg::ZoomReset&) { set_zoom(context, 1.0); }

void on(Context& context, const msg::ZoomSet& zoom_set) {
  set_zoom(context, clamp_zoom(zoom_set.factor));
  sync_chrome(context);
}

}  // namespace selkan::arms
