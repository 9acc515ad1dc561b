/*
 * Checks start_browser, which loads the saved desk, picks the start URL, builds a dispatcher over
 * the given views and then calls the chain-start callback once. Each test saves its own desk first
 * and reads the views' calls through the Shell fixture helpers. The page view is expected to get
 * an optional load, then the zoom, then the chain start, then the chrome sync.
 */
#include "startup.h"

#include <algorithm>

#include "shell_fixture.h"

namespace selkan::testing {
namespace {

const std::string kLast = "https://last.test/read";

class StartUp : public Shell {
 protected:
  // Left empty so no dispatcher exists until a test has saved its desk and called start_up.
  void SetUp() override {}

  // Starts the browser over the fake views; remembers how many calls the page view had seen
  // when the chain thread was asked to start.
  void start_up() {
    dispatcher = start_browser(window, {sidebar, toolbar, page}, [this] {
      ++chain_starts;
      page_calls_at_chain_start = page->calls().size();
    });
  }

  int chain_starts = 0;
  std::size_t page_calls_at_chain_start = 0;
};

TEST_F(StartUp, ChoosesTheStartUrlAndLoadsItOnlyWhenItIsNotTheHomePage) {
  struct Case {
    const char* name;
    void (*prepare)(Desk&);
    std::string start;
    bool loads;
  };
  const Case cases[] = {
      {"fresh desk", [](Desk&) {}, kHome, false},
      {"restore last", [](Desk& d) { d.prefs.restore_last = true; d.last_url = kLast; }, kLast, true},
      {"restore last without a last url", [](Desk& d) { d.prefs.restore_last = true; }, kHome, false},
      {"last url without restore", [](Desk& d) { d.last_url = kLast; }, kHome, false},
      {"outside home page", [](Desk& d) { d.prefs.homepage = " https://home.test/ "; },
       "https://home.test/", true},
      {"home page as a pane", [](Desk& d) { d.prefs.homepage = "selkan://wallet"; },
       std::string(INTERNAL_ORIGIN) + "wallet.html", true},
      {"home page in the loaded form", [](Desk& d) { d.prefs.homepage = kHome; }, kHome, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk desk;
    c.prepare(desk);
    desk.save();
    // Clears the calls left by the previous case before starting.
    take();
    chain_starts = 0;

    start_up();
    ASSERT_EQ(tabs().tabs.size(), 1u);
    EXPECT_EQ(tabs().active_tab().history, std::vector<std::string>{c.start});
    EXPECT_EQ(tabs().shell_nav, c.loads);
    EXPECT_TRUE(context().chain_json.empty());
    EXPECT_EQ(chain_starts, 1);

    Calls expected{{}, {}, {}};
    if (c.loads) expected.page.push_back(ViewCall::load(c.start));
    expected.page.push_back(ViewCall::set_zoom(1.0));
    EXPECT_EQ(page_calls_at_chain_start, expected.page.size()) << "chain starts after the zoom";
    expect_calls(expected + sync_calls(true));
  }
}

TEST_F(StartUp, TheFirstReportOfARestoredUrlOnlyClearsTheFlag) {
  Desk desk;
  desk.prefs.restore_last = true;
  desk.last_url = kLast;
  desk.save();
  start_up();
  ASSERT_TRUE(tabs().shell_nav);

  // The page view still reports kHome first; that report only clears the flag, and the later
  // report of kLast adds no entry.
  arrive(kHome);  // the page view was built on its way home
  EXPECT_FALSE(tabs().shell_nav);
  EXPECT_EQ(tabs().active_tab().history, std::vector<std::string>{kLast});
  arrive(kLast);
  EXPECT_EQ(tabs().active_tab().history, std::vector<std::string>{kLast});
}

TEST_F(StartUp, ClampsTheStoredZoomWithoutSavingIt) {
  struct Case {
    double stored, used;
    int percent;
  };
  // Stored zooms are clamped to 0.25 to 5.0 and rounded to two decimals for use, so 1.234 gives
  // 1.23, while the saved desk keeps the stored value.
  const Case cases[] = {{0.1, 0.25, 25}, {1.234, 1.23, 123}, {7, 5.0, 500}, {1.5, 1.5, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Desk desk;
    desk.prefs.zoom = c.stored;
    desk.save();
    take();

    start_up();
    EXPECT_EQ(context().zoom, c.used);
    EXPECT_EQ(Desk::load().prefs.zoom, c.stored);
    const Calls calls = take();
    ASSERT_FALSE(calls.page.empty());
    EXPECT_EQ(calls.page.front(), ViewCall::set_zoom(c.used));
    ASSERT_FALSE(calls.sidebar.empty());
    EXPECT_EQ(calls.sidebar.back(), eval(zoom_script(c.percent)));
  }
}

TEST_F(StartUp, AnOutsidePageShownAtStartGetsNoDesk) {
  page->set_url("https://home.test/");
  start_up();
  const Calls calls = take();
  EXPECT_EQ(std::count_if(calls.page.begin(), calls.page.end(), is_desk_push), 0);
}

}  // namespace
}  // namespace selkan::testing
