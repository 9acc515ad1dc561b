#include <algorithm>
#include <thread>

#include "platform/fake/fake_loop.h"
#include "shell_fixture.h"

namespace selkan::testing {
namespace {

// A toolbar page whose tab hook posts a message at once, while the shell is still calling into it.
class EagerToolbar : public FakeWebView {
 public:
  explicit EagerToolbar(EventProxy proxy)
      : FakeWebView(std::string(INTERNAL_ORIGIN) + "toolbar.html"), proxy_(std::move(proxy)) {}
  void eval(const std::string& script) override {
    FakeWebView::eval(script);
    if (script.starts_with("window.__setTabs")) proxy_.post(msg::FocusUrl{});
  }

 private:
  EventProxy proxy_;
};

std::size_t index_of(const Msg& message) { return message.index(); }

class Loop : public Shell {
 protected:
  FakeLoop loop;
  int depth = 0;
  int deepest = 0;
  std::vector<std::size_t> handled;  // variant indexes of the messages, in handling order

  // Runs the loop over the dispatcher; `after` sees each message once it has been handled.
  int run(const std::function<void(const Msg&)>& after = [](const Msg&) {}) {
    return loop.run([&](LoopEvent event) {
      deepest = std::max(deepest, ++depth);
      const std::optional<Msg> message =
          std::holds_alternative<Msg>(event) ? std::optional(std::get<Msg>(event)) : std::nullopt;
      const ControlFlow flow = handle(std::move(event));
      if (message) {
        handled.push_back(message->index());
        after(*message);
      }
      --depth;
      return flow;
    });
  }
};

TEST_F(Loop, HandlesMessagesFromAnotherThreadInPostingOrder) {
  constexpr int kCount = 500;
  std::vector<std::string> expected{kHome};
  for (int i = 0; i < kCount; ++i) expected.push_back("https://e.test/" + std::to_string(i));

  std::thread producer([proxy = loop.proxy(), &expected, this] {
    for (int i = 1; i <= kCount; ++i) proxy.post(msg::Go{expected[i]});
    loop.push(CloseRequested{});
  });
  EXPECT_EQ(run(), 0);
  producer.join();

  std::vector<std::string> loads;
  for (const ViewCall& call : page->calls()) {
    if (call.kind == ViewCall::Kind::Load) loads.push_back(call.text);
  }
  EXPECT_EQ(loads, std::vector<std::string>(expected.begin() + 1, expected.end()));
  EXPECT_EQ(tabs().active_tab().history, expected);
  EXPECT_EQ(deepest, 1);
  EXPECT_FALSE(loop.proxy().post(msg::Home{})) << "the loop has ended";
}

TEST_F(Loop, AMessagePostedDuringHandlingWaitsForItsTurn) {
  auto eager = std::make_shared<EagerToolbar>(loop.proxy());
  dispatcher = std::make_unique<Dispatcher>(
      Context{TabStrip(kHome), Desk::load(), 1.0, {}, window, {sidebar, eager, page}});
  loop.proxy().post(msg::Go{"https://a.test/"});
  loop.proxy().post(msg::Reload{});

  EXPECT_EQ(run([&](const Msg& message) {
              if (std::holds_alternative<msg::FocusUrl>(message)) loop.push(CloseRequested{});
            }),
            0);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(handled, (std::vector<std::size_t>{index_of(msg::Go{}), index_of(msg::Reload{}),
                                               index_of(msg::FocusUrl{})}));
  const auto& calls = eager->calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_TRUE(calls[0].text.starts_with("window.__setTabs"));
  EXPECT_EQ(calls[4], eval(std::string(JS_FOCUS_URL))) << "handled after the sync that caused it";
}

}  // namespace
}  // namespace selkan::testing
