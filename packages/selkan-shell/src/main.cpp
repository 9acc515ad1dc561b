// The browser's entry point: the one place that wires the core to the GTK backend.
#include <pthread.h>

#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <variant>

#include "chain_thread.h"
#include "crash.h"
#include "downloads.h"
#include "layout.h"
#include "log.h"
#include "panic.h"
#include "platform/gtk/download_folder.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/main_loop.h"
#include "platform/gtk/views.h"
#include "startup.h"

namespace selkan {
namespace {

// An assembly step that cannot go on is logged first, then ends the program.
template <typename T>
std::shared_ptr<T> or_panic(std::variant<std::shared_ptr<T>, std::string> built,
                            const std::string& what) {
  if (auto* error = std::get_if<std::string>(&built)) {
    log(what + " failed: " + *error);
    panic(what + ": " + *error);
  }
  return std::get<std::shared_ptr<T>>(std::move(built));
}

void chain_thread_entry(const EventProxy& proxy) {
  pthread_setname_np(pthread_self(), "dad-rpc");
  SignalStack signal_stack;
  try {
    run_chain_thread([&proxy](std::string json) { return proxy.post(msg::Chain{std::move(json)}); },
                     [](std::string_view line) { log(line); });
  } catch (const Panic&) {
    // Already recorded by the panic hook; only this thread ends.
  }
}

void start_chain(const EventProxy& proxy) {
  try {
    std::thread(chain_thread_entry, proxy).detach();
  } catch (const std::system_error&) {
    // Without a thread the browser runs without the chain feed.
  }
}

int run() {
  install();
  log("selkan starting");
  setup_logging();

  MainLoop loop;
  const auto window =
      or_panic(GtkHostWindow::create([&loop](LoopEvent event) { loop.post_event(std::move(event)); }),
               "window");
  log("window created");

  const PhysicalSize size = window->inner_size();
  const double scale = window->scale_factor();
  const auto bounds = layout(size.width / scale, size.height / scale);

  const auto sidebar = or_panic(build_sidebar(*window, bounds[0], loop.proxy()), "sidebar");
  log("sidebar ok");
  const auto toolbar = or_panic(build_toolbar(*window, *sidebar, bounds[1], loop.proxy()), "toolbar");
  log("toolbar ok");
  const auto downloads = downloads_dir(desktop_download_folder());
  const auto page = or_panic(build_page(*window, bounds[2], loop.proxy(), downloads), "page");
  log("page ok, entering loop");

  const auto dispatcher = start_browser(window, Views{sidebar, toolbar, page},
                                        [&loop] { start_chain(loop.proxy()); });
  return loop.run(*dispatcher);
}

}  // namespace
}  // namespace selkan

int main() { return selkan::run(); }
