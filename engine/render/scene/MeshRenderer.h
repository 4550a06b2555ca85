#pragma once
// Draws one of the procedural meshes at its node with a material.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/render/scene/Material.h"

namespace engine::render {

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Cone, Plane };

class MeshRenderer : public Component {
public:
    MeshShape mesh = MeshShape::Box;
    /// Box size; sphere/cylinder/capsule/cone: x = radius*2, y = height; plane: x by z.
    glm::vec3 size{1.0f};
    MaterialSettings material;
    bool castShadows = true;

    void onEnable() override { live_.join(*this); }
    void onDisable() override { live_.leave(); }

    static void describe(Schema<MeshRenderer>& s);

private:
    LiveEntry<MeshRenderer> live_;
};

/// The sun: one directional light along the node's forward axis, with the scene's ambient light,
/// its sky (a gradient from the horizon colour up to the sky colour, drawn behind cameras whose
/// clear flags are Skybox) and distance fog in the horizon colour. Colours are sRGB.
class Light : public Component {
public:
    /// A ready-made lighting setup. Anything but Custom sets the colours, intensity, ambient,
    /// sky, fog and exposure when the light is enabled (the sun's height is the node's rotation).
    enum class Preset { Custom, Day, Dusk };

    Preset preset = Preset::Custom;
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.8f;
    glm::vec3 ambient{0.32f, 0.35f, 0.42f};
    glm::vec3 skyColor{0.30f, 0.50f, 0.80f};
    glm::vec3 horizonColor{0.70f, 0.80f, 0.90f};
    float fogDensity = 0.0f;  ///< Per metre; 0 = no fog.
    float exposure = 1.0f;

    /// Sets the values of `p` (Custom changes nothing).
    void applyPreset(Preset p);

    void onEnable() override {
        applyPreset(preset);
        live_.join(*this);
    }
    void onDisable() override { live_.leave(); }

    static void describe(Schema<Light>& s);

private:
    LiveEntry<Light> live_;
};

}  // namespace engine::render
