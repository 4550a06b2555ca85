#pragma once
// A runtime plug-in that takes part in the frame: input polling, the physics world, rendering,
// audio. Services are called in the order they were added.

namespace engine {

class Component;
class Runtime;

class Service {
public:
    virtual ~Service() = default;
    /// Start of the frame, before any component runs (input is polled here).
    virtual void beginFrame(Runtime&) {}
    /// One fixed step of `dt` seconds, after the components' physicsStep hooks.
    virtual void fixedStep(Runtime&, float /*dt*/) {}
    /// After afterUpdate and scene loading: render and audio.
    virtual void present(Runtime&) {}
    /// A new scene has just become active (the old one is gone).
    virtual void sceneActivated(Runtime&) {}
    /// A component became enabled and active, or stopped being so (also on destroy and node changes).
    virtual void componentEnabled(Runtime&, Component&) {}
    virtual void componentDisabled(Runtime&, Component&) {}
};

}  // namespace engine
