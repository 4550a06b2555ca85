/*
 * Keeps the layer names in one table that is built on first use and then shared by lookups and
 * renames.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::kCount>& names() {
    static std::array<std::string, Layers::kCount> n = [] {
        std::array<std::string, Layers::kCount> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}

}  // namespace

int Layers::nameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match layer 3.
    if (name.empty()) return -1;
    // Names are not kept unique: with a duplicate, the lowest index wins.
    for (int i = 0; i < kCount; ++i) {
        if (names()[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::layerToName(int layer) {
    static const std::string empty;
    return (layer >= 0 && layer < kCount) ? names()[layer] : empty;
}

bool Layers::setName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    names()[layer] = std::move(name);
    return true;
}

}  // namespace engine
