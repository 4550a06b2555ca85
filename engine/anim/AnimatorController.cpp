/*
 * Turns the JSON description of an animator into a controller whose names are resolved to indices.
 * A field value enters through the Codec, which hands an inline object to read and an "anim:"
 * reference to load; both go through parse, which fills the fields and then runs compile. Compile
 * checks the lists against each other, stores the indices it finds and gathers the animated node
 * paths into one binding list. Failure is judged by whether the context's error count grew, so a
 * single pass can report many problems. Controllers loaded from files are shared through a map of
 * weak pointers.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/anim/AnimTypes.h"
#include "engine/content/CodecJson.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Schema.h"

namespace engine::anim {

namespace {

using Step = ReadContext::Step;

// Linear search that returns the first match, or -1. checkName depends on getting the first one to
// tell an original from its repeats.
template <class T>
int indexByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

/// Reports an empty or repeated name of item `index` (at "<current>/name").
template <class T>
void checkName(const std::vector<T>& items, std::size_t index, const char* what, ReadContext& ctx) {
    const std::string& name = items[index].name;
    // The first holder of a name finds its own index, so just the later copies are reported: with
    // names A, B, A, item 0 finds 0 and passes, while item 2 also finds 0 and is an error. Empty
    // names are reported as missing, not as repeats of each other.
    if (name.empty()) {
        ctx.error(fmt::format("a {} needs a name", what));
    } else if (indexByName(items, name) != static_cast<int>(index)) {
        Step step(ctx, "name");
        ctx.error(fmt::format("{} '{}' is listed twice", what, name));
    }
}

/// "./Hips/", "Hips" and "Hips/" all name the child Hips; "" and "." the animated node.
std::string normalisePath(std::string path) {
    // The leading "./" parts go first so that "./." also shrinks to "." and then to the empty path
    // of the animated node.
    while (path.rfind("./", 0) == 0)
        path.erase(0, 2);
    if (path == ".") path.clear();
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

// Int takes the four comparisons, Float just the two ordered ones, and a Trigger can be tested for
// being set but not for being unset. Keep modesFor in step with this table, since its text tells
// the content author what is accepted here.
bool modeFits(AnimatorParameterType type, ConditionMode mode) {
    switch (type) {
        case AnimatorParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimatorParameterType::Int:
            return mode != ConditionMode::If && mode != ConditionMode::IfNot;
        case AnimatorParameterType::Bool:
            return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        case AnimatorParameterType::Trigger:
            return mode == ConditionMode::If;
    }
    return false;
}

const char* modesFor(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "Greater or Less";
        case AnimatorParameterType::Int:
            return "Greater, Less, Equals or NotEquals";
        case AnimatorParameterType::Bool:
            return "If or IfNot";
        case AnimatorParameterType::Trigger:
            return "If";
    }
    return "";
}

const char* modeName(ConditionMode mode) {
    switch (mode) {
        case ConditionMode::If:
            return "If";
        case ConditionMode::IfNot:
            return "IfNot";
        case ConditionMode::Greater:
            return "Greater";
        case ConditionMode::Less:
            return "Less";
        case ConditionMode::Equals:
            return "Equals";
        case ConditionMode::NotEquals:
            return "NotEquals";
    }
    return "?";
}

/// Names under content/anim/: letters, digits, '_', '-', '.', and '/' between non-empty parts
/// that are not "." or "..".
bool validName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    // The bound is <= because start moves to one past the separator. For "a/b" the parts begin at
    // 0 and 2; the last one ends at size 3, which sets start to 4 and ends the loop.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        // An empty part comes from a doubled slash as in "a//b". Refusing ".." keeps a name from
        // stepping up out of content/anim/ when load builds the file path.
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can hold for non-ASCII bytes.
            const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
            if (!ok) return false;
        }
        start = end + 1;
    }
    return true;
}

// Holds weak pointers so that the map itself keeps no controller alive. An expired entry stays
// until the same key is loaded again and overwrites it. There is no lock, so calls to load must
// not overlap across threads.
std::map<std::string, std::weak_ptr<const AnimatorController>>& loadedControllers() {
    static std::map<std::string, std::weak_ptr<const AnimatorController>> loaded;
    return loaded;
}

}  // namespace

int AnimatorController::findState(std::string_view name) const {
    return indexByName(states, name);
}
int AnimatorController::findParameter(std::string_view name) const {
    return indexByName(parameters, name);
}
int AnimatorController::findClip(std::string_view name) const {
    return indexByName(clips, name);
}

// Returns the index of the binding for a path, appending one without channels if it is new. Clips
// that animate the same node therefore share a binding, and indices already handed out stay valid
// because entries are just appended until compile clears the list. The path must already be
// normalised, or one node could get two bindings.
int AnimatorController::bindingFor(const std::string& path) {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].path == path) return static_cast<int>(i);
    }
    bindings_.push_back({path, 0});
    return static_cast<int>(bindings_.size() - 1);
}

// Validates the clips and fills bindings_ from their tracks. It adds to the list, so compile must
// clear it beforehand.
void AnimatorController::compileClips(ReadContext& ctx) {
    Step clipsStep(ctx, "clips");
    for (std::size_t i = 0; i < clips.size(); ++i) {
        Step clipStep(ctx, i);
        AnimationClip& clip = clips[i];
        checkName(clips, i, "clip", ctx);
        if (clip.length < 0.0f) {
            Step step(ctx, "length");
            ctx.error(fmt::format("expected a length of 0 or more seconds, got {}", clip.length));
        }
        {
            Step tracksStep(ctx, "tracks");
            for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
                Step trackStep(ctx, t);
                ClipTrack& track = clip.tracks[t];
                // Done before the comparison and the binding lookup, both of which match text
                // exactly. Earlier tracks have been rewritten by now, so "Hips/" after "Hips" is
                // caught as a second track for the same node.
                track.path = normalisePath(track.path);
                for (std::size_t u = 0; u < t; ++u) {
                    if (clip.tracks[u].path == track.path) {
                        ctx.error(fmt::format("node '{}' has two tracks in this clip", track.path));
                    }
                }
                if (track.channels() == 0) {
                    ctx.error(
                        "the track animates nothing (give position, rotation, rotationQuaternion or scale)");
                }
                // A rotation given as a quaternion needs its four components together, so a
                // partial set is refused here.
                if (track.rotationQuaternion.animated() && !track.rotationQuaternion.complete()) {
                    Step step(ctx, "rotationQuaternion");
                    ctx.error("rotationQuaternion needs curves for all of x, y, z and w");
                }
                if (track.rotationQuaternion.animated() && track.rotation.animated()) {
                    ctx.error("give rotation or rotationQuaternion, not both");
                }
                track.binding = bindingFor(track.path);
                // Collects the union over all clips: if one clip moves Hips and another rotates
                // it, the binding carries both bits. A track reported above is merged too, but the
                // controller then does not count as compiled.
                bindings_[static_cast<std::size_t>(track.binding)].channels |= track.channels();
            }
        }
        Step eventsStep(ctx, "events");
        const float duration = clip.duration();
        for (std::size_t e = 0; e < clip.events.size(); ++e) {
            Step eventStep(ctx, e);
            if (clip.events[e].function.empty()) ctx.error("an event needs a \"function\"");
            // Both ends are allowed, so an event may sit exactly at 0 or exactly at the clip's
            // duration.
            if (clip.events[e].time < 0.0f || clip.events[e].time > duration) {
                Step step(ctx, "time");
                ctx.error(fmt::format("event time {} lies outside the clip (0 to {})", clip.events[e].time,
                                      duration));
            }
        }
    }
}

// Links one transition to its destination state and its conditions to their parameters; used for
// the transitions of states and for those from any state. The lookups go by name over the full
// lists, so a destination may be a state listed later or the one that owns the transition.
void AnimatorController::compileTransition(AnimatorTransition& t, ReadContext& ctx) {
    // Reset first so that compiling again cannot leave an index from an earlier run when the
    // destination is empty.
    t.destination = -1;
    if (t.to.empty()) {
        ctx.error("a transition needs a destination state (\"to\")");
    } else if ((t.destination = findState(t.to)) < 0) {
        Step step(ctx, "to");
        ctx.error(fmt::format("no state '{}'", t.to));
    }
    if (t.duration < 0.0f) {
        Step step(ctx, "duration");
        ctx.error(fmt::format("expected a duration of 0 or more seconds, got {}", t.duration));
    }
    // exitTime is checked just when it is in use. There is no upper limit, so 2.5 is accepted.
    if (t.hasExitTime && t.exitTime < 0.0f) {
        Step step(ctx, "exitTime");
        ctx.error(fmt::format("expected an exit time of 0 or more, got {}", t.exitTime));
    }
    // With neither, nothing would say when the transition is due.
    if (!t.hasExitTime && t.conditions.empty()) ctx.error("a transition needs conditions or an exit time");
    Step conditionsStep(ctx, "conditions");
    for (std::size_t k = 0; k < t.conditions.size(); ++k) {
        Step conditionStep(ctx, k);
        AnimatorCondition& c = t.conditions[k];
        c.parameterIndex = findParameter(c.parameter);
        if (c.parameterIndex < 0) {
            Step step(ctx, "parameter");
            ctx.error(c.parameter.empty() ? std::string("a condition needs a parameter")
                                          : fmt::format("no parameter '{}'", c.parameter));
            // The index is -1 here and must not reach the parameters lookup below.
            continue;
        }
        const AnimatorParameterType type = parameters[static_cast<std::size_t>(c.parameterIndex)].type;
        if (!modeFits(type, c.mode)) {
            Step step(ctx, "mode");
            ctx.error(fmt::format("{} does not apply to {} parameter '{}' (use {})", modeName(c.mode),
                                  parameterTypeName(type), c.parameter, modesFor(type)));
        }
        const bool exact = c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEquals;
        // A whole number can never equal a threshold such as 2.5, so Equals and NotEquals need a
        // whole one. Greater and Less may keep the fraction: Greater than 2.5 starts to hold at 3.
        if (type == AnimatorParameterType::Int && exact && std::floor(c.threshold) != c.threshold) {
            Step step(ctx, "threshold");
            ctx.error(fmt::format("expected a whole number for Int parameter '{}', got {}", c.parameter,
                                  c.threshold));
        }
    }
}

bool AnimatorController::compile(ReadContext& ctx) {
    // The context may already hold errors from other content, so success means that none were
    // added, not that the list is empty.
    const std::size_t before = ctx.errors().size();
    // Clears earlier results so that a controller can be compiled again after an edit without
    // keeping bindings for paths no clip uses any more.
    bindings_.clear();
    defaultIndex_ = -1;
    compiled_ = false;
    {
        Step parametersStep(ctx, "parameters");
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            Step step(ctx, i);
            checkName(parameters, i, "parameter", ctx);
        }
    }
    compileClips(ctx);
    {
        Step statesStep(ctx, "states");
        if (states.empty()) ctx.error("a controller needs at least one state");
        for (std::size_t i = 0; i < states.size(); ++i) {
            Step stateStep(ctx, i);
            AnimatorState& s = states[i];
            checkName(states, i, "state", ctx);
            // -1 is also the valid index of a state without a clip, which clipOf turns into
            // nullptr. It is therefore an error just when a clip was named.
            s.clipIndex = s.clip.empty() ? -1 : findClip(s.clip);
            if (!s.clip.empty() && s.clipIndex < 0) {
                Step step(ctx, "clip");
                ctx.error(fmt::format("no clip '{}' in this controller", s.clip));
            }
            // As with the clip, -1 means no speed parameter. A named one must exist and be a
            // Float.
            s.speedParameterIndex = s.speedParameter.empty() ? -1 : findParameter(s.speedParameter);
            if (!s.speedParameter.empty()) {
                Step step(ctx, "speedParameter");
                if (s.speedParameterIndex < 0) {
                    ctx.error(fmt::format("no parameter '{}'", s.speedParameter));
                } else if (parameters[static_cast<std::size_t>(s.speedParameterIndex)].type !=
                           AnimatorParameterType::Float) {
                    ctx.error(fmt::format(
                        "speed parameter '{}' is a {}, not a Float", s.speedParameter,
                        parameterTypeName(parameters[static_cast<std::size_t>(s.speedParameterIndex)].type)));
                }
            }
            Step transitionsStep(ctx, "transitions");
            for (std::size_t k = 0; k < s.transitions.size(); ++k) {
                Step step(ctx, k);
                compileTransition(s.transitions[k], ctx);
            }
        }
    }
    {
        Step anyStep(ctx, "anyStateTransitions");
        for (std::size_t k = 0; k < anyStateTransitions.size(); ++k) {
            Step step(ctx, k);
            compileTransition(anyStateTransitions[k], ctx);
        }
    }
    // Without a name the first state is the entry. With no states at all the index stays -1, and
    // the empty list has already been reported above.
    if (defaultState.empty()) {
        defaultIndex_ = states.empty() ? -1 : 0;
    } else if ((defaultIndex_ = findState(defaultState)) < 0) {
        Step step(ctx, "defaultState");
        ctx.error(fmt::format("no state '{}'", defaultState));
    }
    compiled_ = ctx.errors().size() == before;
    return compiled_;
}

// Uses a fresh context without a library, so the returned list holds just this run's problems,
// with paths starting at "controller".
std::vector<std::string> AnimatorController::compile() {
    ReadContext ctx(nullptr, "controller");
    compile(ctx);
    return ctx.errors();
}

std::shared_ptr<const AnimatorController> AnimatorController::read(const nlohmann::json& j,
                                                                   ReadContext& ctx) {
    return parse(j, ctx);
}

// Returns a controller that can still be modified, because load has to set source_ before sharing
// it as const.
std::shared_ptr<AnimatorController> AnimatorController::parse(const nlohmann::json& j, ReadContext& ctx) {
    registerAnimTypes();  // struct and enum names in messages
    auto controller = std::make_shared<AnimatorController>();
    const std::size_t before = ctx.errors().size();
    Codec<AnimatorController>::read(j, *controller, ctx);
    // Compile is skipped when reading the fields failed; half-read lists would otherwise add
    // misleading follow-up errors about missing names.
    if (ctx.errors().size() != before || !controller->compile(ctx)) return nullptr;
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const nlohmann::json& j,
                                                                       std::vector<std::string>& errors) {
    ReadContext ctx(ContentLibrary::current(), "controller");
    auto controller = read(j, ctx);
    // Replaces whatever the caller's list held, whereas load appends to it.
    errors = ctx.errors();
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view rawName,
                                                                   ContentLibrary& library,
                                                                   std::vector<std::string>& errors) {
    const std::string name(rawName);
    if (!validName(name)) {
        errors.push_back(fmt::format("invalid animator controller name \"{}\"", name));
        return nullptr;
    }
    // The root is part of the key so that two libraries can each have a controller of the same
    // name. validName refuses '|', so the last one in the key marks where the name begins.
    const std::string key = library.root().string() + '|' + name;
    auto& loaded = loadedControllers();
    if (auto it = loaded.find(key); it != loaded.end()) {
        // If the last user has let go of the controller, lock gives null and the file is read
        // afresh below.
        if (auto shared = it->second.lock()) return shared;
    }
    const std::string relative = "anim/" + name + ".json";
    Json j;
    std::string error;
    if (!library.readJson(relative, j, error)) {
        // A missing file gets a message naming the controller; for a file that exists but could
        // not be read, the library's own error is kept.
        if (!std::filesystem::exists(library.root() / relative)) {
            error = fmt::format("no animator controller \"{}\" ({})", name, library.displayName(relative));
        }
        errors.push_back(error);
        return nullptr;
    }
    ReadContext ctx(&library, library.displayName(relative));
    auto controller = parse(j, ctx);
    // Must come before the failure check, so that an error raised by deferred work still rejects
    // the controller.
    ctx.runDeferred();
    if (!controller || ctx.failed()) {
        errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
        return nullptr;
    }
    controller->source_ = "anim:" + name;
    // Reached on success alone, so a failed load is tried again next time. The map keeps a weak
    // pointer, which leaves ownership with the returned one.
    loaded[key] = controller;
    return controller;
}

// Lists the authored fields. Bindings, the default index and the source are left out because
// compile and load work them out.
void AnimatorController::describe(Schema<AnimatorController>& s) {
    s.field("parameters", &AnimatorController::parameters)
        .field("clips", &AnimatorController::clips)
        .field("states", &AnimatorController::states)
        .field("anyStateTransitions", &AnimatorController::anyStateTransitions)
        .field("defaultState", &AnimatorController::defaultState);
}

}  // namespace engine::anim

namespace engine {

void Codec<anim::ControllerPtr, void>::read(const Json& j, anim::ControllerPtr& out, ReadContext& ctx) {
    // Cleared first, so a failed read leaves no controller rather than the previous one.
    out.reset();
    if (j.is_null()) return;
    if (j.is_object()) {
        out = anim::AnimatorController::read(j, ctx);
        return;
    }
    // A number, array or other non-string becomes empty text, fails the prefix test and gets the
    // same error as a string without "anim:".
    const std::string text = j.is_string() ? j.get<std::string>() : std::string();
    if (text.rfind("anim:", 0) != 0) {
        return ctx.error(
            "expected \"anim:<name>\" (a file under content/anim/) or a controller object, got " +
            describeJson(j));
    }
    // The library the content is being read through takes precedence; the current one is the
    // fallback for contexts without any.
    ContentLibrary* library = ctx.library() ? ctx.library() : ContentLibrary::current();
    if (!library) return ctx.error("no content library to load " + text + " from");
    std::vector<std::string> errors;
    // Drops the five characters of "anim:", so "anim:mech_legs" loads "mech_legs". Errors go to a
    // local list first because load does not report to this context.
    out = anim::AnimatorController::load(text.substr(5), *library, errors);
    for (const auto& e : errors)
        ctx.error(e);
}

Json Codec<anim::ControllerPtr, void>::write(const anim::ControllerPtr& controller, WriteContext& ctx) {
    if (!controller) return nullptr;
    // A controller from a file is written back as its reference, not expanded, so reading it again
    // goes through load and shares the copy. One without a source is written out in full.
    if (!controller->source().empty()) return controller->source();
    return Codec<anim::AnimatorController>::write(*controller, ctx);
}

}  // namespace engine
