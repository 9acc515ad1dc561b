#include "ipc.h"

#include <type_traits>
#include <utility>

#include "nav.h"

namespace selkan {
namespace {

// Messages are flat objects. The limit keeps deeply nested input from building a value whose
// copy or destruction would recurse past the end of the stack.
constexpr int kMaxNesting = 64;

std::optional<Json> parse_document(std::string_view text) {
  // JSON text never holds a raw NUL, but the library's reader takes one for the end of input
  // and would accept a document followed by a NUL and anything at all.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  bool too_deep = false;
  auto limit_nesting = [&too_deep](int depth, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start ||
                       event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxNesting) too_deep = true;
    return !too_deep;
  };
  Json document = Json::parse(text.begin(), text.end(), limit_nesting, /*allow_exceptions=*/false);
  if (too_deep || document.is_discarded()) return std::nullopt;
  return document;
}

const Json* member(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> string_arg(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// A JSON number written without fraction or exponent whose value fits 64 unsigned bits.
std::optional<std::uint64_t> non_negative_integer_arg(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_number_unsigned()) return value->get<std::uint64_t>();
  // "-0" arrives as a signed zero.
  if (value->is_number_integer() && value->get<std::int64_t>() == 0) return 0;
  return std::nullopt;
}

std::optional<double> number_arg(const Json& object, const char* key) {
  const Json* value = member(object, key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<Msg> command(const std::string& cmd, const Json& args) {
  if (cmd == "go") {
    if (auto url = string_arg(args, "url")) return msg::Go{std::move(*url)};
    return std::nullopt;
  }
  if (cmd == "home") return msg::Home{};
  if (cmd == "back") return msg::Back{};
  if (cmd == "forward") return msg::Forward{};
  if (cmd == "reload") return msg::Reload{};
  if (cmd == "pane") {
    if (auto id = string_arg(args, "id")) return msg::Pane{std::move(*id)};
    return std::nullopt;
  }
  if (cmd == "settings") return msg::Pane{"settings"};
  if (cmd == "newtab") return msg::NewTab{};
  if (cmd == "closetab") return msg::CloseTab{non_negative_integer_arg(args, "id")};
  if (cmd == "selecttab") {
    if (auto id = non_negative_integer_arg(args, "id")) return msg::SelectTab{*id};
    return std::nullopt;
  }
  if (cmd == "star") return msg::Star{};
  if (cmd == "showfind") return msg::ShowFind{};
  if (cmd == "find") return msg::Find{string_arg(args, "q").value_or("")};
  if (cmd == "focusurl") return msg::FocusUrl{};
  if (cmd == "zoomin") return msg::ZoomIn{};
  if (cmd == "zoomout") return msg::ZoomOut{};
  if (cmd == "zoomreset") return msg::ZoomReset{};
  if (cmd == "earn-toggle") return msg::EarnToggle{};
  if (cmd == "earn-submit") return msg::EarnSubmit{};
  if (cmd == "desk") return msg::RequestDesk{};
  if (cmd == "zoomset") {
    if (auto factor = number_arg(args, "factor")) return msg::ZoomSet{*factor};
    return std::nullopt;
  }
  if (cmd == "pref") {
    auto key = string_arg(args, "key");
    if (!key) return std::nullopt;
    const Json* value = member(args, "value");
    return msg::SetPref{std::move(*key), value ? *value : Json()};
  }
  if (cmd == "clear") {
    if (auto what = string_arg(args, "what")) return msg::Clear{std::move(*what)};
    return std::nullopt;
  }
  return std::nullopt;
}

// What the injected key handler posts; documents outside the internal host may cause only these.
bool key_handler_message(const Msg& message) {
  return std::visit(
      [](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        return std::is_same_v<T, msg::Back> || std::is_same_v<T, msg::Forward> ||
               std::is_same_v<T, msg::NewTab> || std::is_same_v<T, msg::CloseTab> ||
               std::is_same_v<T, msg::FocusUrl> || std::is_same_v<T, msg::Reload> ||
               std::is_same_v<T, msg::ShowFind> || std::is_same_v<T, msg::Star> ||
               std::is_same_v<T, msg::Pane> || std::is_same_v<T, msg::ZoomIn> ||
               std::is_same_v<T, msg::ZoomOut> || std::is_same_v<T, msg::ZoomReset>;
      },
      message);
}

}  // namespace

std::optional<Msg> parse_ipc(std::string_view text) {
  const std::optional<Json> document = parse_document(text);
  if (!document || !document->is_object()) return std::nullopt;
  const Json* cmd = member(*document, "cmd");
  if (cmd == nullptr || !cmd->is_string()) return std::nullopt;
  return command(cmd->get_ref<const std::string&>(), *document);
}

bool sender_allowed(std::string_view document_url, const Msg& message) {
  return key_handler_message(message) || is_internal_host(document_url);
}

}  // namespace selkan
