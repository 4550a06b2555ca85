/*
 * Keeps a list of components with their listeners and calls the active ones once per fixed step.
 * obtain finds or adds the service, add and remove edit the list, and fixedStep walks it. Entries
 * whose owner is gone are dropped at the end of a step.
 */
#include "mechs/AfterPhysicsStep.h"

#include <algorithm>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace Halden::Skirmish {

AfterPhysicsStep* AfterPhysicsStep::obtain(engine::Runtime& runtime) {
    if (auto* existing = runtime.service<AfterPhysicsStep>()) return existing;
    if (runtime.time().inFixedStep) return nullptr;
    return runtime.addService(std::make_unique<AfterPhysicsStep>());
}

void AfterPhysicsStep::add(engine::Component& component, AfterPhysicsStepListener& listener) {
    entries_.push_back({engine::Ref<engine::Component>(&component), &listener});
}

void AfterPhysicsStep::remove(const engine::Component& component) {
    for (Entry& e : entries_) {
        if (e.owner.get() == &component) {
            // During a step the entry is only emptied, since erasing it would shift the entries
            // under the running loop.
            e.owner = nullptr;
            pruneDue_ = true;
        }
    }
    if (!running_) {
        std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
        pruneDue_ = false;
    }
}

void AfterPhysicsStep::fixedStep(engine::Runtime&, float) {
    running_ = true;
    // By index: a listener may add another one while this runs.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // A disabled component is skipped but stays registered.
        if (engine::Component* c = entries_[i].owner.get(); c && c->isActiveAndEnabled()) {
            entries_[i].listener->afterPhysicsStep();
        } else if (!entries_[i].owner) {
            pruneDue_ = true;
        }
    }
    running_ = false;
    if (pruneDue_) {
        std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
        pruneDue_ = false;
    }
}

}  // namespace Halden::Skirmish
