/*
 * Escapes text byte by byte, so a multi-byte UTF-8 character becomes several \xNN groups.
 */
#include "engine/platform/PrintableText.h"

#include <fmt/format.h>

namespace engine::platform {

std::string printableText(std::string_view text, std::size_t limit) {
    std::string out;
    for (const char ch : text) {
        // Tested before each byte, so an escape is never split: at 119 of 120, a four-character
        // escape still fits whole, giving 123.
        if (out.size() >= limit) {
            out += fmt::format("... ({} bytes)", text.size());
            break;
        }
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f && ch != '\\' && ch != '"') {
            out += ch;
        } else {
            out += fmt::format("\\x{:02x}", byte);
        }
    }
    return out;
}

}  // namespace engine::platform
