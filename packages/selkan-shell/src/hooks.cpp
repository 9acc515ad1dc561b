/*
 * Builds the JavaScript the shell evaluates in its pages. Each call takes the form "hook &&
 * hook(args)", so a page that lacks the hook skips it instead of throwing. Strings and JSON values
 * go through script_json, while booleans and numbers are written bare.
 */
#include "hooks.h"

namespace selkan {
namespace {

// Compact JSON fit to stand in a script. Bytes that are not UTF-8 become U+FFFD instead of
// throwing. U+2028 and U+2029 are written as escapes: older script engines end a string literal
// at them.
std::string script_json(const Json& value) {
  // An indent of -1 gives compact output. With ensure_ascii off, non-ASCII stays raw UTF-8, which
  // is why the line separators need their own escaping below.
  std::string text = value.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
  static constexpr std::string_view kLineSeparators[][2] = {{"\u2028", "\\u2028"},
                                                           {"\u2029", "\\u2029"}};
  for (const auto& [raw, escaped] : kLineSeparators) {
    for (auto pos = text.find(raw); pos != std::string::npos; pos = text.find(raw, pos)) {
      text.replace(pos, raw.size(), escaped);
      // Resuming after the inserted escape keeps the search from rescanning text it just wrote.
      pos += escaped.size();
    }
  }
  return text;
}

std::string call(std::string_view hook, std::string_view argument) {
  std::string script;
  // Room for both copies of the hook, the argument and the six bytes " && ", "(" and ")".
  script.reserve(2 * hook.size() + argument.size() + 16);
  script.append(hook).append(" && ").append(hook).append("(").append(argument).append(")");
  return script;
}

std::string_view boolean(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string js_set_url(std::string_view url) { return call("window.__setUrl", script_json(url)); }

std::string js_set_tabs(const Json& tabs) { return call("window.__setTabs", script_json(tabs)); }

std::string js_set_star(bool starred) { return call("window.__setStar", boolean(starred)); }

std::string js_set_desk(const Json& snapshot) {
  return call("window.__setDesk", script_json(snapshot));
}

// chain_json is inserted as given, so it must already be a JSON text that can stand in a script.
// The same text feeds two hooks.
std::string js_set_chain(std::string_view chain_json) {
  return call("window.__setChain", chain_json) + "; " +
         call("window.__ingestChain", chain_json) + ";";
}

std::string js_set_zoom(std::int64_t percent, bool show_zoom_chip, bool ctrl_scroll_zoom) {
  std::string arguments = std::to_string(percent);
  arguments.append(",").append(boolean(show_zoom_chip));
  // The Ctrl+scroll setting is a plain global assignment, made whether or not the zoom hook
  // exists.
  return call("window.__setZoom", arguments) + "; window.__selkanCtrlScroll=" +
         std::string(boolean(ctrl_scroll_zoom)) + ";";
}

std::string js_find(std::string_view query) {
  // Searches case-insensitively and forward, and wraps around at the end of the page.
  return "window.find(" + script_json(query) + ", false, false, true, false, false, false)";
}

}  // namespace selkan
