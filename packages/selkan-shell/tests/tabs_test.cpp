/*
 * Exercises TabStrip and Tab through their public members. Each TabStrip test builds a strip from
 * a starting URL, drives it with new_tab, select, close, navigate, observe, back, forward and
 * set_title, and then checks the resulting ids, per-tab history and cursor, titles and JSON
 * snapshot. The strip member active is an index into tabs, while the JSON names the active tab by
 * id. History and title operations act only on the selected tab. Tab tests build a tab directly by
 * aggregate initialisation and check label and current_url.
 */
#include "tabs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav.h"

namespace selkan {
namespace {

// URL of the internal home page; a strip opened on it keeps the default title.
const std::string kHome = std::string(INTERNAL_ORIGIN) + "home.html";

// Collects tab ids in strip order, so a test checks both which tabs remain and their order.
std::vector<std::uint64_t> ids(const TabStrip& strip) {
  std::vector<std::uint64_t> out;
  for (const Tab& tab : strip.tabs) out.push_back(tab.id);
  return out;
}

TEST(TabStrip, FreshStripJson) {
  const TabStrip strip(kHome);
  // A fresh strip holds one tab with id 1 and the default title, and the JSON names it as active
  // by that id.
  EXPECT_EQ(strip.json().dump(),
            R"({"active":1,"tabs":[{"id":1,"title":"New Tab","url":")" + kHome + R"("}]})");
  // Ids start at 1, so the next tab opened gets 2.
  EXPECT_EQ(strip.next_id, 2u);
  EXPECT_FALSE(strip.shell_nav);
  EXPECT_EQ(strip.current_url(), kHome);
}

TEST(TabStrip, JsonNamesTheActiveTabByIdAndListsEveryTabInOrder) {
  TabStrip strip("https://a.example/");
  strip.new_tab("https://b.example/x");
  strip.new_tab("https://c.example/");
  strip.set_title("C");
  // select takes an id, and the JSON reports the active tab by that same id; the title set just
  // before went to tab 3, which was active then.
  ASSERT_TRUE(strip.select(2));
  EXPECT_EQ(strip.json().dump(),
            R"({"active":2,"tabs":[)"
            R"({"id":1,"title":"New Tab","url":"https://a.example/"},)"
            R"({"id":2,"title":"New Tab","url":"https://b.example/x"},)"
            R"({"id":3,"title":"C","url":"https://c.example/"}]})");
}

TEST(TabStrip, IdsGrowAndAreNeverReused) {
  TabStrip strip(kHome);
  // new_tab returns the URL it opened and makes the new tab active.
  EXPECT_EQ(strip.new_tab("a"), "a");
  EXPECT_EQ(strip.new_tab("b"), "b");
  EXPECT_EQ(ids(strip), (std::vector<std::uint64_t>{1, 2, 3}));
  // active is an index into tabs: after two new tabs it is 2, the third slot, which holds id 3.
  EXPECT_EQ(strip.active, 2u);
  ASSERT_TRUE(strip.select(2));
  // Closing id 2 leaves ids 1 and 3; the next tab takes id 4 rather than reusing 2, and it starts
  // with the default title.
  strip.close(kHome);
  strip.new_tab("c");
  EXPECT_EQ(ids(strip), (std::vector<std::uint64_t>{1, 3, 4}));
  EXPECT_EQ(strip.active_tab().id, 4u);
  EXPECT_EQ(strip.active_tab().title, "New Tab");
}

TEST(TabStrip, ClosingTheOnlyTabResetsIt) {
  TabStrip strip("https://a.example/");
  strip.navigate("https://b.example/");
  strip.set_title("B");
  // Closing the only tab does not empty the strip. The tab keeps id 1, its history becomes just
  // the fallback URL, its cursor becomes 0 and its title the default, and close returns that
  // fallback.
  EXPECT_EQ(strip.close("fallback"), "fallback");
  ASSERT_EQ(strip.tabs.size(), 1u);
  const Tab& tab = strip.active_tab();
  EXPECT_EQ(tab.id, 1u);
  EXPECT_EQ(tab.history, std::vector<std::string>{"fallback"});
  EXPECT_EQ(tab.cursor, 0u);
  EXPECT_EQ(tab.title, "New Tab");
}

TEST(TabStrip, ClosingSelectsTheFollowingTabOrElseTheNewLastOne) {
  struct Case {
    std::uint64_t close_id;
    std::uint64_t selected_after;
    std::vector<std::uint64_t> left;
  };
  // Each case closes one of three tabs with ids 1 to 3, opened on u1 to u3. Closing 1 or 2 selects
  // the tab after it, while closing 3, the last, selects the new last tab, id 2. Close returns
  // that tab's URL, so the fallback is not returned here.
  for (const Case& c : {Case{1, 2, {2, 3}}, Case{2, 3, {1, 3}}, Case{3, 2, {1, 2}}}) {
    SCOPED_TRACE(c.close_id);
    TabStrip strip("u1");
    strip.new_tab("u2");
    strip.new_tab("u3");
    ASSERT_TRUE(strip.select(c.close_id));
    EXPECT_EQ(strip.close("fallback"), "u" + std::to_string(c.selected_after));
    EXPECT_EQ(ids(strip), c.left);
    EXPECT_EQ(strip.active_tab().id, c.selected_after);
  }
}

TEST(TabStrip, SelectReturnsTheTabsUrlOrNothingForAnUnknownId) {
  TabStrip strip("u1");
  strip.new_tab("u2");
  // Selecting the tab that is already active still succeeds and returns its URL.
  EXPECT_EQ(strip.select(1), "u1");
  EXPECT_EQ(strip.select(1), "u1");
  EXPECT_EQ(strip.active, 0u);
  // Ids 7 and 0 match no tab, so select returns nothing and active stays at index 0.
  EXPECT_EQ(strip.select(7), std::nullopt);
  EXPECT_EQ(strip.select(0), std::nullopt);
  EXPECT_EQ(strip.active, 0u);
}

TEST(TabStrip, BackAndForwardMoveTheCursorAndEmptyTheTitle) {
  TabStrip strip("u1");
  strip.set_title("one");
  // With a single history entry there is nowhere to move, and a failed move keeps the title.
  EXPECT_EQ(strip.back(), std::nullopt);
  EXPECT_EQ(strip.forward(), std::nullopt);
  EXPECT_EQ(strip.active_tab().title, "one");

  strip.navigate("u2");
  strip.navigate("u3");
  strip.set_title("three");
  // A successful move clears the title until a new one is set.
  EXPECT_EQ(strip.back(), "u2");
  EXPECT_EQ(strip.active_tab().title, "");
  strip.set_title("two");
  EXPECT_EQ(strip.back(), "u1");
  EXPECT_EQ(strip.back(), std::nullopt);
  EXPECT_EQ(strip.forward(), "u2");
  EXPECT_EQ(strip.forward(), "u3");
  strip.set_title("three");
  EXPECT_EQ(strip.forward(), std::nullopt);
  EXPECT_EQ(strip.active_tab().title, "three");
  // Moving changes only the cursor, never the history itself.
  EXPECT_EQ(strip.active_tab().history, (std::vector<std::string>{"u1", "u2", "u3"}));
}

TEST(TabStrip, NavigateAlwaysDropsTheForwardListAndAppendsOnlyANewUrl) {
  TabStrip strip("u1");
  strip.navigate("u2");
  strip.navigate("u3");
  ASSERT_TRUE(strip.back());
  strip.set_title("two");

  // Navigating to the current URL still drops the forward entry u3, but it appends nothing and
  // keeps the title.
  strip.navigate("u2");  // already current
  EXPECT_EQ(strip.active_tab().history, (std::vector<std::string>{"u1", "u2"}));
  EXPECT_EQ(strip.active_tab().cursor, 1u);
  EXPECT_EQ(strip.active_tab().title, "two");

  ASSERT_TRUE(strip.back());
  strip.set_title("one");
  // A new URL replaces the entries after the cursor (here u2), is appended, and clears the title.
  strip.navigate("u4");
  EXPECT_EQ(strip.active_tab().history, (std::vector<std::string>{"u1", "u4"}));
  EXPECT_EQ(strip.active_tab().cursor, 1u);
  EXPECT_EQ(strip.active_tab().title, "");
}

TEST(TabStrip, ObserveKeepsTheForwardListUnlessItAppends) {
  TabStrip strip("u1");
  strip.navigate("u2");
  strip.navigate("u3");
  ASSERT_TRUE(strip.back());
  strip.set_title("two");

  // Observing the current URL changes nothing, so u3 is still in the history.
  strip.observe("u2");
  EXPECT_EQ(strip.active_tab().history, (std::vector<std::string>{"u1", "u2", "u3"}));
  EXPECT_EQ(strip.active_tab().cursor, 1u);

  // A different URL truncates after the cursor and appends, like navigate, but unlike navigate it
  // keeps the title.
  strip.observe("u5");
  EXPECT_EQ(strip.active_tab().history, (std::vector<std::string>{"u1", "u2", "u5"}));
  EXPECT_EQ(strip.active_tab().cursor, 2u);
  EXPECT_EQ(strip.active_tab().title, "two");
}

TEST(TabStrip, ObserveIgnoresReportsWhileTheShellNavigates) {
  TabStrip strip("u1");
  // While shell_nav is set, observed URLs are dropped.
  strip.shell_nav = true;
  strip.observe("u2");
  EXPECT_EQ(strip.active_tab().history, std::vector<std::string>{"u1"});
  EXPECT_EQ(strip.active_tab().cursor, 0u);
}

TEST(TabStrip, OperationsTouchOnlyTheSelectedTab) {
  TabStrip strip("a1");
  strip.new_tab("b1");
  ASSERT_TRUE(strip.select(1));
  strip.navigate("a2");
  strip.observe("a3");
  strip.set_title("A");
  ASSERT_TRUE(strip.back());
  // Index 1 is the tab with id 2, which was never selected again.
  const Tab& other = strip.tabs[1];
  EXPECT_EQ(other.history, std::vector<std::string>{"b1"});
  EXPECT_EQ(other.title, "New Tab");
  EXPECT_EQ(strip.tabs[0].history, (std::vector<std::string>{"a1", "a2", "a3"}));
}

TEST(TabStrip, TitlesOfInternalPagesAreIgnored) {
  // Each pair is a starting URL and whether set_title takes effect. Pages on the internal origin
  // and selkan short forms keep the default title, while an ordinary page or an empty URL takes
  // the title as given, surrounding spaces included.
  const std::vector<std::pair<std::string, bool>> cases = {
      {std::string(INTERNAL_ORIGIN) + "wallet.html", false},
      {kHome, false},
      {"selkan://wallet", false},
      {"https://evil.example/?selkan.localhost", false},
      {"https://example.com/", true},
      {"", true},
  };
  for (const auto& [url, taken] : cases) {
    SCOPED_TRACE(url);
    TabStrip strip(url);
    strip.set_title("  Page title  ");
    EXPECT_EQ(strip.active_tab().title, taken ? "  Page title  " : "New Tab");
  }
}

TEST(Tab, Label) {
  // The four characters take 11 bytes, so ten copies give 40 code points, and seven copies give
  // the expected first 28.
  const std::string accents = "\u00e9\u00e8\u4e2d\U0001f600";  // 2, 2, 3 and 4 bytes
  std::string long_multibyte;
  for (int i = 0; i < 10; ++i) long_multibyte += accents;
  std::string first_28;
  for (int i = 0; i < 7; ++i) first_28 += accents;

  struct Case {
    std::string title;
    std::string url;
    std::string label;
  };
  // A label is the title cut to 28 code points, with each invalid byte counting as one, so two
  // stray bytes leave room for 26 letters. With no title, other internal pages show the internal
  // host, and other URLs show the host with any port and user part. A view-source URL shows its
  // inner host, a URL without a scheme starts with its host, a file URL shows nothing, and host
  // labels are never cut.
  const std::vector<Case> cases = {
      {"Example Domain", "https://example.com/", "Example Domain"},
      {std::string(40, 'x'), "https://example.com/", std::string(28, 'x')},
      {std::string(28, 'x'), "", std::string(28, 'x')},
      {long_multibyte, "https://example.com/", first_28},
      {"\xff\xfe" + std::string(30, 'y'), "", "\xff\xfe" + std::string(26, 'y')},
      {"", "", "New Tab"},
      {"", kHome, "New Tab"},
      {"", "https://evil.example/?to=selkan.localhost/home", "New Tab"},
      {"", std::string(INTERNAL_ORIGIN) + "wallet.html", std::string(INTERNAL_HOST)},
      {"", "https://example.com:8443/a/b?c", "example.com:8443"},
      {"", "https://user@example.com/", "user@example.com"},
      {"", "localhost", "localhost"},
      {"", "example.com/path", "example.com"},
      {"", "file:///home/me/a.html", ""},
      {"", "view-source:https://example.com/x", "example.com"},
      {"", "https://a.example/redirect?to=https://b.example/", "a.example"},
      {"", "https://" + std::string(60, 'h') + ".example/", std::string(60, 'h') + ".example"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " | " + c.url);
    // The tab has a one-entry history, and its cursor points at that entry.
    Tab tab{c.title, {c.url}, 1, 0};
    EXPECT_EQ(tab.label(), c.label);
  }
}

TEST(Tab, ACursorOutsideTheHistoryReadsAsNoUrl) {
  // Cursor 5 is past the single entry, so the tab has no current URL and falls back to the default
  // label.
  const Tab tab{"", {"https://example.com/"}, 1, 5};
  EXPECT_EQ(tab.current_url(), "");
  EXPECT_EQ(tab.label(), "New Tab");
}

}  // namespace
}  // namespace selkan
