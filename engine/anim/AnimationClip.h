#pragma once
// A clip keys the local pose of nodes below an animated node over time: per node (a track,
// found by its path relative to the animated node) position, rotation (Euler degrees or a
// quaternion) and scale, each axis its own curve. Clips may also carry events that call an
// operation by name on the animated node's components when their time passes.
//
// Clips live inside an animator controller's "clips" list (see AnimatorController.h):
//   {"name": "Walk", "loop": true,
//    "tracks": [{"path": "Hips/LegL", "rotation": {"x": [[0, -20], [0.5, 20], [1, -20]]}},
//               {"path": "Hips", "position": [[0, [0, 1, 0]], [0.25, [0, 1.1, 0]], [0.5, [0, 1, 0]]]}],
//    "events": [{"time": 0.5, "function": "onFootDown"}]}
// A property is an object of axis curves ({"x": curve, "y": curve, "z": curve}, axes may be
// left out) or a list of [time, [x, y, z]] keys with smooth tangents. "rotationQuaternion"
// takes x, y, z and w, all four.

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/LocalPose.h"

namespace engine {
template <class T>
class Schema;
}

namespace engine::anim {

/// Curves for the axes of one property (x, y, z[, w]); an axis without keys is not animated.
template <int N>
struct AxisCurves {
    std::array<AnimationCurve, N> axis;

    /// Some axis has keys.
    bool animated() const {
        for (const auto& c : axis) {
            if (!c.empty()) return true;
        }
        return false;
    }
    /// Every axis has keys.
    bool complete() const {
        for (const auto& c : axis) {
            if (c.empty()) return false;
        }
        return true;
    }
    float endTime() const {
        float t = 0.0f;
        for (const auto& c : axis)
            t = c.empty() ? t : std::max(t, c.endTime());
        return t;
    }
    friend bool operator==(const AxisCurves&, const AxisCurves&) = default;
};
using Vec3Curves = AxisCurves<3>;
using QuatCurves = AxisCurves<4>;

/// The curves of one node.
struct ClipTrack {
    /// Path from the animated node ("" or "." for the animated node itself, "Hips/LegL" below it).
    std::string path;
    Vec3Curves position;
    Vec3Curves rotation;  ///< Euler degrees; ignored when rotationQuaternion is keyed
    QuatCurves rotationQuaternion;
    Vec3Curves scale;

    /// Index of the track's node among its controller's bindings (set when the controller compiles).
    int binding = -1;

    /// The PoseChannel bits this track writes.
    unsigned channels() const;
    float endTime() const;
    static void describe(Schema<ClipTrack>& s);
};

/// Calls operation `function` (no argument) on the animated node's enabled components when the
/// clip's time passes `time` seconds.
struct ClipEvent {
    float time = 0.0f;
    std::string function;
    static void describe(Schema<ClipEvent>& s);
};

struct AnimationClip {
    std::string name;
    /// Seconds; 0 means "up to the last key or event".
    float length = 0.0f;
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;

    /// `length`, or the time of the last key or event when it is 0.
    float duration() const;
    /// Clip time after a state has played it for `stateTime` seconds: wrapped into the clip when
    /// looping, held at its ends otherwise.
    float localTime(double stateTime) const;
    /// Writes each track's keyed axes at `time` over `poses[track.binding]`. Axes without keys
    /// keep what is there; unkeyed Euler axes come from `restEuler[binding]`. Never allocates.
    void sample(float time, std::span<LocalPose> poses, std::span<const glm::vec3> restEuler) const;

    static void describe(Schema<AnimationClip>& s);
};

}  // namespace engine::anim
