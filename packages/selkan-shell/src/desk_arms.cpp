/*
 * Handles the messages that change or show the Desk: starring the active tab, toggling opt-in,
 * submitting, pushing the desk, setting prefs and clearing lists. After a change the handlers call
 * sync_chrome; starring instead sends the toolbar its new star state.
 */
#include "arms.h"
#include "hooks.h"
#include "sync_chrome.h"

namespace selkan::arms {
namespace {

bool bool_or(const Json& value, bool fallback) {
  return value.is_boolean() ? value.get<bool>() : fallback;
}

// Unknown keys are ignored and a non-string homepage leaves the homepage as it is, but a
// non-boolean toggle resets that pref to its default.
void set_pref(Desk& desk, const std::string& key, const Json& value) {
  if (key == "homepage") {
    if (value.is_string()) desk.set_homepage(value.get_ref<const std::string&>());
  } else if (key == "restore_last") {
    desk.set_restore_last(bool_or(value, false));
  } else if (key == "show_zoom_chip") {
    desk.set_show_zoom_chip(bool_or(value, true));
  } else if (key == "ctrl_scroll_zoom") {
    desk.set_ctrl_scroll_zoom(bool_or(value, true));
  }
}

void clear(Desk& desk, const std::string& what) {
  // "all" clears three lists with three separate saves; an unknown `what` does nothing.
  if (what == "all") {
    desk.clear_history();
    desk.clear_bookmarks();
    desk.clear_visits();
  } else if (what == "history") {
    desk.clear_history();
  } else if (what == "bookmarks") {
    desk.clear_bookmarks();
  } else if (what == "visits") {
    desk.clear_visits();
  }
}

}  // namespace

void on(Context& context, const msg::Star&) {
  const Tab& tab = context.tabs.active_tab();
  // The toolbar gets false both when a bookmark was removed and when the URL cannot be starred.
  const bool starred = context.desk.toggle_star(tab.current_url(), tab.title);
  context.views.toolbar->eval(js_set_star(starred));
}

void on(Context& context, const msg::EarnToggle&) {
  context.desk.set_opt_in(!context.desk.opt_in);
  sync_chrome(context);
}

void on(Context& context, const msg::EarnSubmit&) {
  context.desk.submit();
  sync_chrome(context);
}

void on(Context& context, const msg::RequestDesk&) { push_desk(context); }

void on(Context& context, const msg::SetPref& set_pref_msg) {
  set_pref(context.desk, set_pref_msg.key, set_pref_msg.value);
  sync_chrome(context);
}

void on(Context& context, const msg::Clear& clear_msg) {
  clear(context.desk, clear_msg.what);
  sync_chrome(context);
}

}  // namespace selkan::arms
