#pragma once

#include <array>

namespace selkan {

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// Sidebar, toolbar and page rectangles for a logical inner size.
std::array<Rect, 3> layout(double width, double height);

double zoom_in(double z);
double zoom_out(double z);
double clamp_zoom(double z);

}  // namespace selkan
