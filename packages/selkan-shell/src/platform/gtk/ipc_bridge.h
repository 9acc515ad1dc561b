#pragma once

#include <webkit2/webkit2.h>

#include "platform/host.h"

namespace selkan {

// A new user-content manager for one view (full reference): the init script in every document,
// and the page-to-shell channel. The handler lives in a private script world that web content
// cannot reach; the page's own world only gets window.ipc.postMessage, which raises a DOM event
// that the private world forwards with the document's own URL and whether it is the top document.
// Messages from subframes are dropped; the rest pass `parse_ipc` and the sender check against
// that URL and are posted through `proxy`.
WebKitUserContentManager* content_manager_with_ipc(EventProxy proxy);

}  // namespace selkan
