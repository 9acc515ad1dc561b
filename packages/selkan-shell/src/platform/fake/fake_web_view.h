#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace selkan {

// One call the core made on a view, as a test compares it.
struct ViewCall {
  enum class Kind { Load, Eval, Bounds, Zoom };
  Kind kind = Kind::Eval;
  std::string text;  // the URL of a load, the script of an eval
  Rect bounds;
  double zoom = 0;

  static ViewCall load(std::string url) { return {Kind::Load, std::move(url), {}, 0}; }
  static ViewCall eval(std::string script) { return {Kind::Eval, std::move(script), {}, 0}; }
  static ViewCall set_bounds(Rect rect) { return {Kind::Bounds, {}, rect, 0}; }
  static ViewCall set_zoom(double factor) { return {Kind::Zoom, {}, {}, factor}; }

  bool operator==(const ViewCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ViewCall& call);

// One call as it happened among the calls on several views.
struct NamedCall {
  std::string view;
  ViewCall call;
  bool operator==(const NamedCall&) const = default;
};

// The calls on every view that shares it, in the order they were made.
using Journal = std::vector<NamedCall>;

std::ostream& operator<<(std::ostream& out, const NamedCall& call);

// A web view that shows nothing and records every call in order, on its own and, when it has one,
// in a journal shared with other views. Like a real view, it keeps reporting the document it shows
// until the test says a new one has arrived (`set_url`): asking it to load changes nothing by
// itself.
class FakeWebView : public WebView {
 public:
  explicit FakeWebView(std::string url = {}, std::string name = {},
                       std::shared_ptr<Journal> journal = nullptr)
      : url_(std::move(url)), name_(std::move(name)), journal_(std::move(journal)) {}

  void load(const std::string& url) override { record(ViewCall::load(url)); }
  void eval(const std::string& script) override { record(ViewCall::eval(script)); }
  void set_bounds(const Rect& bounds) override { record(ViewCall::set_bounds(bounds)); }
  void set_zoom(double factor) override { record(ViewCall::set_zoom(factor)); }
  std::string url() const override { return url_; }

  void set_url(std::string url) { url_ = std::move(url); }
  const std::vector<ViewCall>& calls() const { return calls_; }
  // The calls recorded so far, forgetting them.
  std::vector<ViewCall> take_calls() { return std::exchange(calls_, {}); }

 private:
  void record(ViewCall call) {
    if (journal_) journal_->push_back({name_, call});
    calls_.push_back(std::move(call));
  }

  std::string url_;
  std::string name_;
  std::shared_ptr<Journal> journal_;
  std::vector<ViewCall> calls_;
};

}  // namespace selkan
