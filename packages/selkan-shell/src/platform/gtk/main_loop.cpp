#include "platform/gtk/main_loop.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <atomic>
#include <csignal>
#include <optional>

namespace selkan {

struct LoopQueue {
  GAsyncQueue* events = g_async_queue_new_full([](gpointer event) {
    delete static_cast<LoopEvent*>(event);
  });
  std::atomic<bool> open{true};
  // Set while a drain is scheduled, so a burst of posts costs one idle callback.
  std::atomic<bool> drain_scheduled{false};
  Dispatcher* dispatcher = nullptr;  // main thread only
  bool draining = false;             // main thread only
  std::optional<int> exit_code;      // main thread only

  LoopQueue() = default;
  LoopQueue(const LoopQueue&) = delete;
  LoopQueue& operator=(const LoopQueue&) = delete;
  ~LoopQueue() { g_async_queue_unref(events); }
};

namespace {

using QueueRef = std::shared_ptr<LoopQueue>;

gboolean drain(gpointer data) {
  LoopQueue& queue = **static_cast<QueueRef*>(data);
  queue.drain_scheduled.store(false);
  // Events posted during start-up wait for the dispatcher; `run` drains them first thing. A drain
  // reached from a nested main loop inside the dispatcher leaves them to the drain already running,
  // so the dispatcher is never entered twice.
  if (queue.dispatcher == nullptr || queue.draining) return G_SOURCE_REMOVE;
  queue.draining = true;
  while (auto* raw = static_cast<LoopEvent*>(g_async_queue_try_pop(queue.events))) {
    std::unique_ptr<LoopEvent> event(raw);
    if (!queue.open.load()) continue;
    const ControlFlow flow = queue.dispatcher->handle(std::move(*event));
    if (flow.exit_code) {
      queue.exit_code = flow.exit_code;
      queue.open.store(false);
      gtk_main_quit();
    }
  }
  queue.draining = false;
  return G_SOURCE_REMOVE;
}

void schedule_drain(const QueueRef& queue) {
  if (!queue->drain_scheduled.exchange(true)) {
    g_idle_add_full(G_PRIORITY_DEFAULT, drain, new QueueRef(queue),
                    [](gpointer data) { delete static_cast<QueueRef*>(data); });
  }
}

bool push(const QueueRef& queue, LoopEvent event) {
  if (!queue->open.load()) return false;
  g_async_queue_push(queue->events, new LoopEvent(std::move(event)));
  schedule_drain(queue);
  return true;
}

gboolean on_termination_signal(gpointer data) {
  push(*static_cast<QueueRef*>(data), CloseRequested{});
  return G_SOURCE_CONTINUE;
}

void close_on(int signal_number, const QueueRef& queue) {
  g_unix_signal_add_full(G_PRIORITY_HIGH, signal_number, on_termination_signal, new QueueRef(queue),
                         [](gpointer data) { delete static_cast<QueueRef*>(data); });
}

}  // namespace

MainLoop::MainLoop() : queue_(std::make_shared<LoopQueue>()) {
  close_on(SIGINT, queue_);
  close_on(SIGTERM, queue_);
}

EventProxy MainLoop::proxy() const {
  return EventProxy([queue = queue_](Msg message) { return push(queue, std::move(message)); });
}

void MainLoop::post_event(LoopEvent event) const { push(queue_, std::move(event)); }

int MainLoop::run(Dispatcher& dispatcher) {
  queue_->dispatcher = &dispatcher;
  schedule_drain(queue_);
  gtk_main();
  queue_->dispatcher = nullptr;
  return queue_->exit_code.value_or(0);
}

}  // namespace selkan
