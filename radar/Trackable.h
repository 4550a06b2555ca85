#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "radar/LinkableVariable.h"
#include "radar/TrackableType.h"
#include "radar/TrackingBounds.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class Team;
}

namespace Halden::Skirmish::Radar {

using OnTrackableSelectedEventHandler = engine::Event<>;
using OnTrackableUnselectedEventHandler = engine::Event<>;

/// Something that can appear on radar and be targeted: a vehicle, a target object, or (as a
/// child trackable) a part of one such as a mounted module. Root trackables register with the
/// scene's TrackableSceneManager when they start, their children right after them.
class Trackable : public engine::Component {
public:
    Radar::TrackableType trackableType = Radar::TrackableType::Ship;
    Skirmish::Team* team = nullptr;
    Radar::TrackingBounds trackingBounds;
    bool isRootTrackable = true;
    bool activated = true;
    bool ignoreTrackingDistance = false;
    int registrationOrder = 0;
    int trackableID = -1;
    int depth = 0;
    /// The root object of the whole vehicle (trackers never track their own vehicle's).
    engine::Ref<engine::Node> rootTransform;
    engine::Ref<Trackable> parentTrackable;
    std::vector<engine::Ref<Trackable>> childTrackables;
    std::vector<LinkableVariable> variables;
    /// Filled when created; points into `variables`.
    std::unordered_map<std::string, LinkableVariable*> variablesDictionary;
    OnTrackableSelectedEventHandler onSelected;
    OnTrackableUnselectedEventHandler onUnselected;

    Radar::TrackableType TrackableType() const { return trackableType; }
    Skirmish::Team* Team() const { return team; }
    /// Sets the team of this trackable and of every child, recursively.
    void SetTeam(Skirmish::Team* t);
    const Radar::TrackingBounds& TrackingBounds() const { return trackingBounds; }
    bool Activated() const { return activated; }
    virtual void SetActivation(bool activate) { activated = activate; }
    bool IgnoreTrackingDistance() const { return ignoreTrackingDistance; }
    int RegistrationOrder() const { return registrationOrder; }
    int TrackableID() const { return trackableID; }
    void SetTrackableID(int id) { trackableID = id; }
    int Depth() const { return depth; }
    engine::Node* RootTransform() const { return rootTransform.get(); }
    Trackable* ParentTrackable() const { return parentTrackable.get(); }
    std::vector<engine::Ref<Trackable>>& ChildTrackables() { return childTrackables; }

    /// The centre of the tracking bounds in world space (where weapons and line of sight aim).
    glm::vec3 aimPoint() const;
    /// The variable under `key`, or nullptr.
    const LinkableVariable* variable(const std::string& key) const;

    void SetParentTrackable(Trackable* parent);
    void SetRootTransform(engine::Node* root);
    void SetDepth(int d);
    void AddChildTrackable(Trackable* child);
    void RemoveChildTrackable(Trackable* child);
    /// Registers with the scene manager (when there is one), then every child.
    void Register();
    void Select() { onSelected.invoke(); }
    void Unselect() { onUnselected.invoke(); }

    /// rootTransform := own object.
    void reset() override;
    /// Warns when the scene has no manager; binds the variables and fills the dictionary.
    void onCreate() override;
    /// Tells the children their parent; a root trackable takes depth 0 and registers.
    void onStart() override;

    static void describe(engine::Schema<Trackable>& s);
};

}  // namespace Halden::Skirmish::Radar
