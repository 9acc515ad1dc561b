/*
 * Prints recorded view calls so test failures read clearly. For example, a bounds call prints as
 * "set_bounds(0, 40, 800 x 600)" and a journal entry as "toolbar.eval(...)".
 */
#include "platform/fake/fake_web_view.h"

namespace selkan {

std::ostream& operator<<(std::ostream& out, const ViewCall& call) {
  switch (call.kind) {
    case ViewCall::Kind::Load:
      return out << "load(" << call.text << ")";
    case ViewCall::Kind::Eval:
      return out << "eval(" << call.text << ")";
    case ViewCall::Kind::Bounds:
      return out << "set_bounds(" << call.bounds.x << ", " << call.bounds.y << ", "
                 << call.bounds.width << " x " << call.bounds.height << ")";
    case ViewCall::Kind::Zoom:
      return out << "set_zoom(" << call.zoom << ")";
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const NamedCall& call) {
  return out << call.view << "." << call.call;
}

}  // namespace selkan
