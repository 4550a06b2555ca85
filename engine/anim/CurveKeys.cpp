/*
 * Reads curve keys from JSON in two passes: the first checks and collects the keys, the second
 * gives smooth tangents to those written without any. A bad key is reported and skipped, and the
 * rest are still read. A "step" tangent is held in memory as infinity and turned back into the
 * word on writing.
 */
#include "engine/anim/CurveKeys.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/content/ReadContext.h"

namespace engine::anim {

namespace {

// Keys at the same time, or out of order, give a flat slope instead of a division by zero.
float slopeBetween(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    return dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
}

std::string describeKey(const nlohmann::json& k) {
    return k.is_array() ? fmt::format("an array of {}", k.size()) : describeJson(k);
}

}  // namespace

float smoothSlope(const std::vector<Keyframe>& keys, std::size_t index) {
    const std::size_t n = keys.size();
    if (n < 2 || index >= n) return 0.0f;
    if (index == 0) return slopeBetween(keys[0], keys[1]);
    if (index == n - 1) return slopeBetween(keys[n - 2], keys[n - 1]);
    // Keys (0, 0), (1, 2) and (4, 4) give the middle one (4 - 0) / (4 - 0) = 1; its own value
    // plays no part.
    return slopeBetween(keys[index - 1], keys[index + 1]);
}

void readCurveKeys(const nlohmann::json& list, std::vector<Keyframe>& out, ReadContext& ctx) {
    out.clear();
    out.reserve(list.size());
    // Runs parallel to `out`, not to `list`: both grow together, and only for accepted keys.
    std::vector<bool> automatic;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Step step(ctx, i);
        const nlohmann::json& k = list[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            ctx.error("expected a key [time, value] or [time, value, inTangent, outTangent], got " +
                      describeKey(k));
            continue;
        }
        float parts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        bool ok = true;
        for (std::size_t c = 0; c < k.size(); ++c) {
            ReadContext::Step part(ctx, c);
            if (c >= 2 && k[c].is_string() && k[c].get<std::string>() == "step") {
                parts[c] = std::numeric_limits<float>::infinity();
            } else if (k[c].is_number()) {
                parts[c] = k[c].get<float>();
            } else {
                ctx.error(std::string("expected a number") + (c >= 2 ? " or \"step\"" : "") + ", got " +
                          describeJson(k[c]));
                ok = false;
            }
        }
        if (!ok) continue;
        // Compared with the last accepted key, so a rejected key does not affect those after it.
        // Equal times are refused too.
        if (!out.empty() && parts[0] <= out.back().time) {
            ctx.error(fmt::format("key times must increase: {} comes after {}", parts[0], out.back().time));
            continue;
        }
        out.push_back({parts[0], parts[1], parts[2], parts[3]});
        automatic.push_back(k.size() == 2);
    }
    // Waits until all keys are in, because a smooth slope needs the key that follows.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!automatic[i]) continue;
        const float slope = smoothSlope(out, i);
        out[i].inTangent = slope;
        out[i].outTangent = slope;
    }
}

nlohmann::json tangentJson(float tangent) {
    if (std::isfinite(tangent)) return tangent;
    return "step";
}

}  // namespace engine::anim
