#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "desk.h"
#include "dispatcher.h"
#include "hooks.h"
#include "nav.h"
#include "platform/fake/fake_web_view.h"
#include "platform/fake/fake_window.h"
#include "scoped_env.h"

namespace selkan::testing {

inline const std::string kHome = std::string(INTERNAL_ORIGIN) + "home.html";

// LOCALAPPDATA and USERPROFILE point into a fresh folder for the life of this object, and the
// desk file exists there (holding the default desk), so no test touches another test's desk or
// the development desk beside the sources.
class TempProfile {
 public:
  TempProfile() {
    std::filesystem::create_directories(desk_file().parent_path());
    std::ofstream(desk_file()).put(' ');
    Desk{}.save();
  }
  ~TempProfile() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TempProfile(const TempProfile&) = delete;
  TempProfile& operator=(const TempProfile&) = delete;

  std::filesystem::path desk_file() const { return dir_ / "selkan" / "desk.json"; }
  std::string desk_text() const {
    std::ifstream in(desk_file(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static std::filesystem::path make_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "selkan-test-XXXXXX").string();
    return ::mkdtemp(pattern.data());
  }

  std::filesystem::path dir_ = make_dir();
  ScopedEnv local_app_data_{"LOCALAPPDATA", dir_.string()};
  ScopedEnv user_profile_{"USERPROFILE", dir_.string()};
};

// What the three views were told, each in its own order.
struct Calls {
  std::vector<ViewCall> sidebar, toolbar, page;

  Calls& operator+=(const Calls& more) {
    sidebar.insert(sidebar.end(), more.sidebar.begin(), more.sidebar.end());
    toolbar.insert(toolbar.end(), more.toolbar.begin(), more.toolbar.end());
    page.insert(page.end(), more.page.begin(), more.page.end());
    return *this;
  }
  friend Calls operator+(Calls a, const Calls& b) { return a += b; }
};

inline ViewCall eval(std::string script) { return ViewCall::eval(std::move(script)); }

// The calls `push_zoom` makes.
inline Calls zoom_calls(double zoom, const std::string& script) {
  return {{eval(script)}, {eval(script)}, {ViewCall::set_zoom(zoom), eval(script)}};
}

inline std::string zoom_script(int percent, bool chip = true, bool ctrl_scroll = true) {
  return js_set_zoom(percent, chip, ctrl_scroll);
}

// A dispatcher over fake views: the window is 1280 x 800 at scale 1, the page view shows `kHome`.
class Shell : public ::testing::Test {
 protected:
  TempProfile profile;
  std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>(1.0, PhysicalSize{1280, 800});
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<FakeWebView> sidebar =
      std::make_shared<FakeWebView>(std::string(INTERNAL_ORIGIN) + "sidebar.html", "sidebar", journal);
  std::shared_ptr<FakeWebView> toolbar =
      std::make_shared<FakeWebView>(std::string(INTERNAL_ORIGIN) + "toolbar.html", "toolbar", journal);
  std::shared_ptr<FakeWebView> page = std::make_shared<FakeWebView>(kHome, "page", journal);
  std::unique_ptr<Dispatcher> dispatcher;

  void SetUp() override { start(Desk::load()); }

  void start(Desk desk, double zoom = 1.0) {
    dispatcher = std::make_unique<Dispatcher>(
        Context{TabStrip(kHome), std::move(desk), zoom, {}, window, {sidebar, toolbar, page}});
  }

  ControlFlow handle(LoopEvent event) { return dispatcher->handle(std::move(event)); }
  const Context& context() const { return dispatcher->context(); }
  const TabStrip& tabs() const { return context().tabs; }
  const Desk& desk() const { return context().desk; }

  Calls take() {
    journal->clear();
    return {sidebar->take_calls(), toolbar->take_calls(), page->take_calls()};
  }

  // The page view arrives at `url` and reports it, the way it does at the start of a load and
  // again when the load has finished.
  void arrive(const std::string& url) {
    page->set_url(url);
    handle(msg::PageUrl{url});
  }

  // The calls `sync_chrome` makes for the present state; the desk goes to the page view only
  // when `desk_pushed`.
  Calls sync_calls(bool desk_pushed) const {
    const std::string url = tabs().current_url();
    Calls calls{{},
                {eval(js_set_tabs(tabs().json())), eval(js_set_url(url)),
                 eval(js_set_star(desk().is_starred(url)))},
                {}};
    if (desk_pushed) calls.page.push_back(eval(js_set_desk(snapshot(desk()))));
    const auto& prefs = desk().prefs;
    return calls + zoom_calls(context().zoom,
                              js_set_zoom(std::llround(context().zoom * 100), prefs.show_zoom_chip,
                                          prefs.ctrl_scroll_zoom));
  }

  void expect_calls(const Calls& expected) {
    const Calls actual = take();
    EXPECT_EQ(actual.sidebar, expected.sidebar) << "sidebar";
    EXPECT_EQ(actual.toolbar, expected.toolbar) << "toolbar";
    EXPECT_EQ(actual.page, expected.page) << "page";
  }

  void expect_no_calls() { expect_calls({}); }

  static bool is_desk_push(const ViewCall& call) {
    return call.text.rfind("window.__setDesk", 0) == 0;
  }
};

}  // namespace selkan::testing
