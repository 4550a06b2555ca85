#pragma once
// Checks that downloaded text is well-formed UTF-8 before the game shows or parses it.

#include <string_view>

namespace engine::net {

/// True when `text` is well-formed UTF-8: no stray continuation bytes, no cut-off sequences, no
/// overlong forms, no surrogates and nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

}  // namespace engine::net
