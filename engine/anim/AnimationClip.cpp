/*
 * Reads animation clips from content, writes them back and samples them into local poses. Both
 * content forms of a property end as one curve per axis, so sampling does not depend on the form
 * used. For playback, localTime turns a state's running time into clip time, and sample then
 * writes the keyed axes over poses the caller has already filled. A track reaches its pose through
 * its binding index, so it has no effect until that index is set.
 */
#include "engine/anim/AnimationClip.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/anim/CurveKeys.h"
#include "engine/content/CodecJson.h"
#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"

namespace engine {

namespace {
constexpr const char* kAxisNames[] = {"x", "y", "z", "w"};
}

/// Axis curves: {"x": curve, ...} or [[time, [x, y, z]], ...] (keys of whole vectors).
template <int N>
struct Codec<anim::AxisCurves<N>> {
    static void read(const Json& j, anim::AxisCurves<N>& out, ReadContext& ctx) {
        // Start empty, so that axes left out of the content do not keep curves from an earlier
        // value.
        out = {};
        if (j.is_array()) return readVectorKeys(j, out, ctx);
        if (!j.is_object()) {
            return ctx.error(fmt::format("expected axis curves {} or a list of [time, [{}]] keys, got {}",
                                         N == 3 ? "{\"x\", \"y\", \"z\"}" : "{\"x\", \"y\", \"z\", \"w\"}",
                                         N == 3 ? "x, y, z" : "x, y, z, w", describeJson(j)));
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            ReadContext::Step step(ctx, it.key());
            int axis = -1;
            // Just the first N names are compared, which makes w an unknown axis for three-axis
            // curves.
            for (int i = 0; i < N; ++i)
                axis = it.key() == kAxisNames[i] ? i : axis;
            if (axis < 0) {
                ctx.error(
                    fmt::format("no axis '{}' (axes are {})", it.key(), N == 3 ? "x, y, z" : "x, y, z, w"));
                continue;
            }
            Codec<anim::AnimationCurve>::read(*it, out.axis[axis], ctx);
        }
    }

    static void readVectorKeys(const Json& list, anim::AxisCurves<N>& out, ReadContext& ctx) {
        std::array<std::vector<anim::Keyframe>, N> keys;
        float previous = 0.0f;
        for (std::size_t i = 0; i < list.size(); ++i) {
            ReadContext::Step step(ctx, i);
            const Json& k = list[i];
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
                ctx.error(fmt::format("expected a key [time, [{}]], got {}",
                                      N == 3 ? "x, y, z" : "x, y, z, w", describeJson(k)));
                continue;
            }
            const float t = k[0].get<float>();
            // previous moves on only when a key is accepted. With times 0, 2, 1, 1.5 both 1 and
            // 1.5 are rejected, since each is compared with 2.
            if (i > 0 && t <= previous) {
                ReadContext::Step time(ctx, std::size_t{0});
                ctx.error(fmt::format("key times must increase: {} comes after {}", t, previous));
                continue;
            }
            ReadContext::Step valueStep(ctx, std::size_t{1});
            glm::vec<N, float, glm::defaultp> v{0.0f};
            // The codec returns nothing, so a grown error count is how a bad value is noticed.
            // Such a key is dropped whole, which keeps the axes' key lists equally long.
            const std::size_t before = ctx.errors().size();
            Codec<glm::vec<N, float, glm::defaultp>>::read(k[1], v, ctx);
            if (ctx.errors().size() != before) continue;
            previous = t;
            for (int a = 0; a < N; ++a)
                keys[a].push_back({t, v[a], 0.0f, 0.0f});
        }
        // Tangents wait for this second pass because a smooth slope depends on the neighbouring
        // keys, and the last key has no successor until the list is complete.
        for (int a = 0; a < N; ++a) {
            for (std::size_t i = 0; i < keys[a].size(); ++i) {
                const float slope = anim::smoothSlope(keys[a], i);
                keys[a][i].inTangent = slope;
                keys[a][i].outTangent = slope;
            }
            out.axis[a].setKeys(std::move(keys[a]));
        }
    }

    static Json write(const anim::AxisCurves<N>& curves, WriteContext& ctx) {
        Json out = Json::object();
        for (int i = 0; i < N; ++i) {
            // An axis without keys is left out, and reading the result back leaves it unanimated.
            // The object form is written even for curves that were read as a list of vector keys.
            if (!curves.axis[i].empty())
                out[kAxisNames[i]] = Codec<anim::AnimationCurve>::write(curves.axis[i], ctx);
        }
        return out;
    }
};

}  // namespace engine

namespace engine::anim {

unsigned ClipTrack::channels() const {
    unsigned c = 0;
    if (position.animated()) c |= kPosition;
    // Euler and quaternion keys share one bit because both end up in the pose's single rotation.
    if (rotation.animated() || rotationQuaternion.animated()) c |= kRotation;
    if (scale.animated()) c |= kScale;
    return c;
}

float ClipTrack::endTime() const {
    return std::max({position.endTime(), rotation.endTime(), rotationQuaternion.endTime(), scale.endTime()});
}

void ClipTrack::describe(Schema<ClipTrack>& s) {
    s.field("path", &ClipTrack::path)
        .field("position", &ClipTrack::position)
        .field("rotation", &ClipTrack::rotation)
        .field("rotationQuaternion", &ClipTrack::rotationQuaternion)
        .field("scale", &ClipTrack::scale);
}

void ClipEvent::describe(Schema<ClipEvent>& s) {
    s.field("time", &ClipEvent::time).field("function", &ClipEvent::function);
}

float AnimationClip::duration() const {
    // An explicit length wins even when keys or events lie beyond it. With length 0, a last key at
    // 0.8 and an event at 1.0, the duration is 1.0.
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (const auto& t : tracks)
        end = std::max(end, t.endTime());
    for (const auto& e : events)
        end = std::max(end, e.time);
    return end;
}

float AnimationClip::localTime(double stateTime) const {
    const double d = duration();
    if (d <= 0.0) return 0.0f;
    if (loop) {
        // fmod keeps the sign of its first argument, so backward play needs the shift. In a 2
        // second clip, 5.0 becomes 1.0 and -0.5 becomes 1.5. Exactly 2.0 wraps to 0, whereas a
        // clip that does not loop holds 2.0.
        double r = std::fmod(stateTime, d);
        if (r < 0.0) r += d;
        return static_cast<float>(r);
    }
    return static_cast<float>(std::clamp(stateTime, 0.0, d));
}

namespace {

template <int N, class V>
void sampleAxes(const AxisCurves<N>& curves, float time, V& out) {
    for (int i = 0; i < N; ++i) {
        if (!curves.axis[i].empty()) out[i] = curves.axis[i].evaluate(time);
    }
}

}  // namespace

void AnimationClip::sample(float time, std::span<LocalPose> poses,
                           std::span<const glm::vec3> restEuler) const {
    for (const auto& track : tracks) {
        // An unset binding is -1. It must be caught before the cast, which would turn it into a
        // huge index.
        if (track.binding < 0 || static_cast<std::size_t>(track.binding) >= poses.size()) continue;
        LocalPose& pose = poses[static_cast<std::size_t>(track.binding)];
        sampleAxes(track.position, time, pose.position);
        sampleAxes(track.scale, time, pose.scale);
        // The four components are interpolated separately, so the result is generally not of unit
        // length and is normalised here. Near zero length there is no usable direction, and the
        // pose keeps its rotation. Note that glm::quat takes w first.
        if (track.rotationQuaternion.complete()) {
            glm::vec4 q{0.0f};
            sampleAxes(track.rotationQuaternion, time, q);
            const float len = glm::length(q);
            if (len > 1e-6f) pose.rotation = glm::quat(q.w / len, q.x / len, q.y / len, q.z / len);
        } else if (track.rotation.animated()) {
            // A single Euler axis cannot be set on a quaternion, so unkeyed axes are filled from
            // the rest angles before converting. Only poses is checked for size, so restEuler must
            // be at least as long.
            glm::vec3 euler = restEuler[static_cast<std::size_t>(track.binding)];
            sampleAxes(track.rotation, time, euler);
            pose.rotation = quatFromEuler(euler);
        }
    }
}

void AnimationClip::describe(Schema<AnimationClip>& s) {
    s.field("name", &AnimationClip::name)
        .field("length", &AnimationClip::length)
        .field("loop", &AnimationClip::loop)
        .field("tracks", &AnimationClip::tracks)
        .field("events", &AnimationClip::events);
}

}  // namespace engine::anim
