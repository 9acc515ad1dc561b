#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "desk.h"
#include "downloads.h"
#include "earn.h"

namespace selkan {
namespace {

constexpr std::size_t kRecentHistory = 80;

// The snapshot carries amounts as 64-bit JSON integers; only a hand-edited file goes beyond.
std::uint64_t clamp_to_u64(u128 amount) {
  constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
  return amount > largest ? largest : static_cast<std::uint64_t>(amount);
}

// minor / 1000000 through a 64-bit float, three digits after the point ("0.003").
std::string usdg_text(u128 minor) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(minor) / 1000000.0);
  return text;
}

// zoom * 100 rounded half away from zero, saturating at the ends of 64 bits; 0 for NaN.
std::int64_t zoom_percent(double zoom) {
  const double percent = std::round(zoom * 100);
  if (std::isnan(percent)) return 0;
  constexpr double two_pow_63 = 9223372036854775808.0;
  if (percent >= two_pow_63) return std::numeric_limits<std::int64_t>::max();
  if (percent < -two_pow_63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(percent);
}

Json bookmark_json(const Bookmark& b) { return {{"title", b.title}, {"ts", b.ts}, {"url", b.url}}; }

Json history_json(const HistoryRow& r) {
  return {{"host", r.host}, {"title", r.title}, {"ts", r.ts}, {"url", r.url}};
}

Json receipt_json(const Receipt& r) {
  return {{"hosts", r.hosts},   {"id", r.id},
          {"status", r.status}, {"ts", r.ts},
          {"usdg_minor", clamp_to_u64(r.usdg_minor)}, {"visits", r.visits}};
}

Json prefs_json(const Prefs& p) {
  return {{"ctrl_scroll_zoom", p.ctrl_scroll_zoom},
          {"homepage", p.homepage},
          {"restore_last", p.restore_last},
          {"show_zoom_chip", p.show_zoom_chip},
          {"zoom", p.zoom}};
}

template <typename Range, typename Convert>
Json array_of(const Range& items, Convert convert) {
  Json array = Json::array();
  for (const auto& item : items) array.push_back(convert(item));
  return array;
}

}  // namespace

Json snapshot(const Desk& desk) {
  Json recent = Json::array();
  for (auto row = desk.history.rbegin(); row != desk.history.rend() && recent.size() < kRecentHistory; ++row) {
    recent.push_back(history_json(*row));
  }
  Json s = Json::object();
  s["bookmarks"] = array_of(desk.bookmarks, bookmark_json);
  s["downloads"] = downloads_dir({}).string();
  s["history"] = std::move(recent);
  s["hosts_unsubmitted"] = array_of(distinct_hosts(desk.visits), [](std::string_view h) { return Json(h); });
  s["last_url"] = desk.last_url;
  s["opt_in"] = desk.opt_in;
  s["paid_usdg"] = usdg_text(desk.paid_usdg_minor);
  s["pending_usdg"] = usdg_text(desk.pending_usdg_minor);
  s["pending_usdg_minor"] = clamp_to_u64(desk.pending_usdg_minor);
  s["pending_visits"] = desk.visits.size();
  s["prefs"] = prefs_json(desk.prefs);
  s["rate"] = RATE_TEXT;
  s["receipts"] = array_of(desk.receipts, receipt_json);
  s["zoom"] = std::isfinite(desk.prefs.zoom) ? Json(desk.prefs.zoom) : Json(nullptr);
  s["zoom_pct"] = zoom_percent(desk.prefs.zoom);
  return s;
}

}  // namespace selkan
