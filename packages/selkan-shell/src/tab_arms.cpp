#include "arms.h"
#include "nav.h"
#include "script_url.h"
#include "sync_chrome.h"

namespace selkan::arms {
namespace {

// The tab strip already holds `url`: the page view's first report of it is the shell's own.
void load_and_sync(Context& context, const std::string& url) {
  context.tabs.shell_nav = true;
  context.views.page->load(url);
  sync_chrome(context);
}

void navigate(Context& context, const std::string& target) {
  context.tabs.navigate(target);
  load_and_sync(context, target);
}

void load_if_any(Context& context, const std::optional<std::string>& url) {
  if (url) load_and_sync(context, *url);
}

}  // namespace

void on(Context& context, const msg::Go& go) {
  const std::string target = resolve_nav(go.target);
  // Any page can ask for a `Go` (a new-window request); a script URL would run in whatever
  // document the page view shows next, the shell's own pages included.
  if (is_script_url(target)) return;
  navigate(context, target);
}

void on(Context& context, const msg::Home&) { navigate(context, home_url(context.desk)); }

void on(Context& context, const msg::Back&) { load_if_any(context, context.tabs.back()); }

void on(Context& context, const msg::Forward&) { load_if_any(context, context.tabs.forward()); }

void on(Context& context, const msg::Pane& pane) { navigate(context, pane_url(pane.id)); }

void on(Context& context, const msg::NewTab&) {
  load_and_sync(context, context.tabs.new_tab(home_url(context.desk)));
}

void on(Context& context, const msg::CloseTab& close_tab) {
  // Selecting only picks the tab to close; what it would load is not wanted.
  if (close_tab.id) context.tabs.select(*close_tab.id);
  load_and_sync(context, context.tabs.close(home_url(context.desk)));
}

void on(Context& context, const msg::SelectTab& select_tab) {
  load_if_any(context, context.tabs.select(select_tab.id));
}

}  // namespace selkan::arms
