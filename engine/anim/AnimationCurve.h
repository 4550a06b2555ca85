#pragma once
// A float function of time made of keys joined by cubic Hermite segments: camera shake and
// rumble envelopes, damage fall-off, warp progress, and the per-axis curves of animation clips.
//
// Content forms (see Codec<AnimationCurve>):
//   [[0, 0], [0.5, 1], [1, 0]]                       keys [time, value], smooth automatic tangents
//   [[0, 0, 0, 2], [1, 1, 0, 0]]                     keys [time, value, inTangent, outTangent]
//   {"keys": [[0, 0], [1, 1]], "preWrap": "Once", "postWrap": "Loop"}
// Keys with two numbers and keys with four may be mixed; key times must increase.

#include <nlohmann/json_fwd.hpp>

#include <string_view>
#include <vector>

namespace engine::anim {

/// One key: the value at `time`, with the slope arriving at it (`inTangent`) and leaving it
/// (`outTangent`), in value units per second. A non-finite tangent makes its segment a step
/// that holds the earlier key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// How a curve continues outside its keys: `Once` holds the end key's value, `Loop` repeats the
/// keyed span, `PingPong` repeats it forwards and backwards.
enum class CurveWrap { Once, Loop, PingPong };

class AnimationCurve {
public:
    /// An empty curve: evaluates to 0 everywhere.
    AnimationCurve() = default;
    /// Keys sorted by time (stable for equal times, which make a jump).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Straight line from (t0, v0) to (t1, v1), held outside.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    /// `value` from t0 to t1.
    static AnimationCurve constant(float t0, float t1, float value);
    /// Smooth S from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    /// Value at `time`. Between keys: Hermite interpolation of the two keys' values and tangents;
    /// outside them: per `preWrap` / `postWrap`. Never allocates.
    float evaluate(float time) const;
    float operator()(float time) const { return evaluate(time); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    std::size_t keyCount() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    /// Replaces the keys (sorted by time).
    void setKeys(std::vector<Keyframe> keys);
    /// Inserts a key in time order; returns its index.
    std::size_t addKey(const Keyframe& key);
    /// Inserts (time, value) and gives it and its neighbours smooth automatic tangents.
    std::size_t addKey(float time, float value);
    /// Sets the tangents of key `index` from its neighbours: the slope between them for an inner
    /// key, the slope to the only neighbour for an end key, 0 for a lone key.
    void smoothTangents(std::size_t index);

    /// Time of the first and last key (0 for an empty curve).
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    CurveWrap preWrap = CurveWrap::Once;
    CurveWrap postWrap = CurveWrap::Once;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    /// Maps a time outside the keyed span back into it (or onto its end when held).
    float wrapTime(float time) const;
    std::vector<Keyframe> keys_;
};

/// Content names of the wrap modes ("Once", "Loop", "PingPong"); nullptr for an unknown name.
const char* curveWrapName(CurveWrap wrap);
bool parseCurveWrap(std::string_view name, CurveWrap& out);

}  // namespace engine::anim

namespace engine {

class ReadContext;
class WriteContext;
template <class T, class Enable>
struct Codec;

/// Content form of a curve: a list of keys or an object with keys and wrap modes (see above).
template <>
struct Codec<anim::AnimationCurve, void> {
    static void read(const nlohmann::json& j, anim::AnimationCurve& out, ReadContext& ctx);
    static nlohmann::json write(const anim::AnimationCurve& curve, WriteContext& ctx);
};

}  // namespace engine
