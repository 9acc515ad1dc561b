/*
 * Exercises the Desk's editing calls (record_nav, toggle_star and is_starred, the clear calls and
 * the preference setters), each test against the fixture's own empty LOCALAPPDATA folder. Most
 * tests check two things: the fields in memory after a call, and that the change reached disk,
 * either by comparing desk.json with desk_to_json or by reading it back through Desk::load. Cases
 * that must change nothing instead check that desk.json was never created, which works because the
 * fixture starts with no file at all.
 */
#include <gtest/gtest.h>

#include "desk_fixture.h"
#include "desk_json.h"
#include "wall_clock.h"

namespace selkan {
namespace {

// Gives each index its own URL so the trimming test can tell which rows survived; title, host and
// timestamp are the same for every row.
HistoryRow row(int i) { return {"https://r" + std::to_string(i) + ".test/", "t", "r.test", 1}; }

TEST_F(DeskTest, RecordNavAddsARowAndSetsTheLastUrl) {
  Desk desk;
  // The before and after readings bracket the call, so the timestamp record_nav takes from the
  // wall clock can be checked without freezing time.
  const auto before = unix_seconds();
  desk.record_nav("https://News.Example.ORG./path?q", "");
  const auto after = unix_seconds();
  ASSERT_EQ(desk.history.size(), 1u);
  const HistoryRow& recorded = desk.history[0];
  EXPECT_EQ(recorded.url, "https://News.Example.ORG./path?q");
  // The stored url keeps the exact text given, while the host is expected lowercased with the
  // trailing dot dropped.
  EXPECT_EQ(recorded.title, "example.org") << "an empty title shows the host";
  EXPECT_EQ(recorded.host, "example.org");
  EXPECT_GE(recorded.ts, before);
  EXPECT_LE(recorded.ts, after);
  EXPECT_EQ(desk.last_url, "https://News.Example.ORG./path?q");
  EXPECT_TRUE(desk.visits.empty()) << "not opted in";
  // Comparing the raw file with desk_to_json shows the save happened inside record_nav, before it
  // returned.
  EXPECT_EQ(read(desk_file()), desk_to_json(desk)) << "saved before returning";

  desk.record_nav("https://News.Example.ORG./path?q", "News");
  ASSERT_EQ(desk.history.size(), 2u) << "a second report is a second row";
  EXPECT_EQ(desk.history[1].title, "News");
}

TEST_F(DeskTest, RecordNavLeavesInternalPagesOutAndNamesWhatIsNoUrl) {
  struct Case {
    const char* url;
    const char* title;
    std::optional<HistoryRow> recorded;
  } const cases[] = {
      {"http://selkan.localhost/home.html", "Home", std::nullopt},
      {"https://search.test/?q=selkan.localhost", "", std::nullopt},
      {"selkan://wallet", "", std::nullopt},
      {"SELKAN://wallet", "", std::nullopt},
      {"two words", "", HistoryRow{"two words", "unknown", "unknown", 0}},
      {"two words", "Kept", HistoryRow{"two words", "Kept", "unknown", 0}},
      {"about:blank", "", HistoryRow{"about:blank", "about:", "about:", 0}},
      {"http://[::1]:8080/x", "", HistoryRow{"http://[::1]:8080/x", "[::1]", "[::1]", 0}},
  };
  for (const auto& c : cases) {
    Desk desk;
    desk.opt_in = true;
    desk.last_url = "https://before.test/";
    desk.record_nav(c.url, c.title);
    if (!c.recorded) {
      EXPECT_TRUE(desk.history.empty() && desk.visits.empty()) << c.url;
      EXPECT_EQ(desk.last_url, "https://before.test/") << c.url;
      EXPECT_FALSE(std::filesystem::exists(desk_file())) << c.url << ": nothing changed, nothing saved";
      continue;
    }
    ASSERT_EQ(desk.history.size(), 1u) << c.url;
    HistoryRow got = desk.history[0];
    // The timestamp comes from the clock, so it is zeroed before the whole row is compared with
    // the expected one.
    got.ts = 0;
    EXPECT_EQ(got, *c.recorded) << c.url;
    ASSERT_EQ(desk.visits.size(), 1u) << c.url;
    EXPECT_EQ(desk.visits[0].host, c.recorded->host);
    EXPECT_EQ(desk.last_url, c.url);
  }
}

TEST_F(DeskTest, RecordNavCountsAVisitOnlyWhileOptedIn) {
  Desk desk;
  desk.record_nav("https://shop.example.org/", "");
  EXPECT_TRUE(desk.visits.empty());
  desk.opt_in = true;
  desk.record_nav("https://shop.example.org/", "");
  // The port and the plain http scheme still give the host example.org, but https is recorded as
  // false.
  desk.record_nav("http://example.org:81/", "");
  desk.record_nav("HTTPS://example.org/", "");
  ASSERT_EQ(desk.visits.size(), 3u);
  EXPECT_EQ(desk.visits[0].host, "example.org");
  EXPECT_TRUE(desk.visits[0].https);
  EXPECT_EQ(desk.visits[1].host, "example.org");
  EXPECT_FALSE(desk.visits[1].https);
  EXPECT_FALSE(desk.visits[2].https) << "the https test is case-sensitive";
  // The visit and the history row from one call share one timestamp.
  EXPECT_EQ(desk.visits[2].ts, desk.history.back().ts);
  EXPECT_EQ(desk.history.size(), 4u);
}

TEST_F(DeskTest, RecordNavKeepsTheNewest400RowsAnd2000Visits) {
  struct Case {
    std::size_t rows_before, visits_before;
  } const cases[] = {{399, 1999}, {400, 2000}, {450, 2600}};
  for (const auto& c : cases) {
    Desk desk;
    desk.opt_in = true;
    for (std::size_t i = 0; i < c.rows_before; ++i) desk.history.push_back(row(static_cast<int>(i)));
    for (std::size_t i = 0; i < c.visits_before; ++i) desk.visits.push_back({"v" + std::to_string(i), false, 1});
    desk.record_nav("https://newest.test/", "");
    ASSERT_EQ(desk.history.size(), 400u) << c.rows_before;
    EXPECT_EQ(desk.history.back().url, "https://newest.test/");
    // With 450 rows, adding one gives 451; keeping the newest 400 drops 51, so the front is
    // row(51), which is rows_before - 399. With 399 nothing is dropped and the front is row(0).
    EXPECT_EQ(desk.history.front(), row(static_cast<int>(c.rows_before - 399))) << "the oldest go first";
    ASSERT_EQ(desk.visits.size(), 2000u) << c.visits_before;
    EXPECT_EQ(desk.visits.back().host, "newest.test");
    // Visits trim the same way: 2600 plus one is 2601, keeping 2000 leaves v601 at the front,
    // which is 2600 - 1999.
    EXPECT_EQ(desk.visits.front().host, "v" + std::to_string(c.visits_before - 1999));
  }
}

TEST_F(DeskTest, ToggleStarAddsAndRemovesByExactUrl) {
  Desk desk;
  EXPECT_TRUE(desk.toggle_star("https://a.test/", "A"));
  EXPECT_TRUE(desk.is_starred("https://a.test/"));
  // Matching is on the exact string: no trailing-slash or scheme-case folding.
  EXPECT_FALSE(desk.is_starred("https://a.test"));
  EXPECT_FALSE(desk.is_starred("HTTPS://a.test/"));
  EXPECT_TRUE(desk.toggle_star("https://b.test/", ""));
  ASSERT_EQ(desk.bookmarks.size(), 2u);
  EXPECT_EQ(desk.bookmarks[0], (Bookmark{"https://a.test/", "A", desk.bookmarks[0].ts}));
  // An empty title is replaced by the URL itself.
  EXPECT_EQ(desk.bookmarks[1].title, "https://b.test/") << "no title stores the URL";
  EXPECT_EQ(Desk::load().bookmarks, desk.bookmarks);

  // toggle_star returns false when it removes a bookmark, and the removal is saved at once.
  EXPECT_FALSE(desk.toggle_star("https://a.test/", "A"));
  EXPECT_FALSE(desk.is_starred("https://a.test/"));
  EXPECT_EQ(Desk::load().bookmarks.size(), 1u);
  // Starring again appends a fresh entry at the end with the new title.
  EXPECT_TRUE(desk.toggle_star("https://a.test/", "Again"));
  EXPECT_EQ(desk.bookmarks.back().title, "Again") << "starred anew at the end";
}

TEST_F(DeskTest, ToggleStarRemovesOnlyTheFirstOfRepeatedBookmarks) {
  Desk desk;
  desk.bookmarks = {{"https://a.test/", "one", 1}, {"https://b.test/", "b", 2}, {"https://a.test/", "two", 3}};
  // Only the first matching entry goes; the later duplicate keeps the URL starred.
  EXPECT_FALSE(desk.toggle_star("https://a.test/", ""));
  EXPECT_EQ(desk.bookmarks, (std::vector<Bookmark>{{"https://b.test/", "b", 2}, {"https://a.test/", "two", 3}}));
  EXPECT_TRUE(desk.is_starred("https://a.test/"));
}

TEST_F(DeskTest, InternalPagesAndEmptyUrlsCannotBeStarred) {
  // An empty URL, or selkan.localhost anywhere, even in the fragment, is refused with no bookmark
  // and no file written.
  for (const char* url : {"", "http://selkan.localhost/bookmarks.html", "https://x.test/#selkan.localhost"}) {
    Desk desk;
    EXPECT_FALSE(desk.toggle_star(url, "t")) << url;
    EXPECT_TRUE(desk.bookmarks.empty()) << url;
    EXPECT_FALSE(std::filesystem::exists(desk_file())) << url << ": nothing to save";
  }
}

TEST_F(DeskTest, ClearAllLeavesTheLedgerPrefsAndLastUrl) {
  Desk desk = sample_desk();
  desk.clear_history();
  EXPECT_TRUE(desk.history.empty());
  EXPECT_FALSE(desk.bookmarks.empty());
  desk.clear_bookmarks();
  desk.clear_visits();
  EXPECT_TRUE(desk.bookmarks.empty() && desk.visits.empty());

  Desk expected = sample_desk();
  expected.history.clear();
  expected.bookmarks.clear();
  expected.visits.clear();
  // Comparing whole JSON texts checks every field the clear calls must keep at once: receipts,
  // both amounts beyond 64 bits, next_receipt, prefs and last_url.
  EXPECT_EQ(desk_to_json(desk), desk_to_json(expected));
  EXPECT_EQ(read(desk_file()), desk_to_json(expected));
}

TEST_F(DeskTest, HomepageIsTrimmedAndNeverEmpty) {
  const std::pair<std::string, std::string> cases[] = {
      {"  https://start.test/  ", "https://start.test/"},
      {"\t\nnews.test\r\n", "news.test"},
      {"\u00A0\u3000selkan://wallet\u2003", "selkan://wallet"},
      {"a b", "a b"},
      {"    ", "selkan://home"},
      {"", "selkan://home"},
      {"\u00A0", "selkan://home"},
      {"javascript:alert(1)", "javascript:alert(1)"},
  };
  for (const auto& [typed, stored] : cases) {
    Desk desk;
    desk.set_homepage(typed);
    EXPECT_EQ(desk.prefs.homepage, stored) << typed;
    EXPECT_EQ(Desk::load().prefs.homepage, stored) << typed;
  }
}

TEST_F(DeskTest, PreferenceSettersStoreAndSave) {
  Desk desk;
  desk.set_restore_last(true);
  desk.set_show_zoom_chip(false);
  desk.set_ctrl_scroll_zoom(false);
  desk.set_zoom(7.25);  // the caller clamps; the desk stores what it is given
  const Prefs expected{7.25, "selkan://home", false, false, true};
  EXPECT_EQ(desk.prefs, expected);
  EXPECT_EQ(Desk::load().prefs, expected);
  desk.set_restore_last(false);
  EXPECT_FALSE(Desk::load().prefs.restore_last);
}

}  // namespace
}  // namespace selkan
