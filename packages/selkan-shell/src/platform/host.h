#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "layout.h"
#include "msg.h"

namespace selkan {

// One web view as the core drives it. Failures are swallowed by the backend.
class WebView {
 public:
  virtual ~WebView() = default;
  virtual void load(const std::string& url) = 0;
  virtual void eval(const std::string& script) = 0;  // fire and forget
  virtual void set_bounds(const Rect& bounds) = 0;
  virtual void set_zoom(double factor) = 0;
  // The URL of the document the view shows at this moment, not of one it has only begun to load:
  // whether the user's desk may be handed to that document is decided on it. The shell's own
  // pages are reported in the internal-origin form.
  virtual std::string url() const = 0;
};

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

class Window {
 public:
  virtual ~Window() = default;
  virtual double scale_factor() const = 0;
  virtual PhysicalSize inner_size() const = 0;
};

// Posts a message into the main loop from any thread; false once the loop has ended.
// Copies share the same queue and keep each producer's posting order.
class EventProxy {
 public:
  explicit EventProxy(std::function<bool(Msg)> post) : post_(std::move(post)) {}
  bool post(Msg message) const { return post_(std::move(message)); }

 private:
  std::function<bool(Msg)> post_;
};

struct Resized {
  PhysicalSize size;
};
struct CloseRequested {};
using LoopEvent = std::variant<Resized, CloseRequested, Msg>;

// What the loop does after an event: wait for the next one, or exit with a code.
struct ControlFlow {
  std::optional<int> exit_code;
};

}  // namespace selkan
