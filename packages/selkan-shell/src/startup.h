#pragma once

#include <functional>
#include <memory>

#include "dispatcher.h"

namespace selkan {

// Start-up once the window and the three views exist: loads the desk, opens the start URL,
// applies the zoom, starts the chain thread through `start_chain`, pushes the state once, and
// returns the dispatcher the main loop is to run.
std::unique_ptr<Dispatcher> start_browser(std::shared_ptr<Window> window, Views views,
                                          const std::function<void()>& start_chain);

}  // namespace selkan
