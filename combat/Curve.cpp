/*
 * Interpolates over a sorted list of (time, value) keys and converts that list from and to JSON.
 * Evaluate relies on the order that read enforces; a curve built in code gets no such check.
 */
#include "combat/Curve.h"

namespace Halden::Skirmish {

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    // Keys are few (two to five): a linear walk beats a binary search here.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const glm::vec2& b = keys[i];
        // The first key not before t ends the segment. With keys (0, 0) and (2, 10), t = 0.5 gives
        // 0 + 10 * (0.5 / 2) = 2.5.
        if (t > b.x) continue;
        const glm::vec2& a = keys[i - 1];
        const float span = b.x - a.x;
        if (span <= 0.0f) return b.y;
        return a.y + (b.y - a.y) * ((t - a.x) / span);
    }
    return keys.back().y;
}

}  // namespace Halden::Skirmish

namespace engine {

void Codec<Halden::Skirmish::Curve>::read(const Json& j, Halden::Skirmish::Curve& out, ReadContext& ctx) {
    if (!j.is_array())
        return ctx.error("expected a curve: a list of [time, value] pairs, got " + describeJson(j));
    std::vector<glm::vec2> keys;
    Codec<std::vector<glm::vec2>>::read(j, keys, ctx);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Equal times pass, which allows a step; at an inner step's exact time the earlier key's
        // value is returned.
        if (keys[i].x < keys[i - 1].x) {
            ReadContext::Step step(ctx, i);
            return ctx.error(
                fmt::format("curve keys must be in increasing time order: key {} at time {} comes after "
                            "time {}",
                            i, keys[i].x, keys[i - 1].x));
        }
    }
    out.keys = std::move(keys);
}

Json Codec<Halden::Skirmish::Curve>::write(const Halden::Skirmish::Curve& v, WriteContext& ctx) {
    return Codec<std::vector<glm::vec2>>::write(v.keys, ctx);
}

}  // namespace engine
