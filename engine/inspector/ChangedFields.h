#pragma once
// The fields edited in the inspector since the content loaded, each with the content file and
// the node, component and field it is described by, so Save can write them as overrides.
//
// A node's content file is the template of the nearest copy made at run time that holds it
// (its path then starts at that copy's root), or else the scene it lives in (its path starts at
// the scene's roots). Nodes of the scene kept across loads, and nodes whose path is ambiguous
// (a sibling of the same name on the way), cannot be saved.

#include <string>
#include <vector>

#include "engine/content/Overrides.h"

namespace engine {
class Component;
class ContentLibrary;
}  // namespace engine

namespace engine::inspector {

struct FieldOrigin {
    std::string contentFile;  ///< "scenes/ZN_Gameplay.json" or "templates/combat/bullet.json"
    FieldOverride entry;      ///< the target, with the value set by the caller
};

/// Where `field` of a live component is described in content. False with `error` naming the
/// node and why it cannot be saved.
bool findOrigin(const Component& component, const std::string& field, FieldOrigin& out, std::string& error);

class ChangedFields {
public:
    /// Records an accepted edit: `value` is what the field's codec read. A second edit of the
    /// same field replaces the first. False with `error` when the node has no content file.
    bool record(const Component& component, const std::string& field, const Json& value, std::string& error);

    std::size_t size() const { return changes_.size(); }
    bool empty() const { return changes_.empty(); }

    /// Writes every change into the overrides file of its content file, merged with what the
    /// file holds. A change the content file cannot take (its node is gone from the file, a
    /// reference) is dropped with an error; a file that cannot be written keeps its changes for
    /// the next try. Returns the number of changes saved; `errors` names every failure.
    std::size_t save(ContentLibrary& library, std::vector<std::string>& errors);

private:
    std::vector<FieldOrigin> changes_;
};

}  // namespace engine::inspector
