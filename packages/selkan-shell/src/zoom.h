#pragma once

#include <cstdint>

#include "dispatcher.h"

namespace selkan {

// A zoom factor as the pages show it: percent, halves rounded away from zero.
std::int64_t zoom_percent(double zoom);

// Applies the context's zoom to the page view and announces it, with the two zoom preferences,
// to all three pages.
void push_zoom(Context& context);

// Makes `zoom` the context's factor, stores it in the desk (saved) and pushes it.
void set_zoom(Context& context, double zoom);

}  // namespace selkan
