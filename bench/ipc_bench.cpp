// parse_ipc on the messages pages post most, next to the JSON library's own parse of the same
// texts: the ratio is what the command table, the type rules and the guards cost on top.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ipc.h"

namespace selkan {
namespace {

const std::vector<std::string>& typical_messages() {
  static const std::vector<std::string> messages = {
      R"({"cmd":"go","url":"https://example.com/articles/2024/some-long-path?ref=toolbar&x=1"})",
      R"({"cmd":"newtab"})",
      R"({"cmd":"closetab","id":3})",
      R"({"cmd":"selecttab","id":12})",
      R"({"cmd":"pane","id":"wallet"})",
      R"({"cmd":"find","q":"selkan"})",
      R"({"cmd":"zoomset","factor":1.25})",
      R"({"cmd":"pref","key":"restore_last","value":true})",
      R"({"cmd":"desk"})",
      R"({"cmd":"clear","what":"history"})",
  };
  return messages;
}

void BM_JsonParseReference(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : typical_messages()) {
      Json document = Json::parse(text, nullptr, false);
      benchmark::DoNotOptimize(document);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typical_messages().size()));
}
BENCHMARK(BM_JsonParseReference);

void BM_ParseIpc(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : typical_messages()) {
      std::optional<Msg> message = parse_ipc(text);
      benchmark::DoNotOptimize(message);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typical_messages().size()));
}
BENCHMARK(BM_ParseIpc);

}  // namespace
}  // namespace selkan
