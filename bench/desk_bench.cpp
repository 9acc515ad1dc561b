#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "atomic_file.h"
#include "desk.h"
#include "desk_json.h"

// The desk file at its largest (400 history rows, 2000 visits, 50 receipts, 200 bookmarks), each
// figure next to nlohmann's own dump or parse of the same document, measured in the same run:
//   desk_to_json, save without and with the flush  next to  nlohmann dump(2)
//   desk_from_json, load                           next to  nlohmann parse
//   snapshot, record_nav                           next to  both

namespace selkan {
namespace {

Desk largest_desk() {
  Desk desk;
  desk.opt_in = true;
  for (int i = 0; i < 200; ++i) {
    desk.bookmarks.push_back({"https://shop" + std::to_string(i) + ".example.com/item?id=" + std::to_string(i),
                              "Bookmarked page number " + std::to_string(i), 1700000000u + i});
  }
  for (int i = 0; i < 400; ++i) {
    const std::string host = "news" + std::to_string(i % 41) + ".example.org";
    desk.history.push_back({"https://www." + host + "/2024/story-" + std::to_string(i) + ".html",
                            "A story \"" + std::to_string(i) + "\" \u2014 the news", host, 1700001000u + i});
  }
  for (int i = 0; i < 2000; ++i) {
    desk.visits.push_back({"news" + std::to_string(i % 41) + ".example.org", i % 4 != 0, 1700002000u + i});
  }
  for (std::uint64_t id = 60; id > 10; --id) {
    desk.receipts.push_back({id, 1700003000u + id, 40, 12, 40000, "queued"});
  }
  desk.pending_usdg_minor = u128{2000000} << 64;
  desk.next_receipt = 61;
  desk.prefs.zoom = 1.1;
  desk.last_url = desk.history.back().url;
  return desk;
}

// A fresh LOCALAPPDATA for the whole run whose desk file exists from the start, so the desk never
// goes to the development copy beside the sources.
struct BenchProfile {
  std::filesystem::path folder;
  Desk desk = largest_desk();

  BenchProfile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "selkan-desk-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    ::setenv("LOCALAPPDATA", pattern.c_str(), 1);
    std::filesystem::create_directories(folder / "selkan");
    if (!replace_file(folder / "selkan" / "desk.json", desk_to_json(desk))) std::abort();
  }
  ~BenchProfile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

const Desk& bench_desk() {
  static const BenchProfile profile;
  return profile.desk;
}

void BM_NlohmannDump(benchmark::State& state) {
  const Json document = Json::parse(desk_to_json(bench_desk()));
  for (auto _ : state) benchmark::DoNotOptimize(document.dump(2));
}

void BM_NlohmannParse(benchmark::State& state) {
  const std::string text = desk_to_json(bench_desk());
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
}

void BM_DeskToJson(benchmark::State& state) {
  const Desk& desk = bench_desk();
  for (auto _ : state) benchmark::DoNotOptimize(desk_to_json(desk));
}

void BM_SaveWithoutFlush(benchmark::State& state) {
  const Desk& desk = bench_desk();
  for (auto _ : state) replace_file(Desk::path(), desk_to_json(desk), Durability::Unflushed);
}

void BM_Save(benchmark::State& state) {
  Desk desk = bench_desk();
  for (auto _ : state) desk.save();
}

void BM_DeskFromJson(benchmark::State& state) {
  const std::string text = desk_to_json(bench_desk());
  for (auto _ : state) benchmark::DoNotOptimize(desk_from_json(text));
}

void BM_Load(benchmark::State& state) {
  bench_desk();
  for (auto _ : state) benchmark::DoNotOptimize(Desk::load());
}

void BM_Snapshot(benchmark::State& state) {
  const Desk& desk = bench_desk();
  for (auto _ : state) benchmark::DoNotOptimize(snapshot(desk));
}

// A recording at the limits: trims both lists, then saves with the flush.
void BM_RecordNav(benchmark::State& state) {
  Desk desk = bench_desk();
  for (auto _ : state) desk.record_nav("https://www.news7.example.org/2024/latest.html", "Latest");
}

BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeskToJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWithoutFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeskFromJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordNav)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace selkan
