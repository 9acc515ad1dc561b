#include "nav.h"

#include <utility>

#include "desk.h"
#include "url.h"
#include "white_space.h"

namespace selkan {
namespace {

constexpr std::string_view kShortForm = "selkan://";

// Strips slashes from both ends, for example "//settings/" gives "settings". Text made only of
// slashes gives an empty view.
std::string_view trim_slashes(std::string_view text) {
  const auto begin = text.find_first_not_of('/');
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of('/') - begin + 1);
}

std::string internal(std::string_view file) {
  std::string url(INTERNAL_ORIGIN);
  url += file;
  return url;
}

}  // namespace

std::string resolve_nav(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  if (!trimmed.starts_with(kShortForm)) return std::string(trimmed);
  std::string_view target = trim_slashes(trimmed.substr(kShortForm.size()));
  target = target.substr(0, target.find('?'));
  if (target.empty() || target == "home") return internal("home.html");
  return pane_url(target);
}

std::string pane_url(std::string_view id) {
  static constexpr std::pair<std::string_view, std::string_view> kPanes[] = {
      {"settings", "settings.html"}, {"bookmarks", "bookmarks.html"}, {"history", "history.html"},
      {"earn", "earn.html"},         {"dapps", "dapps.html"},         {"bridge", "bridge.html"},
      {"stake", "stake.html"},       {"swap", "swap.html"},           {"id", "id.html"},
      {"zmail", "zmail.html"},       {"mail", "zmail.html"},          {"card", "card.html"},
      {"pay", "pay.html"},           {"404", "pay.html"},             {"wallet", "wallet.html"},
      {"portfolio", "wallet.html"},
  };
  // Linear search over a small table; the first match wins.
  for (const auto& [pane, file] : kPanes) {
    if (pane == id) return internal(file);
  }
  return internal("pane.html?id=").append(id);
}

std::string home_url(const Desk& desk) { return resolve_nav(desk.prefs.homepage); }

bool is_internal_url(std::string_view url) {
  return url.find(INTERNAL_HOST) != std::string_view::npos || url.starts_with(kShortForm);
}

bool is_internal_host(std::string_view url) {
  const std::optional<UrlParts> parts = parse_url(url);
  return parts && (parts->scheme == "http" || parts->scheme == "https") && parts->host == INTERNAL_HOST;
}

}  // namespace selkan
