#include "platform/gtk/view_url.h"

#include "nav.h"

namespace selkan {
namespace {

constexpr std::string_view kCoreScheme = "http://";
constexpr std::string_view kViewScheme = "selkan://";

// `url` with `scheme` replaced by `replacement` when it names the internal host exactly.
std::string swap_scheme(std::string_view url, std::string_view scheme, std::string_view replacement) {
  if (!url.starts_with(scheme)) return std::string(url);
  std::string_view rest = url.substr(scheme.size());
  if (!rest.starts_with(INTERNAL_HOST)) return std::string(url);
  const std::string_view after_host = rest.substr(INTERNAL_HOST.size());
  if (!after_host.empty() && after_host.find_first_of("/?#") != 0) return std::string(url);
  return std::string(replacement) + std::string(rest);
}

}  // namespace

std::string to_view_url(std::string_view core_url) {
  return swap_scheme(core_url, kCoreScheme, kViewScheme);
}

std::string to_core_url(std::string_view view_url) {
  return swap_scheme(view_url, kViewScheme, kCoreScheme);
}

bool is_short_form(std::string_view view_url) {
  return view_url.starts_with(kViewScheme) && to_core_url(view_url) == view_url;
}

}  // namespace selkan
