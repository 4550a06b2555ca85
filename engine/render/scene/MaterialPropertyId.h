#pragma once
// A material property name ("_Color", "_EffectPosition3") interned once into a small integer, so
// that reading or writing a property every frame compares integers instead of strings. Ids are
// stable for the life of the program; the same name always gives the same id.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::render {

class MaterialPropertyId {
public:
    MaterialPropertyId() = default;
    /// Interns `name` (allocates only the first time a name is seen).
    explicit MaterialPropertyId(std::string_view name);

    std::uint32_t value() const { return value_; }
    /// The interned name.
    const std::string& name() const;

    friend bool operator==(MaterialPropertyId a, MaterialPropertyId b) { return a.value_ == b.value_; }
    friend bool operator<(MaterialPropertyId a, MaterialPropertyId b) { return a.value_ < b.value_; }

private:
    std::uint32_t value_ = 0;  ///< 0 is the empty name
};

/// The ids of the properties the renderer reads.
namespace property {
MaterialPropertyId color();
MaterialPropertyId emissionColor();
MaterialPropertyId glossiness();
MaterialPropertyId mainTex();
/// "_EffectPosition<slot>" and "_EffectColor<slot>" for slot < kEffectSlots.
MaterialPropertyId effectPosition(std::size_t slot);
MaterialPropertyId effectColor(std::size_t slot);
}  // namespace property

}  // namespace engine::render
