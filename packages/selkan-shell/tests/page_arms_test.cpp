#include <algorithm>
#include <fstream>

#include "log.h"
#include "shell_fixture.h"

namespace selkan::testing {
namespace {

const std::string kChain = R"({"block":12,"hash":"0xab"})";
const std::string kChainScript =
    R"(window.__setChain && window.__setChain({"block":12,"hash":"0xab"}); )"
    R"(window.__ingestChain && window.__ingestChain({"block":12,"hash":"0xab"});)";
const std::string kOutside = "https://news.test/story";
// Mentions the internal host, so it counts as internal for bookkeeping, but is a foreign document.
const std::string kLookalike = "https://evil.test/?next=http://selkan.localhost/home.html";
const std::string kHistoryPane = std::string(INTERNAL_ORIGIN) + "history.html";

using PageArms = Shell;

TEST_F(PageArms, ChainIsKeptAndPushedToPageAndToolbarOnly) {
  handle(msg::Chain{kChain});
  EXPECT_EQ(context().chain_json, kChain);
  expect_calls({{}, {eval(kChainScript)}, {eval(kChainScript)}});

  handle(msg::Chain{"{}"});
  EXPECT_EQ(context().chain_json, "{}");
}

TEST_F(PageArms, AnInternalPageGetsTheCachedChainThenTheDesk) {
  handle(msg::Chain{kChain});
  handle(msg::Pane{"history"});
  take();

  arrive(kHistoryPane);
  expect_calls(Calls{{},
                     {eval(js_set_url(kHistoryPane)), eval(kChainScript)},
                     {eval(kChainScript), eval(js_set_desk(snapshot(desk())))}} +
               sync_calls(true));
  EXPECT_TRUE(desk().history.empty()) << "internal pages are never recorded";
}

TEST_F(PageArms, AnInternalPageBeforeAnyChainGetsOnlyTheDesk) {
  handle(msg::Pane{"history"});
  take();
  arrive(kHistoryPane);
  expect_calls(Calls{{}, {eval(js_set_url(kHistoryPane))}, {eval(js_set_desk(snapshot(desk())))}} +
               sync_calls(true));
}

TEST_F(PageArms, AnOutsidePageGetsNoChainOnItsReport) {
  handle(msg::Chain{kChain});
  take();
  arrive(kOutside);
  expect_calls(Calls{{}, {eval(js_set_url(kOutside))}, {}} + sync_calls(false));
}

TEST_F(PageArms, NoDeskSnapshotEverReachesAForeignDocument) {
  struct Case {
    const char* name;
    Msg message;
  };
  const Case cases[] = {
      {"full sync", msg::Title{"t"}},
      {"desk request", msg::RequestDesk{}},
      {"report of a look-alike URL", msg::PageUrl{kLookalike}},
      {"report of an outside URL", msg::PageUrl{kOutside}},
      {"preference", msg::SetPref{"restore_last", true}},
      {"zoom set", msg::ZoomSet{1.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& shown : {kOutside, kLookalike, std::string("about:blank"), std::string()}) {
      SCOPED_TRACE(shown);
      start(Desk::load());
      handle(msg::Chain{kChain});
      page->set_url(shown);
      take();
      handle(c.message);
      const Calls calls = take();
      EXPECT_EQ(std::count_if(calls.page.begin(), calls.page.end(), is_desk_push), 0);
    }
    // The same message while the shell's own page is shown does carry the desk.
    start(Desk::load());
    page->set_url(kHistoryPane);
    take();
    handle(c.message);
    const Calls calls = take();
    EXPECT_GE(std::count_if(calls.page.begin(), calls.page.end(), is_desk_push), 1);
  }
}

TEST_F(PageArms, TheDocumentShownIsAskedForAtEveryPush) {
  page->set_url(kHome);
  handle(msg::RequestDesk{});
  expect_calls({{}, {}, {eval(js_set_desk(snapshot(desk())))}});

  page->set_url(kOutside);
  handle(msg::RequestDesk{});
  expect_no_calls();

  page->set_url("https://selkan.localhost/history.html");
  handle(msg::RequestDesk{});
  EXPECT_EQ(take().page.size(), 1u);
}

TEST_F(PageArms, SingleScriptArms) {
  struct Case {
    const char* name;
    Msg message;
    bool on_toolbar;  // else on the page view
    std::string script;
  };
  const Case cases[] = {
      {"reload", msg::Reload{}, false, "location.reload()"},
      {"show find", msg::ShowFind{}, true, "window.__showFind && window.__showFind()"},
      {"focus url", msg::FocusUrl{}, true, "window.__focusUrl && window.__focusUrl()"},
      {"find", msg::Find{"needle"}, false,
       R"(window.find("needle", false, false, true, false, false, false))"},
      {"find with a quote", msg::Find{R"(say "hi")"}, false,
       R"(window.find("say \"hi\"", false, false, true, false, false, false))"},
      {"find with a script end", msg::Find{"</script>\\"}, false,
       R"(window.find("</script>\\", false, false, true, false, false, false))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handle(c.message);
    if (c.on_toolbar) {
      expect_calls({{}, {eval(c.script)}, {}});
    } else {
      expect_calls({{}, {}, {eval(c.script)}});
    }
  }
}

TEST_F(PageArms, SyncChromeGoesToolbarThenDeskThenZoomOnAllThree) {
  handle(msg::Title{"ignored on an internal page"});
  const std::string zoom = "window.__setZoom && window.__setZoom(100,true); window.__selkanCtrlScroll=true;";
  EXPECT_EQ(*journal,
            (Journal{{"toolbar", eval(js_set_tabs(tabs().json()))},
                     {"toolbar", eval(R"(window.__setUrl && window.__setUrl("http://selkan.localhost/home.html"))")},
                     {"toolbar", eval("window.__setStar && window.__setStar(false)")},
                     {"page", eval(js_set_desk(snapshot(desk())))},
                     {"page", ViewCall::set_zoom(1.0)},
                     {"toolbar", eval(zoom)},
                     {"page", eval(zoom)},
                     {"sidebar", eval(zoom)}}));
  EXPECT_EQ(tabs().active_tab().title, "New Tab");
}

TEST_F(PageArms, ATitleIsKeptForOutsidePagesAndFullySynced) {
  handle(msg::Go{kOutside});
  arrive(kOutside);
  take();
  handle(msg::Title{"A long story about everything at once"});
  EXPECT_EQ(tabs().active_tab().title, "A long story about everything at once");
  expect_calls(sync_calls(false));
}

TEST_F(PageArms, ResizeSetsTheBoundsInLogicalPixelsSidebarFirst) {
  struct Case {
    double scale;
    PhysicalSize size;
    Rect sidebar, toolbar, page;
  };
  const Case cases[] = {
      {1.5, {1920, 1200}, {0, 0, 64, 800}, {64, 0, 1216, 56}, {64, 56, 1216, 744}},
      {1.0, {800, 600}, {0, 0, 64, 600}, {64, 0, 736, 56}, {64, 56, 736, 544}},
      {2.0, {0, 0}, {0, 0, 64, 0}, {64, 0, 200, 56}, {64, 56, 200, 200}},
      {2.0, {1601, 1201}, {0, 0, 64, 600.5}, {64, 0, 736.5, 56}, {64, 56, 736.5, 544.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size.width << "x" << c.size.height << " @" << c.scale);
    window->set_scale_factor(c.scale);
    take();
    EXPECT_FALSE(handle(Resized{c.size}).exit_code);
    EXPECT_EQ(*journal, (Journal{{"sidebar", ViewCall::set_bounds(c.sidebar)},
                                 {"toolbar", ViewCall::set_bounds(c.toolbar)},
                                 {"page", ViewCall::set_bounds(c.page)}}));
  }
}

TEST_F(PageArms, ACloseRequestIsLoggedAndExitsWithZero) {
  std::ifstream before(log_path(), std::ios::ate);
  const auto offset = before ? static_cast<std::streamoff>(before.tellg()) : 0;
  EXPECT_EQ(handle(CloseRequested{}).exit_code, 0);
  expect_no_calls();

  std::ifstream log_file(log_path());
  log_file.seekg(offset);
  std::string line, last;
  while (std::getline(log_file, line)) last = line;
  EXPECT_TRUE(last.ends_with("] CloseRequested")) << last;
}

TEST_F(PageArms, EveryOtherEventLeavesTheLoopWaiting) {
  for (const LoopEvent& event : {LoopEvent{Resized{{800, 600}}}, LoopEvent{Msg{msg::Go{"x"}}},
                                 LoopEvent{Msg{msg::Chain{"{}"}}}}) {
    EXPECT_FALSE(handle(event).exit_code);
  }
}

}  // namespace
}  // namespace selkan::testing
