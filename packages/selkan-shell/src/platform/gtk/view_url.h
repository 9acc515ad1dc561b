#pragma once

#include <string>
#include <string_view>

namespace selkan {

// The views cannot serve "http" themselves, so the shell's pages really live under the custom
// scheme: "http://selkan.localhost/..." in the core is "selkan://selkan.localhost/..." in a view.
// These translate at the backend's edge; every other URL passes through unchanged.
std::string to_view_url(std::string_view core_url);
std::string to_core_url(std::string_view view_url);

// A short form such as "selkan://wallet": a "selkan" URL that is not under the internal host.
bool is_short_form(std::string_view view_url);

}  // namespace selkan
