/*
 * Checks snapshot, which turns a Desk into Json whose dump lists keys in byte order. The tests
 * cover the default and a full desk, the limit of 80 history rows and how visits are counted. They
 * also cover amount text, zoom rounding and the downloads path, which comes from the environment
 * rather than the desk file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "desk_fixture.h"

namespace selkan {
namespace {

// The snapshot reads the environment only; no desk file is involved.
class SnapshotTest : public ::testing::Test {
 protected:
  // Fixes USERPROFILE so the downloads path is /home/u/Downloads.
  ScopedEnv profile_{"USERPROFILE", "/home/u"};
};

TEST_F(SnapshotTest, DefaultDesk) {
  EXPECT_EQ(snapshot(Desk{}).dump(),
            R"({"bookmarks":[],"downloads":"/home/u/Downloads","history":[],"hosts_unsubmitted":[],)"
            R"("last_url":"","opt_in":false,"paid_usdg":"0.000","pending_usdg":"0.000",)"
            R"("pending_usdg_minor":0,"pending_visits":0,"prefs":{"ctrl_scroll_zoom":true,)"
            R"("homepage":"selkan://home","restore_last":false,"show_zoom_chip":true,"zoom":1.0},)"
            R"("rate":"$0.001 / visit","receipts":[],"zoom":1.0,"zoom_pct":100})");
}

// The sample desk holds quotes, backslashes, control characters, non-ASCII text and amounts at
// their limits; pending_usdg_minor comes out as the 64-bit maximum 18446744073709551615.
TEST_F(SnapshotTest, FullDeskWithKeysInByteOrderAndAmountsBeyond64BitsClamped) {
  EXPECT_EQ(
      snapshot(sample_desk()).dump(),
      R"({"bookmarks":[{"title":"Say \"hi\" \\ bye","ts":1700000000,"url":"https://example.org/"},)"
      R"({"title":"tab\there\u0001","ts":18446744073709551615,"url":"https://b.test/)" "\u00fc" R"("}],)"
      R"("downloads":"/home/u/Downloads",)"
      R"("history":[{"host":"unknown","title":"unknown","ts":0,"url":"not a url"},)"
      R"({"host":"example.org","title":"News )" "\u2014" R"( front page","ts":1700000001,)"
      R"("url":"https://news.example.org/a?q=1"}],)"
      R"("hosts_unsubmitted":["b.test","example.org"],"last_url":"https://news.example.org/a?q=1",)"
      R"("opt_in":true,"paid_usdg":"340282366920938448064954991902720.000",)"
      R"("pending_usdg":"18446744073709.551","pending_usdg_minor":18446744073709551615,)"
      R"("pending_visits":2,"prefs":{"ctrl_scroll_zoom":false,"homepage":"https://start.example/",)"
      R"("restore_last":true,"show_zoom_chip":false,"zoom":1.1},"rate":"$0.001 / visit",)"
      R"("receipts":[{"hosts":2,"id":7,"status":"queued","ts":1700000100,)"
      R"("usdg_minor":18446744073709551615,"visits":4294967295},)"
      R"({"hosts":1,"id":6,"status":"paid","ts":1700000050,"usdg_minor":1000,"visits":1}],)"
      R"("zoom":1.1,"zoom_pct":110})");
}

TEST_F(SnapshotTest, HistoryShowsThe80NewestRowsNewestFirst) {
  Desk desk;
  // Rows u0 to u99 are pushed in order, so u99 is last.
  for (int i = 0; i < 100; ++i) desk.history.push_back({"u" + std::to_string(i), "t", "h", 1});
  const Json history = snapshot(desk)["history"];
  // Only the newest 80 remain, reversed: u99 first, u20 last.
  ASSERT_EQ(history.size(), 80u);
  EXPECT_EQ(history.front()["url"], "u99");
  EXPECT_EQ(history.back()["url"], "u20");
}

TEST_F(SnapshotTest, VisitsShowAsACountAndTheirDistinctHosts) {
  Desk desk;
  desk.visits = {{"b", true, 1}, {"a", false, 2}, {"b", false, 3}, {"B", false, 4}};
  const Json s = snapshot(desk);
  // Four visits count four; the hosts are distinct and sorted by bytes, so B precedes a, and b
  // appears once.
  EXPECT_EQ(s["hosts_unsubmitted"], Json::array({"B", "a", "b"}));
  EXPECT_EQ(s["pending_visits"], 4);
}

TEST_F(SnapshotTest, AmountsHaveThreeDecimals) {
  // Minor units are millionths shown to three decimals: 1234567890 gives 1234.568 and 999 rounds
  // up to 0.001. One shifted left by 64 gives the same text as the 64-bit maximum in the full-desk
  // test.
  const std::pair<u128, const char*> cases[] = {
      {0, "0.000"},           {7000, "0.007"},       {3000, "0.003"},
      {2500000, "2.500"},     {999, "0.001"},        {1234567890, "1234.568"},
      {u128{1} << 64, "18446744073709.551"},
  };
  for (const auto& [minor, text] : cases) {
    Desk desk;
    desk.pending_usdg_minor = minor;
    desk.paid_usdg_minor = minor;
    const Json s = snapshot(desk);
    EXPECT_EQ(s["pending_usdg"], text);
    EXPECT_EQ(s["paid_usdg"], text);
    EXPECT_FALSE(s.contains("paid_usdg_minor"));
  }
}

TEST_F(SnapshotTest, ZoomPercentRoundsHalvesAwayFromZeroAndSaturates) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  // zoom_pct is zoom times 100, rounded half away from zero: 0.125 gives 13 and -0.125 gives -13.
  // 1.005 gives 100 because that double lies just below 1.005. Out-of-range values saturate to the
  // int64 limits, NaN gives 0, and a non-finite zoom field becomes null.
  const std::pair<double, std::int64_t> cases[] = {
      {1.0, 100}, {1.1, 110},   {0.25, 25},  {1.005, 100},    {0.125, 13},  {-0.125, -13},
      {0.0, 0},   {1e300, max}, {-1e300, min}, {inf, max},    {-inf, min},  {std::nan(""), 0},
  };
  for (const auto& [zoom, percent] : cases) {
    Desk desk;
    desk.prefs.zoom = zoom;
    const Json s = snapshot(desk);
    EXPECT_EQ(s["zoom_pct"], percent) << zoom;
    if (std::isfinite(zoom)) {
      EXPECT_EQ(s["zoom"], zoom);
    } else {
      EXPECT_TRUE(s["zoom"].is_null()) << zoom;
    }
  }
}

// The path is read again on each call: from USERPROFILE first, then HOME, then ".". With HOME
// unset, a USERPROFILE that is not valid UTF-8 also yields ".".
TEST_F(SnapshotTest, DownloadsFollowsTheEnvironmentOnEveryCall) {
  ScopedEnv home("HOME", "/home/h");
  EXPECT_EQ(snapshot(Desk{})["downloads"], "/home/u/Downloads");
  ScopedEnv profile("USERPROFILE", std::nullopt);
  EXPECT_EQ(snapshot(Desk{})["downloads"], "/home/h/Downloads");
  home.set(std::nullopt);
  EXPECT_EQ(snapshot(Desk{})["downloads"], ".");
  profile.set("/p\xff");
  EXPECT_EQ(snapshot(Desk{})["downloads"], ".") << "not valid Unicode";
}

}  // namespace
}  // namespace selkan
