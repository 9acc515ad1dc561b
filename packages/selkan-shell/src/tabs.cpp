/*
 * Keeps the back/forward lists of every tab behind the single page view. Each Tab holds a history
 * vector and a cursor into it. TabStrip acts on the active tab, and its operations return the URL
 * the caller must load. While shell_nav is set, observe ignores the page view's URL reports.
 * Otherwise a reported URL is appended after the cursor, much as navigate does.
 */
#include "tabs.h"

#include <algorithm>

#include "nav.h"
#include "utf8.h"

namespace selkan {
namespace {

constexpr std::string_view kNewTab = "New Tab";
constexpr std::size_t kLabelChars = 28;

// The first `count` code points of a UTF-8 text; a cut never falls inside a sequence.
std::string_view first_chars(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  // Each step advances by the byte length of one decoded code point, which is at least 1, so the
  // loop always ends. An invalid byte counts as one character.
  for (; count > 0 && end < text.size(); --count) end += decode_utf8(text.substr(end)).length;
  return text.substr(0, end);
}

// The text between the first "://" and the next one, cut at its first "/".
std::string_view host_label(std::string_view url) {
  constexpr std::string_view kSeparator = "://";
  std::string_view host = url;
  if (const auto start = url.find(kSeparator); start != std::string_view::npos) {
    host = url.substr(start + kSeparator.size());
    host = host.substr(0, host.find(kSeparator));
  }
  return host.substr(0, host.find('/'));
}

bool is_internal_home(std::string_view url) {
  std::string home(INTERNAL_HOST);
  home += "/home";
  return url.find(home) != std::string_view::npos;
}

}  // namespace

std::string Tab::current_url() const { return cursor < history.size() ? history[cursor] : ""; }

std::string Tab::label() const {
  if (!title.empty()) return std::string(first_chars(title, kLabelChars));
  const std::string url = current_url();
  if (url.empty() || is_internal_home(url)) return std::string(kNewTab);
  return std::string(host_label(url));
}

TabStrip::TabStrip(std::string start_url) {
  // The first tab always gets id 1, which is why next_id starts at 2.
  tabs.push_back(Tab{std::string(kNewTab), {std::move(start_url)}, 1, 0});
}

std::string TabStrip::new_tab(std::string url) {
  tabs.push_back(Tab{std::string(kNewTab), {url}, next_id++, 0});
  active = tabs.size() - 1;
  return url;
}

std::string TabStrip::close(const std::string& fallback) {
  if (tabs.size() == 1) {
    Tab& only = tabs.front();
    only.history = {fallback};
    only.cursor = 0;
    only.title = kNewTab;
    return fallback;
  }
  tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(active));
  // Closing the last tab in the list moves active back to the new last one; otherwise active now
  // points at the tab that followed the closed one.
  active = std::min(active, tabs.size() - 1);
  return current_url();
}

std::optional<std::string> TabStrip::select(std::uint64_t id) {
  const auto it = std::find_if(tabs.begin(), tabs.end(), [id](const Tab& tab) { return tab.id == id; });
  if (it == tabs.end()) return std::nullopt;
  active = static_cast<std::size_t>(it - tabs.begin());
  return current_url();
}

std::optional<std::string> TabStrip::back() {
  Tab& tab = tabs[active];
  if (tab.cursor == 0 || tab.cursor >= tab.history.size()) return std::nullopt;
  --tab.cursor;
  tab.title.clear();
  return tab.current_url();
}

std::optional<std::string> TabStrip::forward() {
  Tab& tab = tabs[active];
  if (tab.cursor + 1 >= tab.history.size()) return std::nullopt;
  ++tab.cursor;
  tab.title.clear();
  return tab.current_url();
}

void TabStrip::navigate(std::string url) {
  Tab& tab = tabs[active];
  // Forward entries are dropped before the comparison, so navigating from the middle of the
  // history discards them even when the URL equals the current one.
  tab.history.resize(std::min(tab.cursor + 1, tab.history.size()));
  if (tab.current_url() == url) return;
  tab.history.push_back(std::move(url));
  tab.cursor = tab.history.size() - 1;
  tab.title.clear();
}

void TabStrip::observe(std::string url) {
  if (shell_nav) return;
  Tab& tab = tabs[active];
  // Unlike navigate, a report of the current URL returns before truncating, so forward entries
  // survive it.
  if (tab.current_url() == url) return;
  tab.history.resize(std::min(tab.cursor + 1, tab.history.size()));
  tab.history.push_back(std::move(url));
  tab.cursor = tab.history.size() - 1;
}

void TabStrip::set_title(std::string title) {
  Tab& tab = tabs[active];
  // Titles reported for internal URLs are dropped, so label falls back to the URL.
  if (is_internal_url(tab.current_url())) return;
  tab.title = std::move(title);
}

Json TabStrip::json() const {
  Json list = Json::array();
  for (const Tab& tab : tabs) {
    list.push_back(Json{{"id", tab.id}, {"title", tab.label()}, {"url", tab.current_url()}});
  }
  return Json{{"active", active_tab().id}, {"tabs", std::move(list)}};
}

}  // namespace selkan
