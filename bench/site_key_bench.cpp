#include "site_key.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

// SiteKey::from_url on the kinds of URL the desk records, each next to the reference of copying
// the same URL text into a std::string (one allocation for all but the shortest).

namespace {

constexpr std::array<std::string_view, 8> urls{
    "http://example.org/",
    "https://news.example.co.uk/world/2024/story.html?ref=home#comments",
    "https://user:secret@shop.example.com:8443/cart",
    "http://192.168.0.1:8080/admin",
    "http://[2001:db8::8a2e:370:7334]/",
    "https://b\xC3\xBC\x63her.example/",
    "selkan://settings/privacy",
    "about:blank",
};

void label(benchmark::State& state) { state.SetLabel(std::string(urls[state.range(0)])); }

void BM_CopyUrl(benchmark::State& state) {
  const std::string_view url = urls[state.range(0)];
  for (auto _ : state) {
    std::string copy(url);
    benchmark::DoNotOptimize(copy);
  }
  label(state);
}

void BM_FromUrl(benchmark::State& state) {
  const std::string_view url = urls[state.range(0)];
  for (auto _ : state) {
    auto key = selkan::SiteKey::from_url(url);
    benchmark::DoNotOptimize(key);
  }
  label(state);
}

BENCHMARK(BM_CopyUrl)->DenseRange(0, urls.size() - 1);
BENCHMARK(BM_FromUrl)->DenseRange(0, urls.size() - 1);

}  // namespace
