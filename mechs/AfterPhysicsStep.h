#pragma once
// Calls registered components once after every physics step, after the world has moved the
// bodies and delivered contacts. The gimbal controllers re-apply the torso's world heading there.
// Added to the runtime by the first component that needs it (as the last service, so it runs
// after the physics service).

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {
class Component;
class Runtime;
}  // namespace engine

namespace Halden::Skirmish {

/// Implemented by components that want the after-physics-step call.
class AfterPhysicsStepListener {
public:
    virtual ~AfterPhysicsStepListener() = default;
    virtual void afterPhysicsStep() = 0;
};

class AfterPhysicsStep : public engine::Service {
public:
    /// The runtime's instance, added when missing (not while a physics step is running: then null,
    /// and the caller tries again later).
    static AfterPhysicsStep* obtain(engine::Runtime& runtime);

    void add(engine::Component& component, AfterPhysicsStepListener& listener);
    void remove(const engine::Component& component);
    std::size_t listenerCount() const { return entries_.size(); }

    void fixedStep(engine::Runtime& runtime, float dt) override;

private:
    struct Entry {
        engine::Ref<engine::Component> owner;
        AfterPhysicsStepListener* listener;
    };
    std::vector<Entry> entries_;
    bool running_ = false;
    bool pruneDue_ = false;
};

}  // namespace Halden::Skirmish
