#pragma once

#include "platform/host.h"

namespace selkan {

// A window whose scale factor and inner size the test chooses.
class FakeWindow : public Window {
 public:
  FakeWindow(double scale_factor, PhysicalSize inner_size)
      : scale_factor_(scale_factor), inner_size_(inner_size) {}

  double scale_factor() const override { return scale_factor_; }
  PhysicalSize inner_size() const override { return inner_size_; }

  void set_scale_factor(double scale_factor) { scale_factor_ = scale_factor; }
  void set_inner_size(PhysicalSize size) { inner_size_ = size; }

 private:
  double scale_factor_;
  PhysicalSize inner_size_;
};

}  // namespace selkan
