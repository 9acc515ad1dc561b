// TabStrip::json with 50 tabs, next to a plain copy of the same strip: the ratio is what building
// the tabs JSON (labels included) costs against merely duplicating the strip's data.
#include <benchmark/benchmark.h>

#include <string>

#include "tabs.h"

namespace selkan {
namespace {

TabStrip fifty_tabs() {
  TabStrip strip("http://selkan.localhost/home.html");
  for (int i = 1; i < 50; ++i) {
    const std::string site = "https://site" + std::to_string(i) + ".example";
    strip.new_tab(site + "/");
    strip.navigate(site + "/articles/" + std::to_string(i) + "?ref=toolbar");
    if (i % 3 != 0) strip.set_title("Article number " + std::to_string(i) + " — a title longer than the label");
  }
  return strip;
}

void BM_CopyStripReference(benchmark::State& state) {
  const TabStrip strip = fifty_tabs();
  for (auto _ : state) {
    TabStrip copy = strip;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyStripReference);

void BM_TabStripJson(benchmark::State& state) {
  const TabStrip strip = fifty_tabs();
  for (auto _ : state) {
    Json tabs = strip.json();
    benchmark::DoNotOptimize(tabs);
  }
}
BENCHMARK(BM_TabStripJson);

}  // namespace
}  // namespace selkan
