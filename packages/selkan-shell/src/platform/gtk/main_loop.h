#pragma once

#include <memory>

#include "dispatcher.h"
#include "platform/host.h"

namespace selkan {

struct LoopQueue;

// The GTK main loop seen as the core's event loop: one thread-safe queue of loop events drained
// on the main context in posting order, handed one at a time to the dispatcher.
class MainLoop {
 public:
  MainLoop();

  // For producers on any thread; posts fail once the loop has ended.
  EventProxy proxy() const;
  // Window events take the same queue, so they keep their place among the messages.
  void post_event(LoopEvent event) const;

  // Runs until the dispatcher asks to exit (SIGINT and SIGTERM ask to close) and returns the
  // dispatcher's exit code.
  int run(Dispatcher& dispatcher);

 private:
  std::shared_ptr<LoopQueue> queue_;
};

}  // namespace selkan
