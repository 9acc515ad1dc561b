#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json.h"

namespace selkan {

// One open tab: a title and a back/forward list; all tabs share the one page view.
struct Tab {
  std::string title;
  std::vector<std::string> history;
  std::uint64_t id = 0;
  std::size_t cursor = 0;

  std::string current_url() const;  // empty when the cursor is outside the history
  std::string label() const;        // the "title" the toolbar shows
};

// The open tabs. Operations act on the selected tab and hand back the URL the page view must load.
struct TabStrip {
  std::vector<Tab> tabs;
  std::size_t active = 0;
  std::uint64_t next_id = 2;
  bool shell_nav = false;  // the next URL report of the page view is the shell's own load

  explicit TabStrip(std::string start_url);

  std::string new_tab(std::string url);
  std::string close(const std::string& fallback);
  std::optional<std::string> select(std::uint64_t id);
  std::optional<std::string> back();
  std::optional<std::string> forward();
  void navigate(std::string url);
  void observe(std::string url);
  void set_title(std::string title);
  Json json() const;

  const Tab& active_tab() const { return tabs[active]; }
  std::string current_url() const { return active_tab().current_url(); }
};

}  // namespace selkan
