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

// Builds an object member by member with keys already distinct and in order: an initializer list
// would copy every value once more, and the snapshot is rebuilt after nearly every message.
class Members {
 public:
  explicit Members(std::size_t count) { members_.reserve(count); }
  Members& add(const char* key, Json value) {
    members_.emplace_back(key, std::move(value));
    return *this;
  }
  Json take() { return std::move(json_); }

 private:
  Json json_ = Json::object();
  Json::object_t& members_ = json_.get_ref<Json::object_t&>();
};

Json bookmark_json(const Bookmark& b) {
  return Members(3).add("title", b.title).add("ts", b.ts).add("url", b.url).take();
}

Json history_json(const HistoryRow& r) {
  return Members(4).add("host", r.host).add("title", r.title).add("ts", r.ts).add("url", r.url).take();
}

Json receipt_json(const Receipt& r) {
  return Members(6)
      .add("hosts", r.hosts)
      .add("id", r.id)
      .add("status", r.status)
      .add("ts", r.ts)
      .add("usdg_minor", clamp_to_u64(r.usdg_minor))
      .add("visits", r.visits)
      .take();
}

Json prefs_json(const Prefs& p) {
  return Members(5)
      .add("ctrl_scroll_zoom", p.ctrl_scroll_zoom)
      .add("homepage", p.homepage)
      .add("restore_last", p.restore_last)
      .add("show_zoom_chip", p.show_zoom_chip)
      .add("zoom", p.zoom)
      .take();
}

template <typename Range, typename Convert>
Json array_of(const Range& items, Convert convert) {
  Json array = Json::array();
  array.get_ref<Json::array_t&>().reserve(std::size(items));
  for (const auto& item : items) array.push_back(convert(item));
  return array;
}

}  // namespace

Json snapshot(const Desk& desk) {
  Json recent = Json::array();
  for (auto row = desk.history.rbegin(); row != desk.history.rend() && recent.size() < kRecentHistory; ++row) {
    recent.push_back(history_json(*row));
  }
  return Members(15)
      .add("bookmarks", array_of(desk.bookmarks, bookmark_json))
      .add("downloads", downloads_dir({}).string())
      .add("history", std::move(recent))
      .add("hosts_unsubmitted", array_of(distinct_hosts(desk.visits), [](std::string_view h) { return Json(h); }))
      .add("last_url", desk.last_url)
      .add("opt_in", desk.opt_in)
      .add("paid_usdg", usdg_text(desk.paid_usdg_minor))
      .add("pending_usdg", usdg_text(desk.pending_usdg_minor))
      .add("pending_usdg_minor", clamp_to_u64(desk.pending_usdg_minor))
      .add("pending_visits", desk.visits.size())
      .add("prefs", prefs_json(desk.prefs))
      .add("rate", RATE_TEXT)
      .add("receipts", array_of(desk.receipts, receipt_json))
      .add("zoom", std::isfinite(desk.prefs.zoom) ? Json(desk.prefs.zoom) : Json(nullptr))
      .add("zoom_pct", zoom_percent(desk.prefs.zoom))
      .take();
}

}  // namespace selkan
