/*
 * Enabling hands the component to the runtime's physics service; disabling or destroying it takes
 * it back out.
 */
#include "engine/physics/scene/InterpolatedNode.h"

#include "engine/content/Schema.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/PhysicsService.h"

namespace engine {

InterpolatedNode::~InterpolatedNode() {
    if (service_) service_->removeInterpolatedNode(*this);
}

void InterpolatedNode::onEnable() {
    Runtime* rt = runtime();
    // With no runtime or service nothing registers, so `service_` stays null and both removals are
    // skipped.
    if (PhysicsService* s = rt ? rt->service<PhysicsService>() : nullptr) s->addInterpolatedNode(*this);
}

void InterpolatedNode::onDisable() {
    if (service_) service_->removeInterpolatedNode(*this);
}

void InterpolatedNode::describe(Schema<InterpolatedNode>&) {}

}  // namespace engine
