#pragma once
// Plain data that describes one frame to a RenderDevice. Scene components fill it every frame; it is
// meant to be kept and reused (clear() keeps every buffer's capacity), so once it has grown to the
// scene's size filling it allocates nothing.
//
// Coordinates: world space is left-handed (+x right, +y up, +z forward). UI quads are in pixels of the
// render target (RenderDevice::targetSize) with the origin at the bottom-left and y up.

#include "engine/render/CameraMath.h"
#include "engine/render/RenderHandles.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::render {

/// What a camera clears before drawing (bit flags).
enum ClearFlags : std::uint8_t { kClearNone = 0, kClearColour = 1, kClearDepth = 2, kClearAll = 3 };

/// One camera's view of the world.
struct CameraView {
    glm::mat4 view{1.0f};        ///< World to camera (see viewMatrix); the camera looks along +z.
    glm::mat4 projection{1.0f};  ///< Camera to clip (see perspective); its aspect should match the viewport.
    Rect viewport;               ///< Normalised rect of the target, (0, 0, 1, 1) = all of it.
    glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};
    std::uint8_t clearFlags = kClearAll;
    float depth = 0.0f;  ///< Cameras draw by increasing depth; ties keep submission order.
    std::uint32_t cullingMask = 0xFFFFFFFFu;  ///< Bit n set: items on layer n are drawn.
    bool shadows = true;                      ///< Draw the light's shadows (when the quality tier has them).
    bool sky = false;  ///< After clearing colour, draw the environment's gradient sky behind everything.
};

/// Sky, fog and exposure of the frame. Colours are sRGB as authored; the sky fades from the
/// horizon colour to the zenith colour, and fog fades lit surfaces into the horizon colour so
/// that distant buildings melt into the sky behind them.
struct Environment {
    glm::vec3 skyColour{0.30f, 0.50f, 0.80f};      ///< Zenith.
    glm::vec3 horizonColour{0.70f, 0.80f, 0.90f};  ///< Horizon and fog.
    float fogDensity = 0.0f;                       ///< Per world unit; 0 = no fog.
    float exposure = 1.0f;                         ///< Scales linear light before tone mapping.
};

/// Most hit flashes one item shows at once.
inline constexpr std::size_t kEffectSlots = 10;

/// Hit flashes on an item (shields): bright rings around points of the surface that fade with
/// their strength.
struct EffectSlots {
    std::array<glm::vec4, kEffectSlots> positions{};  ///< World x, y, z and strength (0..1 and up).
    std::array<glm::vec4, kEffectSlots> colours{};
    std::uint32_t count = 0;
};

/// Surface properties of a mesh item.
struct Material {
    glm::vec4 baseColour{1.0f};  ///< Multiplies the texture; alpha is used by transparent items.
    glm::vec3 emissive{0.0f};    ///< Added after lighting.
    TextureHandle texture;       ///< Empty: plain white.
    float specular = 0.2f;       ///< Strength of the highlight (0 = matte).
    float shininess = 32.0f;     ///< Highlight exponent.
    bool unlit = false;          ///< Colour is baseColour * texture + emissive, no light or shadow.
    bool transparent = false;    ///< Alpha blended, drawn after opaque items from far to near.
    std::int32_t effects = -1;   ///< Index into FrameDescription::effects, -1 for none.
};

/// A mesh drawn with a model matrix and a material.
struct DrawItem {
    MeshHandle mesh;
    glm::mat4 model{1.0f};
    Material material;
    std::uint8_t layer = 0;  ///< 0..31, tested against CameraView::cullingMask.
    bool castShadows = true;
};

/// The sun: one directional light for the whole frame.
struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.0f, 0.4f};  ///< The way the light travels; need not be normalised.
    glm::vec3 colour{1.0f};
    float intensity = 1.0f;
    float shadowStrength = 1.0f;  ///< 0 = shadows invisible, 1 = only ambient light in shadow.
    bool enabled = true;
};

/// A polyline in world space, drawn as a camera-facing ribbon. Its points are
/// FrameDescription::linePoints[firstPoint, firstPoint + pointCount).
struct LineStrip {
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
    float startWidth = 0.1f, endWidth = 0.1f;  ///< World units, interpolated along the points.
    glm::vec4 startColour{1.0f}, endColour{1.0f};
    bool loop = false;  ///< Joins the last point back to the first.
    std::uint8_t layer = 0;
};

/// A camera-facing square.
struct Particle {
    glm::vec3 position{0.0f};
    float size = 1.0f;      ///< Full width in world units.
    float rotation = 0.0f;  ///< Degrees about the view axis.
    glm::vec4 colour{1.0f};
};

/// A run of FrameDescription::particles drawn with one texture and blend mode.
struct ParticleGroup {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    TextureHandle texture;  ///< Empty: a soft round dot.
    bool additive = false;  ///< Additive blending instead of alpha blending.
    std::uint8_t layer = 0;
};

/// A screen-space rectangle drawn after the 3D cameras, in submission order.
struct UiQuad {
    Rect rect;               ///< Pixels; x, y is the lower-left corner before rotation.
    float rotation = 0.0f;   ///< Degrees counter-clockwise about the pivot.
    glm::vec2 pivot{0.5f};   ///< Normalised point of the rect that the rotation turns about.
    glm::vec4 colour{1.0f};  ///< Multiplies the texture.
    TextureHandle texture;   ///< Empty: plain white. For text, the font atlas texture.
    Rect uv;                 ///< Part of the texture shown, lower-left corner and size in uv units.
};

/// Everything one frame draws. Public buffers; use clear() between frames.
struct FrameDescription {
    std::vector<CameraView> cameras;
    std::vector<DrawItem> items;
    std::vector<EffectSlots> effects;
    DirectionalLight light;
    glm::vec3 ambient{0.25f};  ///< sRGB, like the light's colour.
    Environment environment;
    std::vector<glm::vec3> linePoints;
    std::vector<LineStrip> lines;
    std::vector<Particle> particles;
    std::vector<ParticleGroup> particleGroups;
    std::vector<UiQuad> ui;

    /// Empties every list, keeping capacity; the light and ambient colour stay as they are.
    void clear();

    /// Appends a strip of `points` with one width and colour; returns it for further settings.
    LineStrip& addLineStrip(std::span<const glm::vec3> points, float width, const glm::vec4& colour);

    /// Starts a particle group; following addParticle calls append to it.
    ParticleGroup& beginParticles(TextureHandle texture = {}, bool additive = false, std::uint8_t layer = 0);

    /// Appends a particle to the last group (starting a default group when there is none).
    void addParticle(const Particle& particle);
};

}  // namespace engine::render
