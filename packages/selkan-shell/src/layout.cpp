#include "layout.h"

#include <algorithm>
#include <cmath>

namespace selkan {
namespace {

constexpr double kSidebarWidth = 64;
constexpr double kToolbarHeight = 56;
constexpr double kMinContent = 200;

constexpr std::array<double, 17> kLadder = {0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                            1.25, 1.5,  1.75, 2.0, 2.5,  3.0, 4.0, 5.0};
constexpr double kMinZoom = kLadder.front();
constexpr double kMaxZoom = kLadder.back();
// A factor within this distance of a level counts as that level, so stepping never stalls on
// a factor that is a hair off its level.
constexpr double kStepSlack = 0.001;

}  // namespace

std::array<Rect, 3> layout(double width, double height) {
  const double content_width = std::max(width - kSidebarWidth, kMinContent);
  return {Rect{0, 0, kSidebarWidth, height},
          Rect{kSidebarWidth, 0, content_width, kToolbarHeight},
          Rect{kSidebarWidth, kToolbarHeight, content_width,
               std::max(height - kToolbarHeight, kMinContent)}};
}

double zoom_in(double z) {
  const double from = z + kStepSlack;
  const auto next = std::find_if(kLadder.begin(), kLadder.end(), [&](double l) { return l > from; });
  return next == kLadder.end() ? kMaxZoom : *next;
}

double zoom_out(double z) {
  const double from = z - kStepSlack;
  const auto next = std::find_if(kLadder.rbegin(), kLadder.rend(), [&](double l) { return l < from; });
  return next == kLadder.rend() ? kMinZoom : *next;
}

double clamp_zoom(double z) {
  if (!std::isfinite(z)) return 1.0;
  // std::round rounds halves away from zero, on the float product as it stands.
  return std::clamp(std::round(z * 100) / 100, kMinZoom, kMaxZoom);
}

}  // namespace selkan
