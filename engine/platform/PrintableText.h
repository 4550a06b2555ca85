#pragma once
// Outside text made safe for one log line: nothing in it can end the line, forge another one or
// flood the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::platform {

/// `text` with every byte outside printable ASCII, and the backslash and double quote, written as
/// \xNN; cut after `limit` bytes of the result with "... (N bytes)" giving the original size.
std::string printableText(std::string_view text, std::size_t limit = 120);

}  // namespace engine::platform
