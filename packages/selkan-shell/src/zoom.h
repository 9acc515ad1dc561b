#pragma once

#include "dispatcher.h"

namespace selkan {

// Applies the context's zoom to the page view and announces it, with the two zoom preferences,
// to all three pages.
void push_zoom(Context& context);

}  // namespace selkan
