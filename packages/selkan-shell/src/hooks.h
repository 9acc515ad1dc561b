#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "json.h"

namespace selkan {

// Scripts the shell evaluates in its pages. Every datum is embedded as compact JSON.
std::string js_set_url(std::string_view url);
std::string js_set_tabs(const Json& tabs);
std::string js_set_star(bool starred);
std::string js_set_desk(const Json& snapshot);
std::string js_set_chain(std::string_view chain_json);
std::string js_set_zoom(std::int64_t percent, bool show_zoom_chip, bool ctrl_scroll_zoom);
std::string js_find(std::string_view query);

inline constexpr std::string_view JS_SHOW_FIND = "window.__showFind && window.__showFind()";
inline constexpr std::string_view JS_FOCUS_URL = "window.__focusUrl && window.__focusUrl()";
inline constexpr std::string_view JS_RELOAD = "location.reload()";

}  // namespace selkan
