/*
 * Routes each main-loop event: a resize lays out the three web views again, a close request
 * returns ControlFlow{0}, and every other event is a message handed to its arms::on overload.
 */
#include "dispatcher.h"

#include <utility>

#include "arms.h"
#include "log.h"

namespace selkan {
namespace {

void resize(Context& context, PhysicalSize size) {
  // Layout works in logical units: 2000x1200 pixels at scale 2 become 1000x600.
  const double scale = context.window->scale_factor();
  const auto [sidebar, toolbar, page] = layout(size.width / scale, size.height / scale);
  context.views.sidebar->set_bounds(sidebar);
  context.views.toolbar->set_bounds(toolbar);
  context.views.page->set_bounds(page);
}

}  // namespace

Dispatcher::Dispatcher(Context context) : context_(std::move(context)) {}

ControlFlow Dispatcher::handle(LoopEvent event) {
  if (auto* resized = std::get_if<Resized>(&event)) {
    resize(context_, resized->size);
  } else if (std::holds_alternative<CloseRequested>(event)) {
    log("CloseRequested");
    return ControlFlow{0};
  } else {
    std::visit([this](const auto& message) { arms::on(context_, message); }, std::get<Msg>(event));
  }
  return ControlFlow{};
}

}  // namespace selkan
