/*
 * Checks how the dispatcher answers navigation messages and the page view's URL reports. Each
 * message that moves somewhere sets shell_nav, loads the new URL into the page view and syncs the
 * chrome with the desk. Messages with nowhere to go, and script URLs, make no call at all. The
 * first report after a shell load only clears the flag, while a new URL reported without the flag
 * is appended to the tab's history and recorded in the desk.
 */
#include "shell_fixture.h"

namespace selkan::testing {
namespace {

const std::string kA = "https://a.test/";
const std::string kB = "https://b.test/b";
const std::string kC = "https://a.test/c";

std::vector<std::uint64_t> ids(const TabStrip& tabs) {
  std::vector<std::uint64_t> out;
  for (const Tab& tab : tabs.tabs) out.push_back(tab.id);
  return out;
}

using TabArms = Shell;

TEST_F(TabArms, LoadAndSyncTheUrlTheTabStripYields) {
  struct Case {
    const char* name;
    std::vector<Msg> before;
    Msg message;
    std::string loaded;
    std::vector<std::uint64_t> tab_ids;
    std::uint64_t active_id;
    std::vector<std::string> history;
  };
  const std::string wallet = std::string(INTERNAL_ORIGIN) + "wallet.html";
  // Back and Forward move the cursor but keep every entry, so the back case ends at kA with kB
  // still listed. CloseTab with an unknown id closes the active tab, and closing the only tab
  // leaves a fresh tab 1 at kHome. Unknown pane ids go to pane.html with the id as a query.
  const Case cases[] = {
      {"go trims and keeps the text", {}, msg::Go{"  " + kA + " "}, kA, {1}, 1, {kHome, kA}},
      {"go short form", {}, msg::Go{"selkan://portfolio/"}, wallet, {1}, 1, {kHome, wallet}},
      {"home", {msg::Go{kA}}, msg::Home{}, kHome, {1}, 1, {kHome, kA, kHome}},
      {"pane", {}, msg::Pane{"wallet"}, wallet, {1}, 1, {kHome, wallet}},
      {"pane unknown id", {}, msg::Pane{"Settings"},
       std::string(INTERNAL_ORIGIN) + "pane.html?id=Settings", {1}, 1,
       {kHome, std::string(INTERNAL_ORIGIN) + "pane.html?id=Settings"}},
      {"back", {msg::Go{kA}, msg::Go{kB}}, msg::Back{}, kA, {1}, 1, {kHome, kA, kB}},
      {"forward", {msg::Go{kA}, msg::Back{}}, msg::Forward{}, kA, {1}, 1, {kHome, kA}},
      {"new tab", {msg::Go{kA}}, msg::NewTab{}, kHome, {1, 2}, 2, {kHome}},
      {"select tab", {msg::Go{kA}, msg::NewTab{}}, msg::SelectTab{1}, kA, {1, 2}, 1, {kHome, kA}},
      {"close the active tab", {msg::Go{kA}, msg::NewTab{}, msg::Go{kB}}, msg::CloseTab{},
       kA, {1}, 1, {kHome, kA}},
      {"close an unknown id closes the active tab", {msg::Go{kA}, msg::NewTab{}, msg::Go{kB}},
       msg::CloseTab{99}, kA, {1}, 1, {kHome, kA}},
      {"close another tab by id", {msg::Go{kA}, msg::NewTab{}, msg::Go{kB}}, msg::CloseTab{1},
       kB, {2}, 2, {kHome, kB}},
      {"close the only tab resets it", {msg::Go{kA}}, msg::CloseTab{1}, kHome, {1}, 1, {kHome}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh dispatcher, and the calls from the setup messages are discarded so
    // only the message under test is checked.
    start(Desk::load());
    for (const Msg& m : c.before) handle(m);
    take();
    handle(c.message);

    EXPECT_TRUE(tabs().shell_nav);
    EXPECT_EQ(ids(tabs()), c.tab_ids);
    EXPECT_EQ(tabs().active_tab().id, c.active_id);
    EXPECT_EQ(tabs().active_tab().history, c.history);
    EXPECT_EQ(tabs().current_url(), c.loaded);
    expect_calls(Calls{{}, {}, {ViewCall::load(c.loaded)}} + sync_calls(true));
  }
}

// The toolbar first gets the tab strip, whose title is the host, then the address and the star
// state.
TEST_F(TabArms, GoPushesTheNewTabsAddressAndStarToTheToolbar) {
  handle(msg::Go{kA});
  const Calls calls = take();
  ASSERT_GE(calls.toolbar.size(), 3u);
  EXPECT_EQ(calls.toolbar[0].text,
            R"(window.__setTabs && window.__setTabs({"active":1,"tabs":[{"id":1,"title":"a.test","url":"https://a.test/"}]}))");
  EXPECT_EQ(calls.toolbar[1].text, R"(window.__setUrl && window.__setUrl("https://a.test/"))");
  EXPECT_EQ(calls.toolbar[2].text, "window.__setStar && window.__setStar(false)");
}

// Back at the first entry, Forward at the last, an unknown tab id and an empty search leave the
// strip, the flag and the views untouched.
TEST_F(TabArms, NothingToGoToDoesNothingAtAll) {
  struct Case {
    const char* name;
    Msg message;
  };
  const Case cases[] = {
      {"back at the first entry", msg::Back{}},
      {"forward at the last entry", msg::Forward{}},
      {"select an unknown id", msg::SelectTab{42}},
      {"empty find", msg::Find{""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(Desk::load());
    const Json before = tabs().json();
    handle(c.message);
    expect_no_calls();
    EXPECT_EQ(tabs().json(), before);
    EXPECT_FALSE(tabs().shell_nav);
  }
}

TEST_F(TabArms, GoToAScriptUrlLoadsNothingAndKeepsTheTabStrip) {
  // Case, leading whitespace or control bytes, and tabs or newlines inside the word do not get a
  // script URL through.
  const char* targets[] = {
      "javascript:alert(1)",       " JavaScript:alert(document.cookie)", "\x01javascript:x",
      "java\tscript:x",            "JAVA\nSCRIPT:void(0)",              "\r\n javascript:x",
  };
  for (const char* target : targets) {
    SCOPED_TRACE(target);
    start(Desk::load());
    handle(msg::Go{kA});
    handle(msg::Go{kB});
    handle(msg::Back{});
    take();
    handle(msg::Go{target});
    expect_no_calls();
    EXPECT_EQ(tabs().active_tab().history, (std::vector<std::string>{kHome, kA, kB}));
    // Cursor 1 is kA, where the earlier Back left it.
    EXPECT_EQ(tabs().active_tab().cursor, 1u);
  }
}

TEST_F(TabArms, TheTwoReportsOfAShellLoadLeaveTheHistoryAlone) {
  handle(msg::Go{kA});
  take();

  arrive(kA);
  EXPECT_FALSE(tabs().shell_nav);
  EXPECT_EQ(tabs().active_tab().history, (std::vector<std::string>{kHome, kA}));
  // The page now shows an outside site: the address, then the chrome without the desk.
  expect_calls(Calls{{}, {eval(js_set_url(kA))}, {}} + sync_calls(false));
  ASSERT_EQ(desk().history.size(), 1u);
  EXPECT_EQ(desk().history[0].url, kA);
  EXPECT_EQ(desk().history[0].title, "a.test") << "a shell load empties the title";
  EXPECT_EQ(desk().last_url, kA);

  arrive(kA);
  EXPECT_EQ(tabs().active_tab().history, (std::vector<std::string>{kHome, kA}));
  EXPECT_EQ(tabs().active_tab().cursor, 1u);
  EXPECT_EQ(desk().history.size(), 2u) << "every report is recorded";
  expect_calls(Calls{{}, {eval(js_set_url(kA))}, {}} + sync_calls(false));
}

// Reports of kA after Back match the cursor's entry, so kB stays ahead and Forward loads it.
TEST_F(TabArms, TheReportsOfABackLoadKeepTheForwardList) {
  for (const auto& url : {kA, kB}) {
    handle(msg::Go{url});
    arrive(url);
    arrive(url);
  }
  take();
  handle(msg::Back{});
  EXPECT_EQ(take().page.front(), ViewCall::load(kA));
  arrive(kA);
  arrive(kA);
  EXPECT_EQ(tabs().active_tab().history, (std::vector<std::string>{kHome, kA, kB}));
  EXPECT_EQ(tabs().active_tab().cursor, 1u);

  take();
  handle(msg::Forward{});
  EXPECT_EQ(take().page.front(), ViewCall::load(kB));
}

TEST_F(TabArms, ALinkInsideThePageIsEnteredWithThePreviousTitle) {
  handle(msg::Go{kA});
  arrive(kA);
  arrive(kA);
  handle(msg::Title{"Page A"});
  take();

  // A URL reached from inside the page is appended after the cursor and recorded with the title
  // the tab already had, Page A; its second report adds nothing.
  arrive(kC);
  EXPECT_EQ(tabs().active_tab().history, (std::vector<std::string>{kHome, kA, kC}));
  EXPECT_EQ(tabs().active_tab().cursor, 2u);
  ASSERT_FALSE(desk().history.empty());
  EXPECT_EQ(desk().history.back().url, kC);
  EXPECT_EQ(desk().history.back().title, "Page A");
  expect_calls(Calls{{}, {eval(js_set_url(kC))}, {}} + sync_calls(false));

  arrive(kC);
  EXPECT_EQ(tabs().active_tab().history.size(), 3u);
}

TEST_F(TabArms, AReportDuringAShellLoadOnlyClearsTheFlag) {
  handle(msg::Go{kA});
  arrive(kB);  // a redirect reported before the shell's own URL
  EXPECT_FALSE(tabs().shell_nav);
  EXPECT_EQ(tabs().active_tab().history, (std::vector<std::string>{kHome, kA}));
  // Without the flag, the redirect target now becomes a new entry.
  arrive(kB);
  EXPECT_EQ(tabs().active_tab().history, (std::vector<std::string>{kHome, kA, kB}));
}

}  // namespace
}  // namespace selkan::testing
