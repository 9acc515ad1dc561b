/*
 * Table-driven checks of `SiteKey::from_url`, of the text `display` gives for errors, of
 * `is_chrome_surface`, and of key equality.
 */
#include "site_key.h"

#include <gtest/gtest.h>

namespace selkan {
namespace {

// An error is folded into a string, so failures and keys share one column of expected texts.
std::string key_of(std::string_view url) {
  const auto result = SiteKey::from_url(url);
  if (const auto* error = std::get_if<CoreError>(&result)) {
    return "error: " + std::string(display(*error));
  }
  return std::get<SiteKey>(result).text();
}

TEST(SiteKey, FromUrl) {
  const struct {
    std::string_view url;
    std::string_view key;
  } cases[] = {
      {"https://News.Example.ORG./path?q", "example.org"},
      {"http://127.0.0.1:8080/", "127.0.0.1"},
      {"http://[::1]/", "[::1]"},
      {"http://[2001:db8::1]:80/x", "[2001:db8::1]"},
      {"https://a.b.c.d.example.org", "example.org"},
      {"https://example.org", "example.org"},
      {"http://example.org:81", "example.org"},
      {"https://user:pw@shop.example.co.uk:8443/a#b", "co.uk"},
      {"http://localhost:3000/", "localhost"},
      {"http://0x7f000001/", "127.0.0.1"},
      {"http://10.0.0.1.../", "10.0.0.1"},
      {"http://a.b...", "a.b"},
      {"http://www.B\xC3\xBC\x63her.de/", "xn--bcher-kva.de"},
      {"selkan://home", "selkan:home"},
      {"selkan://desk/x", "selkan:desk"},
      {"selkan://", "selkan:"},
      {"selkan://not a url", "selkan:not a url"},
      {"data:text/plain,hi", "data:"},
      {"about:blank", "about:"},
      {"file:///home/user/a.txt", "file:"},
      {"file://server/share", "file:server"},
      {"ftp://h/pub", "ftp:h"},
      {"FTP://Files.Example.org:21/", "ftp:files.example.org"},
      {"sc://Opaque.Host:9/", "sc:Opaque.Host"},
      {"two words", "error: bad url"},
      {"", "error: bad url"},
      {"http://exa mple.org/", "error: bad url"},
      {"http://256.0.0.1/", "error: bad url"},
      {"https:///", "error: bad url"},
      {"Selkan://Home/x", "selkan:Home"},
  };
  // Each failing row names its URL, so one bad row does not hide the rest.
  for (const auto& c : cases) {
    EXPECT_EQ(key_of(c.url), c.key) << "url: " << c.url;
  }
}

TEST(SiteKey, ChromeSurface) {
  const struct {
    std::string_view url;
    bool chrome;
  } cases[] = {
      {"selkan://home", true},
      {"selkan://", true},
      {"https://selkan.example/", false},
      {"http://selkan.localhost/home", false},
      {"about:blank", false},
  };
  for (const auto& c : cases) {
    const auto key = SiteKey::from_url(c.url);
    // Every row must parse. A failure stops the test before `std::get` could throw.
    ASSERT_TRUE(std::holds_alternative<SiteKey>(key)) << c.url;
    EXPECT_EQ(SiteKey::is_chrome_surface(std::get<SiteKey>(key)), c.chrome) << c.url;
  }
}

// Variants compare by their `SiteKey`, and the defaulted `==` compares only text. Scheme,
// subdomain and port differences all vanish for web URLs.
TEST(SiteKey, EqualWhenTextsAreEqual) {
  EXPECT_EQ(SiteKey::from_url("http://a.example.org/"), SiteKey::from_url("https://b.example.org:9/"));
  EXPECT_NE(SiteKey::from_url("http://example.org/"), SiteKey::from_url("http://example.com/"));
}

}  // namespace
}  // namespace selkan
