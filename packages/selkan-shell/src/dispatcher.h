#pragma once

#include <memory>
#include <string>

#include "desk.h"
#include "platform/host.h"
#include "tabs.h"

namespace selkan {

struct Views {
  std::shared_ptr<WebView> sidebar;
  std::shared_ptr<WebView> toolbar;
  std::shared_ptr<WebView> page;
};

// The state the dispatcher works on; owned by the main thread alone.
struct Context {
  TabStrip tabs;
  Desk desk;
  double zoom = 1.0;
  std::string chain_json;
  std::shared_ptr<Window> window;
  Views views;
};

// The single handler of the main loop.
class Dispatcher {
 public:
  explicit Dispatcher(Context context);
  ControlFlow handle(LoopEvent event);
  const Context& context() const { return context_; }

 private:
  Context context_;
};

}  // namespace selkan
