#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/content/Codec.h"

namespace Halden::Skirmish {

/// A piecewise-linear function of one float: keys (time, value) in increasing time order,
/// evaluated by straight lines between them and clamped to the first and last key. Content
/// writes it as a list of [time, value] pairs; keys out of order are a load error.
struct Curve {
    std::vector<glm::vec2> keys;

    Curve() = default;
    explicit Curve(std::vector<glm::vec2> k) : keys(std::move(k)) {}
    /// The straight line from (t0, v0) to (t1, v1).
    static Curve linear(float t0, float v0, float t1, float v1) { return Curve({{t0, v0}, {t1, v1}}); }

    /// Value at `t`. No keys: 0. Before the first key or after the last: that key's value.
    float Evaluate(float t) const;
};

}  // namespace Halden::Skirmish

namespace engine {

template <>
struct Codec<Halden::Skirmish::Curve> {
    static void read(const Json& j, Halden::Skirmish::Curve& out, ReadContext& ctx);
    static Json write(const Halden::Skirmish::Curve& v, WriteContext& ctx);
};

}  // namespace engine
