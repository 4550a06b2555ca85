#pragma once
// The description of an animator: parameters, clips, and a state machine of states and
// transitions. One controller is shared (read-only) by every animator that uses it; each
// animator keeps its own parameter values and playback.
//
// Controllers are content: a file content/anim/<name>.json that an Animator names as
// "controller": "anim:<name>" (loaded once and shared while in use), or an object written
// inline in the Animator's "controller" field. The file (or object) holds:
//   {"parameters": [{"name": "Forward", "type": "Float"}, {"name": "Landed", "type": "Trigger"}],
//    "clips": [{"name": "Walk", "loop": true, "tracks": [...]}, ...],       (AnimationClip.h)
//    "defaultState": "Idle",                                               ("" = the first state)
//    "states": [{"name": "Idle", "clip": "Idle", "transitions": [...]}, ...],  (AnimatorState.h)
//    "anyStateTransitions": [{"to": "Land", "conditions": [{"parameter": "Landed"}]}]}
// Every name a state, transition or condition uses is checked when the controller is read, and
// errors name their JSON path.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"

namespace engine {
class ContentLibrary;
class ReadContext;
class WriteContext;
template <class T, class Enable>
struct Codec;
}  // namespace engine

namespace engine::anim {

/// A node some clip of the controller animates: its path from the animated node ("" for the
/// animated node itself) and the PoseChannel bits any clip writes on it.
struct AnimatorBinding {
    std::string path;
    unsigned channels = 0;
};

class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    /// Checked before the current state's own transitions, from whatever state is playing.
    std::vector<AnimatorTransition> anyStateTransitions;
    /// Entry state; "" for the first state.
    std::string defaultState;

    /// Checks and links the description: names are unique, every clip, state and parameter a
    /// state, transition or condition names exists and fits. Fills the compiled indices and
    /// bindings. Problems are reported through `ctx` at their JSON paths; returns true when
    /// there were none.
    bool compile(ReadContext& ctx);
    /// The same for controllers built in code: the problems found (empty on success).
    std::vector<std::string> compile();
    bool compiled() const { return compiled_; }

    int defaultStateIndex() const { return defaultIndex_; }
    /// Index by name, -1 when missing.
    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;
    int findClip(std::string_view name) const;
    /// Clip a state plays, nullptr for an empty state.
    const AnimationClip* clipOf(const AnimatorState& state) const {
        return state.clipIndex >= 0 ? &clips[static_cast<std::size_t>(state.clipIndex)] : nullptr;
    }
    const std::vector<AnimatorBinding>& bindings() const { return bindings_; }
    /// "anim:<name>" for a controller loaded from a file, "" for one written inline or in code.
    const std::string& source() const { return source_; }

    /// Reads and compiles a controller object; nullptr after reporting errors through `ctx`.
    static std::shared_ptr<const AnimatorController> read(const nlohmann::json& j, ReadContext& ctx);
    /// Reads and compiles a controller from JSON (tests, tools); nullptr with `errors` filled.
    static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& j,
                                                              std::vector<std::string>& errors);
    /// Loads content/anim/<name>.json through `library`; one copy is shared while any animator
    /// holds it. nullptr with `errors` filled (each naming the file and JSON path).
    static std::shared_ptr<const AnimatorController> load(std::string_view name, ContentLibrary& library,
                                                          std::vector<std::string>& errors);

    static void describe(Schema<AnimatorController>& s);

private:
    static std::shared_ptr<AnimatorController> parse(const nlohmann::json& j, ReadContext& ctx);
    void compileClips(ReadContext& ctx);
    void compileTransition(AnimatorTransition& t, ReadContext& ctx);
    int bindingFor(const std::string& path);

    std::vector<AnimatorBinding> bindings_;
    int defaultIndex_ = -1;
    bool compiled_ = false;
    std::string source_;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine::anim

namespace engine {

/// An Animator's "controller" field: "anim:<name>" (a file under content/anim/), an inline
/// controller object, or null.
template <>
struct Codec<anim::ControllerPtr, void> {
    static void read(const nlohmann::json& j, anim::ControllerPtr& out, ReadContext& ctx);
    static nlohmann::json write(const anim::ControllerPtr& controller, WriteContext& ctx);
};

}  // namespace engine
