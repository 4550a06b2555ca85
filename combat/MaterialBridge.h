#pragma once
// What the shield effects ask of the renderer: a mesh renderer component and named colour and
// vector properties of its material. The render layer installs functions that know its own
// types; until it does, nothing is found and nothing is written.

#include <glm/glm.hpp>

#include <string_view>

namespace engine {
class Component;
class Node;
}  // namespace engine

namespace Halden::Skirmish {

struct MaterialBridge {
    /// The mesh renderer component on `node`, or nullptr. Default: nullptr.
    engine::Component* (*rendererOn)(const engine::Node& node) = nullptr;
    /// A colour property of the renderer's material. Default: zero.
    glm::vec4 (*getColor)(engine::Component& renderer, std::string_view property) = nullptr;
    /// Sets a colour property of the renderer's material. Default: nothing.
    void (*setColor)(engine::Component& renderer, std::string_view property,
                     const glm::vec4& value) = nullptr;
    /// Sets a vector property of the renderer's material. Default: nothing.
    void (*setVector)(engine::Component& renderer, std::string_view property,
                      const glm::vec4& value) = nullptr;

    static const MaterialBridge& current();
    /// Replaces the installed functions; null members get the defaults.
    static void install(const MaterialBridge& bridge);
    static void restoreDefaults();
};

}  // namespace Halden::Skirmish
