#pragma once

#include <optional>
#include <string_view>

#include "msg.h"

namespace selkan {

// Turns one text posted by a page into at most one message. Pure: no side effects.
std::optional<Msg> parse_ipc(std::string_view text);

// Whether a document at `document_url` may cause `message`: documents outside the internal host
// may only post what the injected key handler posts.
bool sender_allowed(std::string_view document_url, const Msg& message);

}  // namespace selkan
