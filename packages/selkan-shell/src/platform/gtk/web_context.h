#pragma once

#include <webkit2/webkit2.h>

namespace selkan {

// The one web context of the three views, prepared on first use: web processes sandboxed, and
// the "selkan" scheme served by `serve`, secure and CORS-enabled.
WebKitWebContext* web_context();

}  // namespace selkan
