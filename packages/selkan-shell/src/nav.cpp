#include "nav.h"

#include <algorithm>
#include <array>
#include <utility>

#include "desk.h"
#include "url.h"
#include "utf8.h"

namespace selkan {
namespace {

constexpr std::string_view kShortForm = "selkan://";

// The code points with the Unicode White_Space property.
bool is_white_space(char32_t c) {
  constexpr std::array<char32_t, 25> kWhiteSpace = {
      0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
      0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
      0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  return std::find(kWhiteSpace.begin(), kWhiteSpace.end(), c) != kWhiteSpace.end();
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = decode_utf8(text.substr(pos));
    if (!is_white_space(c.code_point)) {
      begin = std::min(begin, pos);
      end = pos + c.length;
    }
    pos += c.length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view{};
}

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
