#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/host.h"

namespace selkan {

// The main loop without a window: one queue of loop events, filled from any thread, emptied by
// `run` on the calling thread one event at a time in the order the events were queued.
class FakeLoop {
 public:
  FakeLoop();

  // Posts `Msg` events; fails once `run` has returned.
  EventProxy proxy() const;
  // Queues a window event (resize, close request) from any thread.
  void push(LoopEvent event) const;

  // Hands each queued event to `handler`, waiting for more when the queue is empty, until the
  // handler asks to exit; returns that exit code. Events queued while the handler runs wait for
  // their turn.
  int run(const std::function<ControlFlow(LoopEvent)>& handler);

 private:
  struct Queue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<LoopEvent> events;
    bool ended = false;
  };
  std::shared_ptr<Queue> queue_;
};

}  // namespace selkan
