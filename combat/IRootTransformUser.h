#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace Halden::Skirmish {

/// Implemented by components that need the root node of whatever owns them: a module hands
/// them its vehicle's root, a projectile its shooter's, so damage sources can skip their owner.
class IRootTransformUser {
public:
    virtual ~IRootTransformUser() = default;
    /// Sets the owner's root (nullptr: none).
    virtual void SetRootTransform(engine::Node* root) = 0;
};

}  // namespace Halden::Skirmish
