#pragma once
// Colour over a 0..1 parameter (a particle's lifetime, a health fraction): colour keys and alpha
// keys placed independently, blended linearly or held.
//
// Content forms (see Codec<Gradient>):
//   [[0, [1, 0.1, 0.1, 1]], [1, "#FFBF40"]]          keys [time, colour]; each gives a colour
//                                                    key and an alpha key (1 for "#RRGGBB" and
//                                                    [r, g, b])
//   {"colorKeys": [[0, "#FF0000"], [1, [0, 0, 1]]], "alphaKeys": [[0, 1], [1, 0]], "mode": "Fixed"}
// Times lie in 0..1 and do not decrease.

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace engine::anim {

struct GradientColorKey {
    float time = 0.0f;
    glm::vec3 color{1.0f};
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

/// `Blend` interpolates linearly between neighbouring keys; `Fixed` shows, at t, the first key
/// whose time is at or after t (the last key beyond the last time).
enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    /// A gradient without keys: opaque white everywhere.
    Gradient() = default;
    /// Keys are sorted by time (stable).
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);
    /// Linear blend from `from` at 0 to `to` at 1 (alpha included).
    static Gradient between(const glm::vec4& from, const glm::vec4& to);

    /// Colour and alpha at `t`; held at the end keys outside them. Never allocates.
    glm::vec4 evaluate(float t) const;
    glm::vec4 operator()(float t) const { return evaluate(t); }

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    void setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    GradientMode mode = GradientMode::Blend;

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine::anim

namespace engine {

class ReadContext;
class WriteContext;
template <class T, class Enable>
struct Codec;

/// Content form of a gradient: a list of [time, colour] keys or an object (see above).
template <>
struct Codec<anim::Gradient, void> {
    static void read(const nlohmann::json& j, anim::Gradient& out, ReadContext& ctx);
    static nlohmann::json write(const anim::Gradient& gradient, WriteContext& ctx);
};

}  // namespace engine
