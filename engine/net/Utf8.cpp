#include "engine/net/Utf8.h"

#include <cstdint>

namespace engine::net {
namespace {

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

/// Length of the sequence led by `lead`, or 0 for a byte that cannot start one (C0, C1 and F5..FF
/// would only start overlong or out-of-range forms).
int sequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

/// The second byte's allowed range narrows after E0, ED, F0 and F4 (overlongs, surrogates, >U+10FFFF).
bool secondByteAllowed(std::uint8_t lead, std::uint8_t second) {
    switch (lead) {
        case 0xE0:
            return second >= 0xA0 && second <= 0xBF;
        case 0xED:
            return second >= 0x80 && second <= 0x9F;
        case 0xF0:
            return second >= 0x90 && second <= 0xBF;
        case 0xF4:
            return second >= 0x80 && second <= 0x8F;
        default:
            return isContinuation(second);
    }
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const int length = sequenceLength(bytes[i]);
        if (length == 0 || size - i < static_cast<std::size_t>(length)) return false;
        if (length > 1 && !secondByteAllowed(bytes[i], bytes[i + 1])) return false;
        for (int k = 2; k < length; ++k)
            if (!isContinuation(bytes[i + k])) return false;
        i += length;
    }
    return true;
}

}  // namespace engine::net
