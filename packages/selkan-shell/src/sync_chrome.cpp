/*
 * Sends the tab strip, address and star state to the toolbar as scripts, then hands off to
 * push_desk and push_zoom.
 */
#include "sync_chrome.h"

#include "hooks.h"
#include "nav.h"
#include "zoom.h"

namespace selkan {

void sync_chrome(Context& context) {
  WebView& toolbar = *context.views.toolbar;
  const std::string url = context.tabs.current_url();
  toolbar.eval(js_set_tabs(context.tabs.json()));
  toolbar.eval(js_set_url(url));
  toolbar.eval(js_set_star(context.desk.is_starred(url)));
  push_desk(context);
  push_zoom(context);
}

void push_desk(Context& context) {
  WebView& page = *context.views.page;
  // The snapshot is built only after this check on the page view's current URL passes.
  if (is_internal_host(page.url())) page.eval(js_set_desk(snapshot(context.desk)));
}

}  // namespace selkan
