/*
 * Stores keys in time order and evaluates the curve through them. A time outside the keys is first
 * folded back or held according to the wrap mode, then a binary search finds the segment around it
 * and a cubic Hermite blend gives the value. Both the search and the wrapping rely on the keys
 * being sorted, which every way of adding keys here preserves. The codec at the end converts
 * between curves and their content forms.
 */
#include "engine/anim/AnimationCurve.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/CurveKeys.h"
#include "engine/content/Codec.h"

namespace engine::anim {

namespace {

bool keyBefore(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Brings the remainder into the range from 0 up to `m` for negative `x` as well: -0.5 with a span
// of 2 gives 1.5.
float positiveMod(float x, float m) {
    const float r = std::fmod(x, m);
    return r < 0.0f ? r + m : r;
}

float hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // The step lasts until `time` reaches the next key, where the search in evaluate moves on to
    // the following segment.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    // `s` runs from 0 to 1 across the segment. Tangents are slopes per second, so they are
    // multiplied by `dt` to fit that range. With flat tangents from 0 to 10, s = 0.25 gives h01 =
    // 0.15625 and a value of 1.5625.
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    setKeys(std::move(keys));
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time have no slope between them; 0 avoids the division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), keyBefore);
}

std::size_t AnimationCurve::addKey(const Keyframe& key) {
    // A key goes after existing ones of equal time, the same order that the stable sort in setKeys
    // gives.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, keyBefore) - keys_.begin();
    keys_.insert(keys_.begin() + at, key);
    return static_cast<std::size_t>(at);
}

std::size_t AnimationCurve::addKey(float time, float value) {
    const std::size_t i = addKey(Keyframe{time, value, 0.0f, 0.0f});
    // The new key changes what its neighbours see on one side, so their slopes are recomputed too.
    // This replaces any tangents set on them by hand.
    if (i > 0) smoothTangents(i - 1);
    smoothTangents(i);
    if (i + 1 < keys_.size()) smoothTangents(i + 1);
    return i;
}

void AnimationCurve::smoothTangents(std::size_t index) {
    if (index >= keys_.size()) return;
    const float slope = smoothSlope(keys_, index);
    keys_[index].inTangent = slope;
    keys_[index].outTangent = slope;
}

float AnimationCurve::wrapTime(float time) const {
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float span = end - start;
    const CurveWrap wrap = time < start ? preWrap : postWrap;
    // A lone key, or keys all at one time, span nothing that could repeat, so they are held. This
    // also keeps a zero divisor out of positiveMod.
    if (wrap == CurveWrap::Once || span <= 0.0f) return time < start ? start : end;
    // With keys from 1 to 3, time 4.5 gives 1 + 1.5 = 2.5.
    if (wrap == CurveWrap::Loop) return start + positiveMod(time - start, span);
    // A full cycle is twice the span, and its second half is mirrored. With keys from 0 to 2, time
    // 3 leaves u = 3, which folds to 4 - 3 = 1.
    float u = positiveMod(time - start, 2.0f * span);
    if (u > span) u = 2.0f * span - u;
    return start + u;
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN fails every comparison below and would otherwise fall through to the last key.
    if (std::isnan(time)) return keys_.front().value;
    if (time < keys_.front().time || time > keys_.back().time) time = wrapTime(time);
    // Past this line at least one key lies at or before `time`, so `it - 1` is valid. Where inner
    // keys share a time, the search passes them all, so the last one's value applies at that exact
    // moment.
    if (time <= keys_.front().time) return keys_.front().value;
    // First key after `time`: the segment runs from the key before it.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == keys_.end()) return keys_.back().value;
    return hermite(*(it - 1), *it, time);
}

const char* curveWrapName(CurveWrap wrap) {
    switch (wrap) {
        case CurveWrap::Once:
            return "Once";
        case CurveWrap::Loop:
            return "Loop";
        case CurveWrap::PingPong:
            return "PingPong";
    }
    return nullptr;
}

bool parseCurveWrap(std::string_view name, CurveWrap& out) {
    // The match is case-sensitive, and `out` is left untouched when nothing matches.
    for (CurveWrap w : {CurveWrap::Once, CurveWrap::Loop, CurveWrap::PingPong}) {
        if (name == curveWrapName(w)) {
            out = w;
            return true;
        }
    }
    return false;
}

}  // namespace engine::anim

namespace engine {

using anim::AnimationCurve;
using anim::CurveWrap;

namespace {

void readWrap(const Json& j, CurveWrap& out, ReadContext& ctx) {
    if (!j.is_string() || !anim::parseCurveWrap(j.get<std::string>(), out)) {
        ctx.error("expected Once, Loop or PingPong, got " + describeJson(j));
    }
}

}  // namespace

void Codec<AnimationCurve, void>::read(const Json& j, AnimationCurve& out, ReadContext& ctx) {
    // Starting from a fresh curve means a bad or absent field leaves its default: no keys, or a
    // wrap mode of Once.
    out = AnimationCurve();
    if (j.is_array()) {
        std::vector<anim::Keyframe> keys;
        anim::readCurveKeys(j, keys, ctx);
        out.setKeys(std::move(keys));
        return;
    }
    if (!j.is_object()) {
        return ctx.error("expected a curve (a list of [time, value] keys or an object with \"keys\"), got " +
                         describeJson(j));
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Step step(ctx, it.key());
        if (it.key() == "keys") {
            if (!it->is_array()) {
                ctx.error("expected a list of keys, got " + describeJson(*it));
                continue;
            }
            std::vector<anim::Keyframe> keys;
            anim::readCurveKeys(*it, keys, ctx);
            // Replacing the keys leaves the wrap modes alone, so the fields may come in any order.
            out.setKeys(std::move(keys));
        } else if (it.key() == "preWrap") {
            readWrap(*it, out.preWrap, ctx);
        } else if (it.key() == "postWrap") {
            readWrap(*it, out.postWrap, ctx);
        } else {
            ctx.error(fmt::format("AnimationCurve has no field '{}'", it.key()));
        }
    }
}

Json Codec<AnimationCurve, void>::write(const AnimationCurve& curve, WriteContext&) {
    Json keys = Json::array();
    for (const auto& k : curve.keys())
        keys.push_back({k.time, k.value, anim::tangentJson(k.inTangent), anim::tangentJson(k.outTangent)});
    // Once on both sides is what reading a plain list produces, so the shorter form loses nothing.
    // Tangents are written for each key, so automatic ones come back as explicit numbers.
    if (curve.preWrap == CurveWrap::Once && curve.postWrap == CurveWrap::Once) return keys;
    Json out = Json::object();
    out["keys"] = std::move(keys);
    out["preWrap"] = anim::curveWrapName(curve.preWrap);
    out["postWrap"] = anim::curveWrapName(curve.postWrap);
    return out;
}

}  // namespace engine
