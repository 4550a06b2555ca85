#pragma once
// Surface settings of a mesh renderer with named properties, as shaders name them: "_Color"
// (base colour), "_EmissionColor", "_MainTex" (texture path), "_Glossiness" (specular).

#include <glm/glm.hpp>

#include <map>
#include <string>

#include "engine/content/Schema.h"

namespace engine::render {

struct MaterialSettings {
    std::map<std::string, glm::vec4, std::less<>> colors{{"_Color", glm::vec4(1.0f)}};
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::string, std::less<>> textures;
    bool unlit = false;
    bool transparent = false;

    void SetColor(std::string_view name, const glm::vec4& value) { colors[std::string(name)] = value; }
    /// The named colour, or white when the material has none by that name.
    glm::vec4 GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const { return colors.find(name) != colors.end(); }
    void SetFloat(std::string_view name, float value) { floats[std::string(name)] = value; }
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    glm::vec4 color() const { return GetColor("_Color"); }
    void setColor(const glm::vec4& c) { SetColor("_Color", c); }
};

}  // namespace engine::render

namespace engine {
template <>
struct Codec<render::MaterialSettings> {
    static void read(const Json& j, render::MaterialSettings& out, ReadContext& ctx);
    static Json write(const render::MaterialSettings& m, WriteContext& ctx);
};
}  // namespace engine
