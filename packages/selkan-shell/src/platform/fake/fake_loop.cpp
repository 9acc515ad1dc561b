/*
 * Builds the fake loop on one shared queue. The proxy's lambda keeps its own shared_ptr, so
 * posting through it stays valid after the FakeLoop is gone. Once run has returned, the ended flag
 * makes those posts fail.
 */
#include "platform/fake/fake_loop.h"

namespace selkan {

FakeLoop::FakeLoop() : queue_(std::make_shared<Queue>()) {}

EventProxy FakeLoop::proxy() const {
  return EventProxy([queue = queue_](Msg message) {
    {
      std::lock_guard lock(queue->mutex);
      if (queue->ended) return false;
      queue->events.emplace_back(std::move(message));
    }
    queue->ready.notify_one();
    return true;
  });
}

void FakeLoop::push(LoopEvent event) const {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->events.push_back(std::move(event));
  }
  queue_->ready.notify_one();
}

int FakeLoop::run(const std::function<ControlFlow(LoopEvent)>& handler) {
  for (;;) {
    LoopEvent event;
    {
      std::unique_lock lock(queue_->mutex);
      // The predicate rechecks the queue, so a spurious wakeup never pops from an empty deque.
      queue_->ready.wait(lock, [&] { return !queue_->events.empty(); });
      event = std::move(queue_->events.front());
      queue_->events.pop_front();
    }
    // The handler runs with the lock released, so it can queue events itself without deadlock.
    if (const auto exit_code = handler(std::move(event)).exit_code) {
      std::lock_guard lock(queue_->mutex);
      queue_->ended = true;
      queue_->events.clear();
      return *exit_code;
    }
  }
}

}  // namespace selkan
