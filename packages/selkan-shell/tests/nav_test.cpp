#include "nav.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "desk.h"

namespace selkan {
namespace {

const std::string kOrigin(INTERNAL_ORIGIN);

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(Nav, InternalOriginIsHttpOnTheInternalHost) {
  EXPECT_EQ(INTERNAL_ORIGIN, "http://" + std::string(INTERNAL_HOST) + "/");
  EXPECT_EQ(INTERNAL_HOST, "selkan.localhost");
}

TEST(ResolveNav, ShortFormsBecomeInternalPagesAndEverythingElseIsKept) {
  const Pairs cases = {
      {"  selkan://  ", kOrigin + "home.html"},
      {"selkan://", kOrigin + "home.html"},
      {"selkan://home", kOrigin + "home.html"},
      {"selkan://home?x=1", kOrigin + "home.html"},
      {"selkan:///home/", kOrigin + "home.html"},
      {"selkan://?q", kOrigin + "home.html"},
      {"selkan://wallet/", kOrigin + "wallet.html"},
      {"selkan://portfolio", kOrigin + "wallet.html"},
      {"selkan://settings", kOrigin + "settings.html"},
      {"selkan://history/x", kOrigin + "pane.html?id=history/x"},
      {"selkan://home/?x", kOrigin + "pane.html?id=home/"},
      {"selkan://Home", kOrigin + "pane.html?id=Home"},
      {"SELKAN://home", "SELKAN://home"},
      {"selkan:home", "selkan:home"},
      {"selkan:/", "selkan:/"},
      {"wallet", "wallet"},
      {"https://example.com/a b", "https://example.com/a b"},
      {"", ""},
      {" \t\r\n\v\f ", ""},
      // Unicode white space goes too: U+00A0, U+3000, U+2028, U+0085, U+205F.
      {"\u00a0\u3000selkan://wallet\u2028\u0085", kOrigin + "wallet.html"},
      {"\u205f example.com \u00a0", "example.com"},
      {"\u3000", ""},
      // Characters that only look blank, and bytes that are not UTF-8, are kept.
      {"\u200bexample.com\ufeff", "\u200bexample.com\ufeff"},
      {"\xc2 example.com \xe3\x80", "\xc2 example.com \xe3\x80"},
      {"\xa0 example.com", "\xa0 example.com"},
      {"example.com \xf0\x9f\x98\x80 ", "example.com \xf0\x9f\x98\x80"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(resolve_nav(text), expected) << '"' << text << '"';
  }
}

TEST(PaneUrl, KnownIdsNameTheirFileAndOthersGoToThePanePageVerbatim) {
  const Pairs cases = {
      {"settings", "settings.html"},   {"bookmarks", "bookmarks.html"}, {"history", "history.html"},
      {"earn", "earn.html"},           {"dapps", "dapps.html"},         {"bridge", "bridge.html"},
      {"stake", "stake.html"},         {"swap", "swap.html"},           {"id", "id.html"},
      {"zmail", "zmail.html"},         {"mail", "zmail.html"},          {"card", "card.html"},
      {"pay", "pay.html"},             {"404", "pay.html"},             {"wallet", "wallet.html"},
      {"portfolio", "wallet.html"},    {"Settings", "pane.html?id=Settings"},
      {"home", "pane.html?id=home"},   {"", "pane.html?id="},
      {"a&b=\"c\" d", "pane.html?id=a&b=\"c\" d"},
  };
  for (const auto& [id, file] : cases) EXPECT_EQ(pane_url(id), kOrigin + file) << id;
}

TEST(HomeUrl, ResolvesTheHomepagePreference) {
  Desk desk;
  EXPECT_EQ(home_url(desk), kOrigin + "home.html");
  desk.prefs.homepage = " selkan://wallet ";
  EXPECT_EQ(home_url(desk), kOrigin + "wallet.html");
  desk.prefs.homepage = "https://example.com/";
  EXPECT_EQ(home_url(desk), "https://example.com/");
}

TEST(IsInternalUrl, MentionOfTheInternalHostOrTheShortFormPrefix) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://selkan.localhost/home.html", true},
      {"selkan://wallet", true},
      {"https://evil.example/?selkan.localhost", true},
      {"SELKAN://wallet", false},
      {"selkan:wallet", false},
      {"https://example.com/", false},
      {"selkan.localhos", false},
      {"", false},
  };
  for (const auto& [url, internal] : cases) EXPECT_EQ(is_internal_url(url), internal) << url;
}

TEST(IsInternalHost, OnlyHttpOrHttpsWithExactlyTheInternalHost) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://selkan.localhost/home.html", true},
      {"https://selkan.localhost/x?y#z", true},
      {"http://selkan.localhost", true},
      {"HTTP://SELKAN.LocalHost/", true},
      {"http://selkan.localhost:8080/", true},
      {"http://user:pass@selkan.localhost/", true},
      {"http://selkan.localhost@evil.example/", false},
      {"http://selkan.localhost:80@evil.example/", false},
      {"http://selkan.localhost.evil.example/", false},
      {"http://evil.example/?selkan.localhost", false},
      {"http://evil.example/selkan.localhost", false},
      {"http://evil.example#selkan.localhost", false},
      {"http://evil.selkan.localhost/", false},
      {"http://selkan.localhost./", false},
      {"http://selkan.localhost:99999/", false},
      {"selkan://selkan.localhost/", false},
      {"ftp://selkan.localhost/", false},
      {"file://selkan.localhost/home.html", false},
      {"ws://selkan.localhost/", false},
      {"selkan.localhost/home.html", false},
      {"", false},
  };
  for (const auto& [url, trusted] : cases) EXPECT_EQ(is_internal_host(url), trusted) << url;
}

}  // namespace
}  // namespace selkan
