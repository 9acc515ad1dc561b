#include "platform/gtk/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "shell_fixture.h"

namespace selkan {
namespace {

class MainLoopTest : public testing::Shell {};

// Chain messages from two threads at once, then a close request: the dispatcher must see every
// message, each producer's in the order it posted them, and the loop must end with its code.
TEST_F(MainLoopTest, DeliversEveryMessageInPostingOrderThenEnds) {
  constexpr int kProducers = 2;
  constexpr int kPerProducer = 2000;
  const auto feed = [](int producer, int n) {
    return "[" + std::to_string(producer) + "," + std::to_string(n) + "]";
  };

  MainLoop loop;
  const EventProxy proxy = loop.proxy();
  std::thread closer([&] {
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
      producers.emplace_back([&, p] {
        for (int n = 0; n < kPerProducer; ++n) EXPECT_TRUE(proxy.post(msg::Chain{feed(p, n)}));
      });
    }
    for (auto& producer : producers) producer.join();
    loop.post_event(CloseRequested{});
  });
  const int code = loop.run(*dispatcher);
  closer.join();

  EXPECT_EQ(code, 0);
  EXPECT_FALSE(proxy.post(msg::Home{}));
  std::vector<int> next(kProducers, 0);
  int delivered = 0;
  for (const ViewCall& call : toolbar->calls()) {
    for (int p = 0; p < kProducers; ++p) {
      if (next[p] < kPerProducer && call.text == js_set_chain(feed(p, next[p]))) {
        ++next[p];
        ++delivered;
      }
    }
  }
  EXPECT_EQ(delivered, kProducers * kPerProducer);
}

}  // namespace
}  // namespace selkan
