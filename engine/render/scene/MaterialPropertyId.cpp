/*
 * Interns property names into small integers through one table for the whole program. A
 * constructor call looks the name up and adds it on first sight; name() goes back from the id to
 * the text by indexing the same table. Entries are never removed, which keeps ids and returned
 * name references valid. The property functions intern their fixed names on first use and then
 * hand out the stored id.
 */
#include "engine/render/scene/MaterialPropertyId.h"

#include <array>
#include <deque>
#include <unordered_map>

#include "engine/render/FrameDescription.h"

namespace engine::render {
namespace {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Names {
    // Slot 0 is filled with the empty name up front, so a default id has a valid name and the
    // first real name gets id 1.
    std::deque<std::string> byId{std::string()};  // a deque keeps names in place as it grows
    std::unordered_map<std::string_view, std::uint32_t, NameHash, std::equal_to<>> ids;
};

Names& names() {
    static Names n;
    return n;
}

template <std::size_t N>
std::array<MaterialPropertyId, N> numbered(std::string_view stem) {
    std::array<MaterialPropertyId, N> out;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = MaterialPropertyId(std::string(stem) + std::to_string(i));
    return out;
}

}  // namespace

MaterialPropertyId::MaterialPropertyId(std::string_view name) {
    if (name.empty()) return;
    Names& n = names();
    if (auto it = n.ids.find(name); it != n.ids.end()) {
        value_ = it->second;
        return;
    }
    value_ = static_cast<std::uint32_t>(n.byId.size());
    const std::string& stored = n.byId.emplace_back(name);
    // The map key is a view into the stored string, not into the caller's `name`, which may be
    // gone after this call.
    n.ids.emplace(stored, value_);
}

const std::string& MaterialPropertyId::name() const {
    return names().byId[value_];
}

namespace property {

MaterialPropertyId color() {
    static const MaterialPropertyId id("_Color");
    return id;
}
MaterialPropertyId emissionColor() {
    static const MaterialPropertyId id("_EmissionColor");
    return id;
}
MaterialPropertyId glossiness() {
    static const MaterialPropertyId id("_Glossiness");
    return id;
}
MaterialPropertyId mainTex() {
    static const MaterialPropertyId id("_MainTex");
    return id;
}
// A slot at or past kEffectSlots gives the empty id.
MaterialPropertyId effectPosition(std::size_t slot) {
    static const auto ids = numbered<kEffectSlots>("_EffectPosition");
    return slot < ids.size() ? ids[slot] : MaterialPropertyId();
}
MaterialPropertyId effectColor(std::size_t slot) {
    static const auto ids = numbered<kEffectSlots>("_EffectColor");
    return slot < ids.size() ? ids[slot] : MaterialPropertyId();
}

}  // namespace property
}  // namespace engine::render
