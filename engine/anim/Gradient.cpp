/*
 * Evaluates a colour gradient and converts it to and from JSON. Colour and alpha are two separate
 * key lists, sorted by time whenever they are set, because sampling finds the surrounding keys by
 * binary search. Reading accepts either one list of combined keys or an object with separate
 * lists; both routes gather keys in local vectors and hand them to the gradient in one call at the
 * end. A bad key is reported and left out while the rest of its list is still read, so errors in
 * several keys show up in one pass.
 */
#include "engine/anim/Gradient.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/content/Codec.h"
#include "engine/content/CodecJson.h"

namespace engine::anim {

namespace {

// Stability matters for keys that share a time, since their order decides which colour lies on
// which side of a hard step. With keys at 0, 0.5 (A), 0.5 (B) and 1 in Blend mode, t = 0.5 gives
// A, and just above 0.5 the blend starts from B.
template <class Key>
void sortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

/// The value of sorted `keys` at `t` under `mode`; `get` reads a key's value.
template <class Key, class Value, class Get>
Value sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    // Written as a negation because NaN fails every ordered comparison: with a plain `<=` it would
    // pass both range checks, lower_bound would return begin(), and `it - 1` would point before
    // the first key.
    if (!(t > keys.front().time)) return get(keys.front());  // also NaN
    if (t >= keys.back().time) return get(keys.back());
    // First key at or after t; t lies strictly inside, so it has a predecessor.
    auto it = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float v) { return k.time < v; });
    // With keys at 0, 0.5 and 1, t = 0.2 shows the key at 0.5 and t = 0.6 the key at 1, so the
    // first key shows only up to its own time.
    if (mode == GradientMode::Fixed) return get(*it);
    const Key& a = *(it - 1);
    const Key& b = *it;
    const float span = b.time - a.time;
    if (span <= 0.0f) return get(b);
    // The search gives a.time < t <= b.time, so the weight is above 0 and at most 1. For keys at
    // 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25, a quarter of the way from a to b.
    return glm::mix(get(a), get(b), (t - a.time) / span);
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode gradientMode)
    : mode(gradientMode) {
    setKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::between(const glm::vec4& from, const glm::vec4& to) {
    return Gradient({{0.0f, glm::vec3(from)}, {1.0f, glm::vec3(to)}}, {{0.0f, from.a}, {1.0f, to.a}});
}

// Replaces both lists and leaves `mode` alone. Times are sorted but not checked against 0..1; that
// rule is enforced only when reading JSON.
void Gradient::setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    sortByTime(colorKeys_);
    sortByTime(alphaKeys_);
}

// The two lists are sampled independently, so their key times need not match. If one is empty,
// only its part falls back, to white or to opaque, and the other still applies.
glm::vec4 Gradient::evaluate(float t) const {
    const glm::vec3 c =
        sample(colorKeys_, t, mode, glm::vec3(1.0f), [](const GradientColorKey& k) { return k.color; });
    const float a = sample(alphaKeys_, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {c, a};
}

}  // namespace engine::anim

namespace engine {

using anim::Gradient;
using anim::GradientAlphaKey;
using anim::GradientColorKey;
using anim::GradientMode;

namespace {

/// Reads a key's time: a number in 0..1, not before `previous`.
bool readTime(const Json& j, float previous, float& out, ReadContext& ctx) {
    ReadContext::Step step(ctx, std::size_t{0});
    if (!j.is_number() || j.get<float>() < 0.0f || j.get<float>() > 1.0f) {
        ctx.error("expected a time from 0 to 1, got " + describeJson(j));
        return false;
    }
    out = j.get<float>();
    // Equal times pass, which is how content writes a hard step; only a smaller time is refused.
    // `out` is already overwritten at this point, so callers use it only when the result is true.
    if (out < previous) {
        ctx.error(fmt::format("key times must not decrease: {} comes after {}", out, previous));
        return false;
    }
    return true;
}

/// Reads [r, g, b], [r, g, b, a] (when `withAlpha`) or "#RRGGBB[AA]" into `out` (alpha 1 when absent).
bool readColour(const Json& j, bool withAlpha, glm::vec4& out, ReadContext& ctx) {
    ReadContext::Step step(ctx, std::size_t{1});
    // Success of the hex route is judged by whether the error count has grown, as nothing is taken
    // back from readHex directly.
    const std::size_t before = ctx.errors().size();
    // Sets the alpha that remains when the input has three components, since the loop below writes
    // only as many as the array holds.
    out = glm::vec4(1.0f);
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Nine characters are '#' plus eight digits, the form that carries alpha.
        if (!withAlpha && s.size() == 9) {
            ctx.error("a colour key has no alpha (alpha goes in \"alphaKeys\"), got " + describeJson(j));
            return false;
        }
        Codec<glm::vec4>::readHex(s, out, ctx);
        return ctx.errors().size() == before;
    }
    const bool sizeOk = j.is_array() && (j.size() == 3 || (withAlpha && j.size() == 4));
    if (!sizeOk) {
        ctx.error(std::string("expected a colour [r, g, b]") + (withAlpha ? ", [r, g, b, a]" : "") +
                  " or \"#RRGGBB\", got " + describeJson(j));
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ReadContext::Step part(ctx, i);
            ctx.error("expected a number, got " + describeJson(j[i]));
            return false;
        }
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

// Has to run first in the callers' conditions, because they index elements 0 and 1 of the key with
// no check of their own.
bool isPair(const Json& k, ReadContext& ctx, const char* what) {
    if (k.is_array() && k.size() == 2) return true;
    ctx.error(fmt::format("expected a key [time, {}], got {}", what,
                          k.is_array() ? fmt::format("an array of {}", k.size()) : describeJson(k)));
    return false;
}

void readRgbaKeys(const Json& list, Gradient& out, ReadContext& ctx) {
    std::vector<GradientColorKey> colours;
    std::vector<GradientAlphaKey> alphas;
    float previous = 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Step step(ctx, i);
        float t = 0.0f;
        glm::vec4 c{1.0f};
        if (!isPair(list[i], ctx, "colour") || !readTime(list[i][0], previous, t, ctx) ||
            !readColour(list[i][1], true, c, ctx)) {
            continue;
        }
        // Advanced only once the whole key is accepted. If a key at 0.8 has a bad colour, a
        // following key at 0.5 is compared with the last good time and not with 0.8.
        previous = t;
        colours.push_back({t, glm::vec3(c)});
        alphas.push_back({t, c.a});
    }
    out.setKeys(std::move(colours), std::move(alphas));
}

void readColourKeys(const Json& list, std::vector<GradientColorKey>& out, ReadContext& ctx) {
    float previous = 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Step step(ctx, i);
        float t = 0.0f;
        glm::vec4 c{1.0f};
        if (!isPair(list[i], ctx, "colour") || !readTime(list[i][0], previous, t, ctx) ||
            !readColour(list[i][1], false, c, ctx)) {
            continue;
        }
        previous = t;
        out.push_back({t, glm::vec3(c)});
    }
}

void readAlphaKeys(const Json& list, std::vector<GradientAlphaKey>& out, ReadContext& ctx) {
    float previous = 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Step step(ctx, i);
        float t = 0.0f;
        if (!isPair(list[i], ctx, "alpha") || !readTime(list[i][0], previous, t, ctx)) continue;
        // Opened after readTime has returned, so that its step for element 0 has ended and the
        // error below is reported under element 1.
        ReadContext::Step value(ctx, std::size_t{1});
        if (!list[i][1].is_number()) {
            ctx.error("expected a number, got " + describeJson(list[i][1]));
            continue;
        }
        previous = t;
        out.push_back({t, list[i][1].get<float>()});
    }
}

}  // namespace

void Codec<Gradient, void>::read(const Json& j, Gradient& out, ReadContext& ctx) {
    out = Gradient();
    // The list form has no place for a mode, so it keeps the Blend set by the reset above.
    if (j.is_array()) return readRgbaKeys(j, out, ctx);
    if (!j.is_object()) {
        return ctx.error(
            "expected a gradient (a list of [time, colour] keys or an object with \"colorKeys\"), got " +
            describeJson(j));
    }
    std::vector<GradientColorKey> colours;
    std::vector<GradientAlphaKey> alphas;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Step step(ctx, it.key());
        const bool isList = it.key() == "colorKeys" || it.key() == "alphaKeys";
        if (isList && !it->is_array()) {
            ctx.error("expected a list of keys, got " + describeJson(*it));
        } else if (it.key() == "colorKeys") {
            readColourKeys(*it, colours, ctx);
        } else if (it.key() == "alphaKeys") {
            readAlphaKeys(*it, alphas, ctx);
        } else if (it.key() == "mode") {
            // Checks the JSON type before calling get, which would throw on a number or an object;
            // such values end in the same error as an unknown name.
            const std::string m = it->is_string() ? it->get<std::string>() : std::string();
            if (m == "Blend") {
                out.mode = GradientMode::Blend;
            } else if (m == "Fixed") {
                out.mode = GradientMode::Fixed;
            } else {
                ctx.error("expected Blend or Fixed, got " + describeJson(*it));
            }
        } else {
            ctx.error(fmt::format("Gradient has no field '{}'", it.key()));
        }
    }
    out.setKeys(std::move(colours), std::move(alphas));
}

// Uses the object form whichever form was read, since the two lists may differ in times and
// length. A gradient read from [[0, [1, 0, 0, 0.5]]] is written with colorKeys [[0, [1, 0, 0]]],
// alphaKeys [[0, 0.5]] and mode "Blend".
Json Codec<Gradient, void>::write(const Gradient& g, WriteContext&) {
    Json colours = Json::array();
    for (const auto& k : g.colorKeys())
        colours.push_back({k.time, {k.color.r, k.color.g, k.color.b}});
    Json alphas = Json::array();
    for (const auto& k : g.alphaKeys())
        alphas.push_back({k.time, k.alpha});
    Json out = Json::object();
    out["colorKeys"] = std::move(colours);
    out["alphaKeys"] = std::move(alphas);
    out["mode"] = g.mode == GradientMode::Fixed ? "Fixed" : "Blend";
    return out;
}

}  // namespace engine
