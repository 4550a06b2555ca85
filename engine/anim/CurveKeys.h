#pragma once
// Shared pieces of the curve content forms: reading key lists and automatic tangents. Used by
// AnimationCurve's codec and by clip tracks written as keys of whole vectors.

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace engine {
class ReadContext;
}

namespace engine::anim {

/// Smooth slope for key `index`: between its neighbours for an inner key, towards the only
/// neighbour for an end key, 0 for a lone key. A straight run of keys stays straight.
float smoothSlope(const std::vector<Keyframe>& keys, std::size_t index);

/// Reads [[time, value], [time, value, in, out], ...] into `out`, giving two-number keys smooth
/// tangents. A tangent may be "step" (hold the earlier value). Reports keys whose times do not
/// increase. `out` is left sorted.
void readCurveKeys(const nlohmann::json& list, std::vector<Keyframe>& out, ReadContext& ctx);

/// A tangent as content writes it: the number, or "step" when it is not finite.
nlohmann::json tangentJson(float tangent);

}  // namespace engine::anim
