#pragma once

#include <string_view>

namespace selkan {

// The script the backend injects into every document of the three views before the document's
// own scripts: it sets window.__selkanReady and posts the keyboard and Ctrl+wheel shortcuts.
std::string_view init_script();

}  // namespace selkan
