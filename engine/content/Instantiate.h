#pragma once
// Copies of templates and of live nodes. References inside the copy point into the copy;
// references to objects outside it keep pointing at the same objects. The copy's create and
// enable hooks run inside the call (after its pose is set), when it lands in a live scene.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

#include "engine/content/TemplateRef.h"
#include "engine/core/Node.h"

namespace engine {

class Node;
class Scene;
struct Template;

/// Builds a copy of `tmpl` at a world pose, under `parent` or as a root of the active scene.
/// Returns nullptr after logging when the template has errors.
Node* instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                  Node* parent = nullptr);
Node* instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                  Node* parent = nullptr);
/// Copies a live node (its described fields, children and bindings) through the registry's
/// field descriptions, as template copies are.
Node* instantiate(const Node& original, const glm::vec3& position, const glm::quat& rotation,
                  Node* parent = nullptr);
/// The template's prototype, built on first use: a detached tree to read component fields from
/// (never live, never modified). nullptr when the template has errors (they are in
/// `tmpl.prototypeErrors`).
const Node* templatePrototype(const Template& tmpl);
/// The first component of type T in a template's prototype (inactive parts included), for
/// reading its settings; nullptr without a template, with errors, or without such a component.
template <class T>
const T* templateComponent(const TemplateRef& tmpl) {
    const Node* prototype = tmpl ? templatePrototype(*tmpl.tmpl) : nullptr;
    return prototype ? prototype->getComponentInChildren<T>(true) : nullptr;
}
/// Template of the copy a node was made from ("" for nodes not made from one).
const std::string& templateNameOf(const Node& node);

}  // namespace engine
