#pragma once

#include <string>
#include <string_view>

namespace selkan {

struct Desk;

inline constexpr std::string_view INTERNAL_HOST = "selkan.localhost";
inline constexpr std::string_view INTERNAL_ORIGIN = "http://selkan.localhost/";

// The URL the page view loads for a typed or stored navigation target.
std::string resolve_nav(std::string_view text);
std::string pane_url(std::string_view id);
std::string home_url(const Desk& desk);

// Bookkeeping test: the URL mentions the internal host anywhere or is a short form.
bool is_internal_url(std::string_view url);
// Trust test: scheme http or https and host exactly the internal host.
bool is_internal_host(std::string_view url);

}  // namespace selkan
