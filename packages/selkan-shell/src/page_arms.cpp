/*
 * Handles messages about the page view's document, the find bar and the address box by running
 * scripts in the page or toolbar view. PageUrl and Title then call sync_chrome so the rest of the
 * chrome follows the new state.
 */
#include "arms.h"
#include "hooks.h"
#include "nav.h"
#include "sync_chrome.h"

namespace selkan::arms {

void on(Context& context, const msg::Reload&) { context.views.page->eval(std::string(JS_RELOAD)); }

void on(Context& context, const msg::PageUrl& page_url) {
  const std::string& url = page_url.url;
  TabStrip& tabs = context.tabs;
  // A URL report for a navigation the shell started itself is not observed as a new one. The flag
  // lasts for one report only.
  if (!tabs.shell_nav) tabs.observe(url);
  tabs.shell_nav = false;
  context.views.toolbar->eval(js_set_url(url));
  context.desk.record_nav(url, tabs.active_tab().title);
  // After each report of an internal page, the stored chain JSON (once one has arrived) and the
  // desk state are sent again.
  if (url.find(INTERNAL_HOST) != std::string::npos) {
    if (!context.chain_json.empty()) {
      const std::string script = js_set_chain(context.chain_json);
      context.views.page->eval(script);
      context.views.toolbar->eval(script);
    }
    push_desk(context);
  }
  sync_chrome(context);
}

void on(Context& context, const msg::Title& title) {
  context.tabs.set_title(title.title);
  sync_chrome(context);
}

void on(Context& context, const msg::Chain& chain) {
  context.chain_json = chain.json;
  const std::string script = js_set_chain(context.chain_json);
  context.views.page->eval(script);
  context.views.toolbar->eval(script);
}

void on(Context& context, const msg::ShowFind&) {
  context.views.toolbar->eval(std::string(JS_SHOW_FIND));
}

void on(Context& context, const msg::Find& find) {
  // An empty query runs no search.
  if (find.query.empty()) return;
  context.views.page->eval(js_find(find.query));
}

void on(Context& context, const msg::FocusUrl&) {
  context.views.toolbar->eval(std::string(JS_FOCUS_URL));
}

}  // namespace selkan::arms
