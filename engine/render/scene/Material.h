#pragma once
// Surface settings of a mesh renderer with named properties, as shaders name them: "_Color"
// (base colour), "_EmissionColor", "_MainTex" (texture path), "_Glossiness" (specular), and the
// shield's hit flashes "_EffectPosition<n>" (x, y, z in the renderer node's local space, w the
// flash strength) with "_EffectColor<n>". Properties are kept by interned id: code that sets one
// every frame makes its MaterialPropertyId once and passes it.

#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/content/Schema.h"
#include "engine/render/scene/MaterialPropertyId.h"

namespace engine::render {

struct MaterialSettings {
    std::vector<std::pair<MaterialPropertyId, glm::vec4>> colors{{property::color(), glm::vec4(1.0f)}};
    std::vector<std::pair<MaterialPropertyId, float>> floats;
    std::vector<std::pair<MaterialPropertyId, std::string>> textures;
    bool unlit = false;
    bool transparent = false;

    void SetColor(MaterialPropertyId id, const glm::vec4& value) { set(colors, id, value); }
    void SetColor(std::string_view name, const glm::vec4& value) {
        SetColor(MaterialPropertyId(name), value);
    }
    /// The colour (or vector) by that id, or white when the material has none.
    glm::vec4 GetColor(MaterialPropertyId id) const;
    glm::vec4 GetColor(std::string_view name) const { return GetColor(MaterialPropertyId(name)); }
    bool HasColor(MaterialPropertyId id) const { return find(colors, id) != nullptr; }
    bool HasColor(std::string_view name) const { return HasColor(MaterialPropertyId(name)); }
    /// Vectors share the colours' storage ("_EffectPosition0" is a vector).
    void SetVector(MaterialPropertyId id, const glm::vec4& value) { SetColor(id, value); }
    void SetFloat(MaterialPropertyId id, float value) { set(floats, id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(MaterialPropertyId(name), value); }
    float GetFloat(MaterialPropertyId id, float fallback = 0.0f) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const {
        return GetFloat(MaterialPropertyId(name), fallback);
    }
    void SetTexture(MaterialPropertyId id, std::string path) { set(textures, id, std::move(path)); }
    /// The texture path by that id, or nullptr.
    const std::string* GetTexture(MaterialPropertyId id) const { return find(textures, id); }
    glm::vec4 color() const { return GetColor(property::color()); }
    void setColor(const glm::vec4& c) { SetColor(property::color(), c); }

private:
    template <class V>
    static void set(std::vector<std::pair<MaterialPropertyId, V>>& list, MaterialPropertyId id, V value) {
        for (auto& [k, v] : list) {
            if (k == id) {
                v = std::move(value);
                return;
            }
        }
        list.emplace_back(id, std::move(value));
    }
    template <class V>
    static const V* find(const std::vector<std::pair<MaterialPropertyId, V>>& list, MaterialPropertyId id) {
        for (const auto& [k, v] : list)
            if (k == id) return &v;
        return nullptr;
    }
};

}  // namespace engine::render

namespace engine {
template <>
struct Codec<render::MaterialSettings> {
    static void read(const Json& j, render::MaterialSettings& out, ReadContext& ctx);
    static Json write(const render::MaterialSettings& m, WriteContext& ctx);
};
}  // namespace engine
