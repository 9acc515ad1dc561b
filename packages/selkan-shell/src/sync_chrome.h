#pragma once

#include "dispatcher.h"

namespace selkan {

// Pushes the whole chrome state: tabs, address and star state to the toolbar, the desk to an
// internal page, and the zoom to all three views.
void sync_chrome(Context& context);

// Hands the page view a fresh desk snapshot, but only while the document it shows right now is
// one of the shell's own pages: the snapshot holds the user's history and bookmarks.
void push_desk(Context& context);

}  // namespace selkan
