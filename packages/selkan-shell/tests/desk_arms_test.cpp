/*
 * Tests how the shell handles desk messages (Star, SetPref, Clear, EarnToggle and EarnSubmit),
 * checking the in-memory desk, the desk read back from its file, and the three lists of scripts
 * expect_calls compares. Cases are started from a freshly saved full_desk, so no case sees
 * another's changes. Every message except Star must end with the sync calls, even when it changes
 * nothing.
 */
#include "shell_fixture.h"

namespace selkan::testing {
namespace {

const std::string kA = "https://a.test/page";

// A desk with something in every list the clear operations touch, and in what they must keep.
Desk full_desk() {
  Desk desk;
  desk.history = {{kA, "A", "a.test", 10}, {"https://b.test/", "B", "b.test", 11}};
  desk.bookmarks = {{kA, "A", 12}};
  desk.visits = {{"a.test", true, 13}, {"b.test", false, 14}, {"a.test", true, 15}};
  desk.receipts = {{1, 9, 4, 2, 4000, "queued"}};
  desk.pending_usdg_minor = 4000;
  desk.paid_usdg_minor = 1000;
  desk.next_receipt = 2;
  desk.prefs.homepage = "https://old.test/";
  desk.prefs.restore_last = true;
  desk.prefs.show_zoom_chip = false;
  desk.prefs.ctrl_scroll_zoom = false;
  desk.last_url = kA;
  return desk;
}

class DeskArms : public Shell {
 protected:
  // Saving and then loading starts the shell from what the file gives back, not from the object
  // itself.
  void SetUp() override {
    full_desk().save();
    start(Desk::load());
  }
};

TEST_F(DeskArms, StarTogglesTheBookmarkAndTellsOnlyTheToolbar) {
  // Restarts on an empty desk; Go, arrival and Title give the page a url and a title, and take()
  // discards the calls made so far.
  start(Desk{});
  handle(msg::Go{kA});
  arrive(kA);
  handle(msg::Title{"Page A"});
  take();

  handle(msg::Star{});
  // The star script goes only to the second of the three call lists.
  expect_calls({{}, {eval("window.__setStar && window.__setStar(true)")}, {}});
  ASSERT_EQ(Desk::load().bookmarks.size(), 1u);
  EXPECT_EQ(Desk::load().bookmarks[0].url, kA);
  EXPECT_EQ(Desk::load().bookmarks[0].title, "Page A");

  handle(msg::Star{});
  expect_calls({{}, {eval("window.__setStar && window.__setStar(false)")}, {}});
  EXPECT_TRUE(Desk::load().bookmarks.empty());
}

// Without a Go, Star is refused: each time the star is set to false, and the bookmarks and the
// file stay exactly as they were, kA's bookmark included.
TEST_F(DeskArms, StarOnAnInternalPageRefuses) {
  const std::string before = profile.desk_text();
  for (int i = 0; i < 2; ++i) {
    handle(msg::Star{});
    expect_calls({{}, {eval("window.__setStar && window.__setStar(false)")}, {}});
  }
  EXPECT_EQ(desk().bookmarks, full_desk().bookmarks);
  EXPECT_EQ(profile.desk_text(), before);
}

TEST_F(DeskArms, SetPrefTakesOnlyTheRightTypesAndAlwaysSyncs) {
  struct Case {
    const char* key;
    Json value;
    void (*change)(Prefs&);  // nullptr: nothing changes and nothing is saved
  };
  // homepage takes only a string; for the three boolean prefs any non-boolean value flips the
  // stored value, so restore_last goes from true to false even for "true" or 1, and show_zoom_chip
  // from false to true for 0; unknown keys, a different case and the empty key change nothing.
  const Case cases[] = {
      {"homepage", "https://h.test/", [](Prefs& p) { p.homepage = "https://h.test/"; }},
      {"homepage", 5, nullptr},
      {"homepage", nullptr, nullptr},
      {"homepage", Json::array({"https://h.test/"}), nullptr},
      {"restore_last", false, [](Prefs& p) { p.restore_last = false; }},
      {"restore_last", "true", [](Prefs& p) { p.restore_last = false; }},
      {"restore_last", 1, [](Prefs& p) { p.restore_last = false; }},
      {"show_zoom_chip", true, [](Prefs& p) { p.show_zoom_chip = true; }},
      {"show_zoom_chip", 0, [](Prefs& p) { p.show_zoom_chip = true; }},
      {"ctrl_scroll_zoom", "false", [](Prefs& p) { p.ctrl_scroll_zoom = true; }},
      {"ctrl_scroll_zoom", nullptr, [](Prefs& p) { p.ctrl_scroll_zoom = true; }},
      {"Homepage", "https://h.test/", nullptr},
      {"zoom", 3, nullptr},
      {"", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " = " << c.value.dump());
    full_desk().save();
    start(Desk::load());
    const std::string before = profile.desk_text();
    take();

    handle(msg::SetPref{c.key, c.value});
    // Expected prefs come from full_desk, not from the loaded desk, so a load that altered prefs
    // would also fail.
    Prefs expected = full_desk().prefs;
    if (c.change) c.change(expected);
    EXPECT_EQ(desk().prefs, expected);
    EXPECT_EQ(Desk::load().prefs, expected);
    // When nothing changes, the file must stay byte-for-byte the same.
    if (!c.change) {
      EXPECT_EQ(profile.desk_text(), before);
    }
    expect_calls(sync_calls(true));
  }
}

// The new show_zoom_chip value travels as __setZoom's second argument, and ctrl_scroll_zoom, still
// false from full_desk, as __selkanCtrlScroll.
TEST_F(DeskArms, ThePushedZoomScriptCarriesTheZoomPreferences) {
  handle(msg::SetPref{"show_zoom_chip", true});
  const Calls calls = take();
  ASSERT_FALSE(calls.sidebar.empty());
  EXPECT_EQ(calls.sidebar.back().text,
            "window.__setZoom && window.__setZoom(100,true); window.__selkanCtrlScroll=false;");
}

TEST_F(DeskArms, ClearEmptiesWhatItNamesAndAlwaysSyncs) {
  struct Case {
    const char* what;
    bool history, bookmarks, visits;  // emptied
  };
  // Only the exact lowercase names act; "All", the empty text, "receipts" and "history " with a
  // trailing space empty nothing.
  const Case cases[] = {
      {"all", true, true, true},          {"history", true, false, false},
      {"bookmarks", false, true, false},  {"visits", false, false, true},
      {"All", false, false, false},       {"", false, false, false},
      {"receipts", false, false, false},  {"history ", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    full_desk().save();
    start(Desk::load());
    take();

    handle(msg::Clear{c.what});
    Desk expected = full_desk();
    if (c.history) expected.history.clear();
    if (c.bookmarks) expected.bookmarks.clear();
    if (c.visits) expected.visits.clear();
    // Both the in-memory desk and the one reloaded from disk must match; receipts, amounts, prefs
    // and last_url are never cleared.
    for (const Desk& d : {desk(), Desk::load()}) {
      EXPECT_EQ(d.history, expected.history);
      EXPECT_EQ(d.bookmarks, expected.bookmarks);
      EXPECT_EQ(d.visits, expected.visits);
      EXPECT_EQ(d.receipts, expected.receipts);
      EXPECT_TRUE(d.pending_usdg_minor == expected.pending_usdg_minor);
      EXPECT_TRUE(d.paid_usdg_minor == expected.paid_usdg_minor);
      EXPECT_EQ(d.next_receipt, expected.next_receipt);
      EXPECT_EQ(d.prefs, expected.prefs);
      EXPECT_EQ(d.last_url, expected.last_url);
    }
    expect_calls(sync_calls(true));
  }
}

TEST_F(DeskArms, EarnToggleFlipsTheOptInAndSaves) {
  // full_desk leaves opt_in false, so the toggles give true, false, true, and each one is saved.
  for (const bool expected : {true, false, true}) {
    handle(msg::EarnToggle{});
    EXPECT_EQ(desk().opt_in, expected);
    EXPECT_EQ(Desk::load().opt_in, expected);
    expect_calls(sync_calls(true));
  }
}

TEST_F(DeskArms, EarnSubmitTurnsTheVisitsIntoAReceiptAndSyncs) {
  // The three visits become one receipt with id 2 (next_receipt) placed first, counting 3 visits
  // and 2 distinct hosts, and the visit list is emptied.
  handle(msg::EarnSubmit{});
  const Desk saved = Desk::load();
  ASSERT_EQ(saved.receipts.size(), 2u);
  EXPECT_EQ(saved.receipts[0].id, 2u);
  EXPECT_EQ(saved.receipts[0].visits, 3u);
  EXPECT_EQ(saved.receipts[0].hosts, 2u);
  EXPECT_TRUE(saved.visits.empty());
  expect_calls(sync_calls(true));

  const std::string before = profile.desk_text();
  // With no visits left, no receipt is added and the file is untouched, but the sync calls still
  // follow.
  handle(msg::EarnSubmit{});
  EXPECT_EQ(desk().receipts.size(), 2u) << "no visits, no receipt";
  EXPECT_EQ(profile.desk_text(), before);
  expect_calls(sync_calls(true));
}

}  // namespace
}  // namespace selkan::testing
