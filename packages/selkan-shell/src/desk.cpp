/*
 * Implements the Desk's changes: recording navigations into capped history and, while opted in,
 * visit lists; starring and unstarring; clearing lists; and setting prefs. Each of them ends by
 * calling save(), so several changes in a row write the file several times.
 */
#include "desk.h"

#include <algorithm>
#include <variant>

#include "nav.h"
#include "site_key.h"
#include "wall_clock.h"
#include "white_space.h"

namespace selkan {
namespace {

// Entries beyond these counts are dropped, oldest first, as new ones arrive.
constexpr std::size_t kHistoryLimit = 400;
constexpr std::size_t kVisitLimit = 2000;

// Drops the oldest entries (at the front) beyond `limit`.
template <typename T>
void keep_newest(std::vector<T>& list, std::size_t limit) {
  // Erases everything before the last `limit` entries: 402 rows with limit 400 lose rows 0 and 1.
  if (list.size() > limit) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(limit));
}

}  // namespace

std::string_view default_homepage() { return "selkan://home"; }

void Desk::record_nav(std::string_view url, std::string_view title) {
  // Internal URLs and chrome surfaces are not recorded at all; a URL SiteKey cannot parse is still
  // kept with host "unknown", and an empty title falls back to the host.
  if (is_internal_url(url)) return;
  std::string host = "unknown";
  const auto site = SiteKey::from_url(url);
  if (const auto* key = std::get_if<SiteKey>(&site)) {
    if (SiteKey::is_chrome_surface(*key)) return;
    host = key->text();
  }
  const std::uint64_t ts = unix_seconds();
  history.push_back(HistoryRow{std::string(url), std::string(title.empty() ? host : title), host, ts});
  keep_newest(history, kHistoryLimit);
  if (opt_in) {
    visits.push_back(Visit{host, url.starts_with("https://"), ts});
    keep_newest(visits, kVisitLimit);
  }
  last_url = url;
  save();
}

bool Desk::is_starred(std::string_view url) const {
  return std::any_of(bookmarks.begin(), bookmarks.end(),
                     [&](const Bookmark& b) { return b.url == url; });
}

bool Desk::toggle_star(std::string_view url, std::string_view title) {
  // Empty URLs and any URL containing INTERNAL_HOST cannot be starred; this returns false without
  // saving.
  if (url.empty() || url.find(INTERNAL_HOST) != std::string_view::npos) return false;
  const auto starred = std::find_if(bookmarks.begin(), bookmarks.end(),
                                    [&](const Bookmark& b) { return b.url == url; });
  // True when the URL is newly starred, false when the first matching bookmark was removed.
  const bool star = starred == bookmarks.end();
  if (star) {
    bookmarks.push_back(Bookmark{std::string(url), std::string(title.empty() ? url : title), unix_seconds()});
  } else {
    bookmarks.erase(starred);
  }
  save();
  return star;
}

void Desk::clear_history() {
  history.clear();
  save();
}

void Desk::clear_bookmarks() {
  bookmarks.clear();
  save();
}

void Desk::clear_visits() {
  visits.clear();
  save();
}

void Desk::set_homepage(std::string_view homepage) {
  const std::string_view trimmed = trim_white_space(homepage);
  // Blank input such as "  " resets to the default homepage.
  prefs.homepage = trimmed.empty() ? default_homepage() : trimmed;
  save();
}

void Desk::set_restore_last(bool on) {
  prefs.restore_last = on;
  save();
}

void Desk::set_show_zoom_chip(bool on) {
  prefs.show_zoom_chip = on;
  save();
}

void Desk::set_ctrl_scroll_zoom(bool on) {
  prefs.ctrl_scroll_zoom = on;
  save();
}

void Desk::set_zoom(double zoom) {
  prefs.zoom = zoom;
  save();
}

}  // namespace selkan
