#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

#include "platform/host.h"

namespace selkan {

// The page view's callbacks; each only posts through its own copy of `proxy`:
// - a top-level navigation starting or redirected, and a finished load: `PageUrl`;
// - a new window asked for by a link or by script: `Go`, and no window is opened;
// - a new title: `Title`;
// - a download: saved into `downloads` under `filename_from_url`, never over an existing file.
void install_page_handlers(WebKitWebView* page, const EventProxy& proxy,
                           const std::filesystem::path& downloads);

}  // namespace selkan
