/*
 * Keeps a tree of radar targets consistent: team, root node and depth set on one trackable are
 * pushed down to its descendants. On creation the variables are bound and indexed by key. On
 * start, children are linked to their parent, and a root then numbers the depths and registers the
 * tree, parent before children. The tree must have no cycles, because these walks recurse without
 * checking for visited nodes.
 */
#include "radar/Trackable.h"

#include <algorithm>

#include "combat/Team.h"
#include "engine/content/Schema.h"
#include "radar/LinkableVariableCodec.h"
#include "radar/TrackableSceneManager.h"

namespace Halden::Skirmish::Radar {

void TrackingBounds::describe(engine::Schema<TrackingBounds>& s) {
    s.field("center", &TrackingBounds::center).field("size", &TrackingBounds::size);
}

void Trackable::SetTeam(Skirmish::Team* t) {
    team = t;
    for (auto& c : childTrackables) {
        if (c) c->SetTeam(t);
    }
}

glm::vec3 Trackable::aimPoint() const {
    return node()->transformPoint(trackingBounds.center);
}

const LinkableVariable* Trackable::variable(const std::string& key) const {
    auto it = variablesDictionary.find(key);
    return it == variablesDictionary.end() ? nullptr : it->second;
}

// A null parent only clears the link; the team and the children stay as they are. Otherwise the
// team must be copied before the loop, since each child reads it from here in turn.
void Trackable::SetParentTrackable(Trackable* parent) {
    parentTrackable = parent;
    if (!parent) return;
    team = parent->team;
    for (auto& c : childTrackables) {
        if (c) c->SetParentTrackable(this);
    }
}

void Trackable::SetRootTransform(engine::Node* root) {
    rootTransform = root;
    for (auto& c : childTrackables) {
        if (c) c->SetRootTransform(root);
    }
}

void Trackable::SetDepth(int d) {
    depth = d;
    for (auto& c : childTrackables) {
        if (c) c->SetDepth(d + 1);
    }
}

// Under a parent at depth 1 the child gets depth 2 and its own children 3. This call does not
// register the child with the scene manager.
void Trackable::AddChildTrackable(Trackable* child) {
    if (!child) return;
    childTrackables.emplace_back(child);
    child->SetRootTransform(rootTransform.get());
    child->SetParentTrackable(this);
    child->SetDepth(depth + 1);
}

// Only the first matching entry goes, and the child keeps the team, root and depth it was given.
void Trackable::RemoveChildTrackable(Trackable* child) {
    auto it = std::find(childTrackables.begin(), childTrackables.end(), engine::Ref<Trackable>(child));
    if (it == childTrackables.end()) return;
    childTrackables.erase(it);
    if (child) child->parentTrackable.reset();
}

void Trackable::Register() {
    if (TrackableSceneManager* manager = TrackableSceneManager::Find(*node())) manager->Register(this);
    for (auto& c : childTrackables) {
        if (c) c->Register();
    }
}

void Trackable::reset() {
    rootTransform = node();
}

void Trackable::onCreate() {
    TrackableSceneManager::Require(*node());
    variablesDictionary.clear();
    for (LinkableVariable& v : variables) {
        v.InitializeLinkDelegate();
        // Addresses of vector elements are stored, so `variables` must not be resized afterwards.
        // When two variables share a key, the later one wins.
        variablesDictionary[v.key] = &v;
    }
}

void Trackable::onStart() {
    // Linking comes before registration so that handlers of the registration event already see the
    // children with the team passed down.
    for (auto& c : childTrackables) {
        if (c) c->SetParentTrackable(this);
    }
    if (isRootTrackable) {
        SetDepth(0);
        Register();
    }
}

void Trackable::describe(engine::Schema<Trackable>& s) {
    s.field("trackableType", &Trackable::trackableType)
        .field("team", &Trackable::team)
        .field("trackingBounds", &Trackable::trackingBounds)
        .field("isRootTrackable", &Trackable::isRootTrackable)
        .field("activated", &Trackable::activated)
        .field("ignoreTrackingDistance", &Trackable::ignoreTrackingDistance)
        .field("registrationOrder", &Trackable::registrationOrder)
        .field("trackableID", &Trackable::trackableID)
        .field("depth", &Trackable::depth)
        .field("rootTransform", &Trackable::rootTransform)
        .field("parentTrackable", &Trackable::parentTrackable)
        .field("childTrackables", &Trackable::childTrackables)
        .field("variables", &Trackable::variables)
        .event("onSelected", &Trackable::onSelected)
        .event("onUnselected", &Trackable::onUnselected)
        .operation("SetActivation", &Trackable::SetActivation)
        .operation("Select", &Trackable::Select)
        .operation("Unselect", &Trackable::Unselect);
}

}  // namespace Halden::Skirmish::Radar
