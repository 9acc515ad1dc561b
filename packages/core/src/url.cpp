/*
 * Parses the scheme, host and port of an absolute URL. Outer control characters and spaces are
 * trimmed, then tabs and newlines are removed. The scheme is read, then the rest goes one of three
 * ways: file, special scheme or other. Host text goes to `parse_host`, and for non-file schemes
 * the port goes to `parse_port`. Userinfo, path, query and fragment are skipped and not kept.
 */
#include "url.h"

#include "ascii.h"
#include "host.h"

#include <algorithm>
#include <array>

namespace selkan {
namespace {

struct SpecialScheme {
  std::string_view name;
  std::optional<std::uint16_t> default_port;
};

// File is special but has no default port, so any port it carries is never dropped as a default.
constexpr std::array<SpecialScheme, 6> special_schemes{{
    {"ftp", 21},
    {"file", std::nullopt},
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
}};

const SpecialScheme* find_special(std::string_view scheme) {
  for (const SpecialScheme& special : special_schemes) {
    if (special.name == scheme) {
      return &special;
    }
  }
  return nullptr;
}

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_scheme_code_point(char c) {
  return is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.';
}

bool is_tab_or_newline(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// A backslash counts as a slash only for special schemes.
bool is_slash(char c, bool special) { return c == '/' || (special && c == '\\'); }

// Two characters: an ASCII letter, then ":" or "|".
bool is_windows_drive_letter(std::string_view text) {
  return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || text[1] == '|');
}

// The authority ends at the path, the query or the fragment.
std::string_view authority_of(std::string_view rest, bool special) {
  std::size_t end = 0;
  while (end < rest.size() && !is_slash(rest[end], special) && rest[end] != '?' &&
         rest[end] != '#') {
    ++end;
  }
  return rest.substr(0, end);
}

bool parse_port(std::string_view text, const SpecialScheme* special, UrlParts& url) {
  if (text.empty()) {
    return true;
  }
  unsigned value = 0;
  for (const char c : text) {
    if (!is_ascii_digit(c)) {
      return false;
    }
    value = value * 10 + (c - '0');
    // The check runs after each digit, so `value` cannot overflow: "65536" fails on its last
    // digit. Leading zeros are allowed, so "0443" gives 443.
    if (value > 65535) {
      return false;
    }
  }
  const auto port = static_cast<std::uint16_t>(value);
  if (special == nullptr || special->default_port != port) {
    url.port = port;
  }
  return true;
}

// Userinfo is skipped: only what follows the last "@" names the host and port.
bool parse_authority(std::string_view rest, const SpecialScheme* special, UrlParts& url) {
  std::string_view host_and_port = authority_of(rest, special != nullptr);
  if (const std::size_t at = host_and_port.rfind('@'); at != std::string_view::npos) {
    host_and_port.remove_prefix(at + 1);
    if (host_and_port.empty()) {
      return false;
    }
  }
  std::size_t colon = std::string_view::npos;
  bool inside_brackets = false;
  // A colon inside brackets belongs to an IPv6 address: "[::1]:81" splits at index 5. The loop
  // stops at the first colon outside brackets.
  for (std::size_t i = 0; i < host_and_port.size() && colon == std::string_view::npos; ++i) {
    const char c = host_and_port[i];
    if (c == ':' && !inside_brackets) {
      colon = i;
    } else if (c == '[') {
      inside_brackets = true;
    } else if (c == ']') {
      inside_brackets = false;
    }
  }
  const std::string_view host_text = host_and_port.substr(0, colon);
  if (host_text.empty() && (special != nullptr || colon != std::string_view::npos)) {
    return false;
  }
  // The second argument is true for non-special schemes. A nullopt result fails the whole URL.
  url.host = parse_host(host_text, special == nullptr);
  if (!url.host) {
    return false;
  }
  return colon == std::string_view::npos ||
         parse_port(host_and_port.substr(colon + 1), special, url);
}

// A file URL always has a host, empty unless "//" introduces one; "localhost" means empty.
bool parse_file_host(std::string_view rest, UrlParts& url) {
  // The host is set to empty before any check, so every file URL that parses has a host.
  url.host.emplace();
  if (rest.size() < 2 || !is_slash(rest[0], true) || !is_slash(rest[1], true)) {
    return true;
  }
  const std::string_view host_text = authority_of(rest.substr(2), true);
  // A host that is a drive letter, such as "C|", is treated as part of the path, and the host
  // stays empty.
  if (host_text.empty() || is_windows_drive_letter(host_text)) {
    return true;
  }
  url.host = parse_host(host_text, false);
  if (url.host == "localhost") {
    url.host->clear();
  }
  return url.host.has_value();
}

}  // namespace

std::optional<UrlParts> parse_url(std::string_view input) {
  // The cast to unsigned char keeps bytes of 0x80 and above from counting as control characters,
  // so UTF-8 at either end survives.
  const auto is_c0_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!input.empty() && is_c0_or_space(input.front())) {
    input.remove_prefix(1);
  }
  while (!input.empty() && is_c0_or_space(input.back())) {
    input.remove_suffix(1);
  }
  // `input` is rebound to this string, which must stay alive for the rest of the function.
  std::string without_tabs;
  if (std::any_of(input.begin(), input.end(), is_tab_or_newline)) {
    for (const char c : input) {
      if (!is_tab_or_newline(c)) {
        without_tabs += c;
      }
    }
    input = without_tabs;
  }

  if (input.empty() || !is_ascii_alpha(input[0])) {
    return std::nullopt;
  }
  std::size_t colon = 1;
  while (colon < input.size() && is_scheme_code_point(input[colon])) {
    ++colon;
  }
  // A scheme ends only at ":". "no scheme here" stops at the space and fails.
  if (colon == input.size() || input[colon] != ':') {
    return std::nullopt;
  }
  UrlParts url;
  for (const char c : input.substr(0, colon)) {
    url.scheme += ascii_lower(c);
  }
  std::string_view rest = input.substr(colon + 1);

  const SpecialScheme* special = find_special(url.scheme);
  // File is tested before the special branch, because its host rules differ.
  if (url.scheme == "file") {
    return parse_file_host(rest, url) ? std::optional(std::move(url)) : std::nullopt;
  }
  if (special != nullptr) {
    // A run of slashes of any length, including none, is skipped: "http:example.org" and
    // "https:\\/example.org" both reach the authority.
    while (!rest.empty() && is_slash(rest.front(), true)) {
      rest.remove_prefix(1);
    }
  } else if (rest.starts_with("//")) {
    rest.remove_prefix(2);
  } else {
    // A non-special URL without "//" has no host: "about:blank" returns with only its scheme.
    return url;
  }
  return parse_authority(rest, special, url) ? std::optional(std::move(url)) : std::nullopt;
}

}  // namespace selkan
