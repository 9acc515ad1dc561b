#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json.h"
#include "u128.h"

namespace selkan {

struct Bookmark {
  std::string url;
  std::string title;
  std::uint64_t ts = 0;
  bool operator==(const Bookmark&) const = default;
};

struct HistoryRow {
  std::string url;
  std::string title;
  std::string host;
  std::uint64_t ts = 0;
  bool operator==(const HistoryRow&) const = default;
};

struct Visit {
  std::string host;
  bool https = false;
  std::uint64_t ts = 0;
  bool operator==(const Visit&) const = default;
};

struct Receipt {
  std::uint64_t id = 0;
  std::uint64_t ts = 0;
  std::uint32_t visits = 0;
  std::uint32_t hosts = 0;
  u128 usdg_minor = 0;
  std::string status;
  bool operator==(const Receipt&) const = default;
};

struct Prefs {
  double zoom = 1.0;
  std::string homepage = "selkan://home";
  bool ctrl_scroll_zoom = true;
  bool show_zoom_chip = true;
  bool restore_last = false;
  bool operator==(const Prefs&) const = default;
};

std::string_view default_homepage();  // "selkan://home"

// Everything about the user that outlives a run; every change saves the whole file at once.
struct Desk {
  bool opt_in = false;
  std::vector<Bookmark> bookmarks;
  std::vector<HistoryRow> history;
  std::vector<Visit> visits;
  std::vector<Receipt> receipts;
  u128 pending_usdg_minor = 0;
  u128 paid_usdg_minor = 0;
  std::uint64_t next_receipt = 1;
  Prefs prefs;
  std::string last_url;

  static std::filesystem::path path();
  static Desk load();
  void save();

  void record_nav(std::string_view url, std::string_view title);
  bool is_starred(std::string_view url) const;
  bool toggle_star(std::string_view url, std::string_view title);
  void clear_history();
  void clear_bookmarks();
  void clear_visits();
  void set_homepage(std::string_view homepage);
  void set_restore_last(bool on);
  void set_show_zoom_chip(bool on);
  void set_ctrl_scroll_zoom(bool on);
  void set_zoom(double zoom);
  void set_opt_in(bool on);
  std::optional<Receipt> submit();

  // The file this desk was loaded from could not be parsed: it is set aside before the first save.
  std::optional<std::filesystem::path> damaged_file;
};

// The desk as the shell's pages see it.
Json snapshot(const Desk& desk);

}  // namespace selkan
