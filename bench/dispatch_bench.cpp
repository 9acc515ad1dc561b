#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "desk.h"
#include "dispatcher.h"
#include "hooks.h"
#include "nav.h"
#include "platform/fake/fake_web_view.h"
#include "platform/fake/fake_window.h"
#include "sync_chrome.h"

// The dispatcher over the fake backend, each figure next to the one step that dominates it,
// measured in the same run:
//   Go                     next to  building the toolbar's tabs script
//   PageUrl on a full desk next to  saving that desk
//   sync_chrome            next to  building the page's desk script

namespace selkan {
namespace {

const std::string kHome = std::string(INTERNAL_ORIGIN) + "home.html";

// The desk file lives in a fresh folder for the whole run, never beside the sources.
struct TempProfile {
  std::filesystem::path dir;
  TempProfile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "selkan-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    ::setenv("LOCALAPPDATA", dir.c_str(), 1);
    ::setenv("USERPROFILE", dir.c_str(), 1);
    std::filesystem::create_directories(dir / "selkan");
    std::ofstream(dir / "selkan" / "desk.json").put(' ');
  }
  ~TempProfile() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

void use_temp_profile() { static const TempProfile profile; }

// The desk at its limits: 400 history rows and 2000 visits, opted in, so every recording trims.
Desk full_desk() {
  Desk desk;
  desk.opt_in = true;
  for (int i = 0; i < 400; ++i) {
    const std::string host = "site" + std::to_string(i % 37) + ".example";
    desk.history.push_back({"https://" + host + "/article/" + std::to_string(i), "Article " + std::to_string(i),
                            host, 1700000000u + i});
  }
  for (int i = 0; i < 2000; ++i) {
    desk.visits.push_back({"site" + std::to_string(i % 37) + ".example", i % 3 != 0, 1700000000u + i});
  }
  for (int i = 0; i < 20; ++i) {
    desk.bookmarks.push_back({"https://bookmark" + std::to_string(i) + ".example/", "Bookmark", 1700000000u});
  }
  desk.last_url = desk.history.back().url;
  return desk;
}

struct Fakes {
  std::shared_ptr<FakeWebView> sidebar = std::make_shared<FakeWebView>(std::string(INTERNAL_ORIGIN) + "sidebar.html");
  std::shared_ptr<FakeWebView> toolbar = std::make_shared<FakeWebView>(std::string(INTERNAL_ORIGIN) + "toolbar.html");
  std::shared_ptr<FakeWebView> page;
  std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>(1.0, PhysicalSize{1280, 800});

  explicit Fakes(const std::string& shown) : page(std::make_shared<FakeWebView>(shown)) {}

  Context context(Desk desk, const std::string& start) const {
    return Context{TabStrip(start), std::move(desk), 1.0, {}, window, {sidebar, toolbar, page}};
  }
  void forget_calls() {
    sidebar->take_calls();
    toolbar->take_calls();
    page->take_calls();
  }
};

void BM_Go(benchmark::State& state) {
  use_temp_profile();
  const std::string urls[] = {"https://a.example/one", "https://b.example/two"};
  Fakes fakes(urls[0]);
  auto dispatcher = std::make_unique<Dispatcher>(fakes.context(full_desk(), urls[0]));
  std::size_t n = 0;
  for (auto _ : state) {
    dispatcher->handle(msg::Go{urls[++n % 2]});
    fakes.forget_calls();
    if (n % 4096 == 0) {  // keep the tab's history short, as a user's would be
      state.PauseTiming();
      dispatcher = std::make_unique<Dispatcher>(fakes.context(full_desk(), urls[0]));
      state.ResumeTiming();
    }
  }
}

void BM_GoReference_TabsScript(benchmark::State& state) {
  const TabStrip tabs("https://a.example/one");
  for (auto _ : state) {
    std::string script = js_set_tabs(tabs.json());
    benchmark::DoNotOptimize(script);
  }
}

void BM_PageUrlFullDesk(benchmark::State& state) {
  use_temp_profile();
  const std::string url = "https://news.example.org/story?id=42";
  Fakes fakes(url);
  Dispatcher dispatcher(fakes.context(full_desk(), url));
  for (auto _ : state) {
    dispatcher.handle(msg::PageUrl{url});
    fakes.forget_calls();
  }
  state.SetLabel(std::to_string(dispatcher.context().desk.history.size()) + " rows, " +
                 std::to_string(dispatcher.context().desk.visits.size()) + " visits");
}

void BM_PageUrlReference_DeskSave(benchmark::State& state) {
  use_temp_profile();
  Desk desk = full_desk();
  for (auto _ : state) desk.save();
}

void BM_SyncChromeInternalPage(benchmark::State& state) {
  use_temp_profile();
  Fakes fakes(kHome);
  Context context = fakes.context(full_desk(), kHome);
  for (auto _ : state) {
    sync_chrome(context);
    fakes.forget_calls();
  }
}

void BM_SyncChromeReference_DeskScript(benchmark::State& state) {
  const Desk desk = full_desk();
  for (auto _ : state) {
    std::string script = js_set_desk(snapshot(desk));
    benchmark::DoNotOptimize(script);
  }
}

BENCHMARK(BM_Go)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoReference_TabsScript)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageUrlFullDesk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageUrlReference_DeskSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncChromeInternalPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncChromeReference_DeskScript)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace selkan
