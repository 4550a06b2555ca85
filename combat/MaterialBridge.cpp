/*
 * Holds one shared table of renderer functions and swaps each null entry for a default that finds
 * or writes nothing, so callers can use the members of current() without a null test.
 */
#include "combat/MaterialBridge.h"

namespace Halden::Skirmish {
namespace {

engine::Component* noRenderer(const engine::Node&) {
    return nullptr;
}
glm::vec4 zeroColor(engine::Component&, std::string_view) {
    return glm::vec4(0.0f);
}
void ignore(engine::Component&, std::string_view, const glm::vec4&) {}

MaterialBridge withDefaults(MaterialBridge b) {
    if (!b.rendererOn) b.rendererOn = &noRenderer;
    if (!b.getColor) b.getColor = &zeroColor;
    if (!b.setColor) b.setColor = &ignore;
    if (!b.setVector) b.setVector = &ignore;
    return b;
}

// Built on first use, so a static initialiser elsewhere that asks early still gets the defaults.
MaterialBridge& installed() {
    static MaterialBridge bridge = withDefaults({});
    return bridge;
}

}  // namespace

const MaterialBridge& MaterialBridge::current() {
    return installed();
}
void MaterialBridge::install(const MaterialBridge& bridge) {
    installed() = withDefaults(bridge);
}
void MaterialBridge::restoreDefaults() {
    installed() = withDefaults({});
}

}  // namespace Halden::Skirmish
