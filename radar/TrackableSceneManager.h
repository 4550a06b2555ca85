#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "radar/TrackableGrid.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish::Radar {

class Trackable;
class Tracker;

using OnTrackableRegisteredEventHandler = engine::Event<Trackable*>;
using OnTrackableUnregisteredEventHandler = engine::Event<Trackable*>;

/// The scene's register of trackables, kept sorted by registration order and numbered in
/// registration sequence. Trackers ask it every frame which trackables they see; it answers
/// through a uniform grid over the trackables' positions, rebuilt once per frame, so a tracker
/// only tests the trackables near its range.
class TrackableSceneManager : public engine::Component {
public:
    /// How far a trackable may move after the frame's grid was built and still be found by
    /// its old cell (motion within one frame; trackables teleported farther are found by their
    /// new place from the next frame on).
    static constexpr float kGridSlack = 10.0f;

    int nextID = 0;
    OnTrackableRegisteredEventHandler onTrackableRegistered;
    OnTrackableUnregisteredEventHandler onTrackableUnregistered;

    static TrackableSceneManager* Instance() { return instance_; }
    /// The instance, or the first manager of the running scene when none has been created yet
    /// (components created earlier in the same load find it this way).
    static TrackableSceneManager* Find();

    const std::vector<engine::Ref<Trackable>>& Trackables() const { return trackables_; }

    /// Inserts `t` before the first trackable whose registration order is >= its own, numbers
    /// it and raises onTrackableRegistered.
    void Register(Trackable* t);
    void Unregister(Trackable* t);
    Trackable* GetTrackableByID(int id) const;
    /// Refills `tracker.targets` in place, in register order, with the live, active, activated
    /// trackables the tracker's IsTrackable accepts.
    void GetTrackables(Tracker& tracker);

    /// Becomes the instance, or destroys its own object when there is one already.
    void onCreate() override;
    void onDestroy() override;

    static void describe(engine::Schema<TrackableSceneManager>& s);

private:
    void refreshGrid();

    static inline TrackableSceneManager* instance_ = nullptr;
    std::vector<engine::Ref<Trackable>> trackables_;
    std::vector<engine::Ref<Trackable>> byID_;  ///< index = trackable ID

    // Per-frame broadphase state, indexed like trackables_.
    std::vector<glm::vec3> positions_;
    std::vector<std::uint8_t> inGrid_;
    std::vector<std::uint32_t> seenStamp_;
    std::vector<std::uint32_t> alwaysChecked_;  ///< trackables that ignore tracking distance
    TrackableGrid grid_;
    std::uint64_t gridFrame_ = ~0ull;
    bool gridDirty_ = true;
    std::uint32_t stamp_ = 0;
};

}  // namespace Halden::Skirmish::Radar
