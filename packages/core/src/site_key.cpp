#include "site_key.h"

#include "ascii.h"
#include "url.h"

#include <algorithm>

namespace selkan {
namespace {

constexpr std::string_view internal_prefix = "selkan://";
constexpr std::string_view chrome_prefix = "selkan:";

// Four decimal numbers of 0 to 255 without leading zeros, as the host serializer writes them.
bool is_dotted_ipv4(std::string_view host) {
  int parts = 0;
  int value = 0;
  std::size_t digits = 0;
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '.') {
      // An empty label ("1..2") or a fifth part ends the check; `parts` counts labels as each one
      // closes.
      if (digits == 0 || ++parts > 4) {
        return false;
      }
      value = 0;
      digits = 0;
    } else {
      // A digit after a leading zero is refused: in "01" the second digit arrives with `digits` 1
      // and `value` 0.
      if (!is_ascii_digit(host[i]) || (digits > 0 && value == 0)) {
        return false;
      }
      value = value * 10 + (host[i] - '0');
      if (value > 255) {
        return false;
      }
      ++digits;
    }
  }
  return parts == 4;
}

// A bracketed IPv6 host has no dot, so it stays whole like any one-label host.
std::string web_site(std::string host) {
  while (!host.empty() && host.back() == '.') {
    host.pop_back();
  }
  std::transform(host.begin(), host.end(), host.begin(), ascii_lower);
  if (is_dotted_ipv4(host)) {
    return host;
  }
  const std::size_t last_dot = host.rfind('.');
  // Hosts with one label, such as "localhost" and bracketed IPv6, and hosts whose only dot leads,
  // are kept whole.
  if (last_dot == std::string::npos || last_dot == 0) {
    return host;
  }
  // "news.example.org": `last_dot` is 12 and `second_dot` is 4, giving "example.org". Public
  // suffixes are not known, so "shop.example.co.uk" gives "co.uk".
  const std::size_t second_dot = host.rfind('.', last_dot - 1);
  return second_dot == std::string::npos ? host : host.substr(second_dot + 1);
}

}  // namespace

std::string_view display(CoreError error) {
  switch (error) {
    case CoreError::BadUrl:
      return "bad url";
  }
  return "bad url";
}

std::variant<SiteKey, CoreError> SiteKey::from_url(std::string_view url) {
  if (url.starts_with(internal_prefix)) {
    const std::string_view target = url.substr(internal_prefix.size());
    // The target is not parsed: "desk/x" gives "selkan:desk", and spaces are kept, as in
    // "selkan:not a url".
    return SiteKey(std::string(chrome_prefix).append(target.substr(0, target.find('/'))));
  }
  std::optional<UrlParts> parts = parse_url(url);
  if (!parts) {
    return CoreError::BadUrl;
  }
  if (parts->scheme == "http" || parts->scheme == "https") {
    if (!parts->host) {
      return CoreError::BadUrl;
    }
    return SiteKey(web_site(std::move(*parts->host)));
  }
  // A URL without a host gives just the scheme and a colon, as with "about:blank", which gives
  // "about:".
  return SiteKey(parts->scheme + ":" + parts->host.value_or(""));
}

bool SiteKey::is_chrome_surface(const SiteKey& key) { return key.text_.starts_with(chrome_prefix); }

}  // namespace selkan
