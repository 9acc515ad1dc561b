/*
 * Checks for the "javascript:" scheme by walking the URL once against a lowercase pattern, without
 * allocating.
 */
#include "script_url.h"

namespace selkan {
namespace {

constexpr std::string_view kScheme = "javascript:";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_tab_or_newline(char c) { return c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool is_script_url(std::string_view url) {
  std::size_t at = 0;
  while (at < url.size() && static_cast<unsigned char>(url[at]) <= 0x20) ++at;
  std::size_t matched = 0;
  // Tabs and newlines are skipped without being counted, so " JAVA\tscript:x" matches; a URL that
  // ends partway through the scheme leaves matched short and returns false.
  for (; at < url.size() && matched < kScheme.size(); ++at) {
    if (is_tab_or_newline(url[at])) continue;
    if (lower(url[at]) != kScheme[matched]) return false;
    ++matched;
  }
  return matched == kScheme.size();
}

}  // namespace selkan
