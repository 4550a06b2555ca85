#pragma once
// The JSON side of codecs, for sources only: the ones that define a type's own Codec<T>, that
// describe a field of such a type, or that read content values directly (Codec<bool>::read...).
// Headers include Codec.h instead, which keeps the JSON library out of them.

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>

#include "engine/content/Codec.h"

namespace engine {

template <class T>
void detail::writeCustom(const FieldCodec&, const void* value, Json& out, WriteContext& ctx) {
    out = Codec<T>::write(*static_cast<const T*>(value), ctx);
}

/// Codec<T> for the types Codec.h handles itself (records included), so sources can read and
/// write single values.
template <class T>
struct Codec<T, std::enable_if_t<detail::kBuiltinCodec<T> || detail::DescribedStruct<T>>> {
    static constexpr bool kGeneric = true;
    static void read(const Json& j, T& out, ReadContext& ctx) {
        const FieldCodec& codec = codecOf<T>();
        codec.read(codec, j, &out, ctx);
    }
    static Json write(const T& v, WriteContext& ctx) {
        const FieldCodec& codec = codecOf<T>();
        Json out;
        codec.write(codec, &v, out, ctx);
        return out;
    }
    /// "#RRGGBB" or "#RRGGBBAA" into a colour.
    static void readHex(const std::string& text, T& out,
                        ReadContext& ctx) requires std::is_same_v<T, glm::vec4> {
        detail::readHexColour(text, out, ctx);
    }
};

}  // namespace engine
