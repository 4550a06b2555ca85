#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Root of a shot: zeroes its body when it comes into play and hands the shooter's root to
/// every component below it that needs one (damage source, scanner).
class Projectile : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rBody;
    /// Components of the subtree implementing IRootTransformUser, in depth-first order.
    std::vector<engine::Ref<engine::Component>> rootTransformUsers;

    /// Finds the body and the root users.
    void onCreate() override;
    /// Zeroes linear and angular velocity (before the mover on the same object launches it).
    void onEnable() override;
    virtual void SetSenderRootTransform(engine::Node* senderRootTransform);
    /// World-frame velocity of the body.
    virtual void SetVelocity(const glm::vec3& velocity);
    /// Adds `velocity` to the body's (world frame): a shot inheriting its launcher's motion keeps
    /// its own launch speed on top of it.
    virtual void AddVelocity(const glm::vec3& velocity);

    /// For a shot launched `seconds` after it fell due: moves it on along its path by its
    /// velocity and ages its timed parts by as much. Its hit scan still starts at the muzzle, so
    /// the stretch skipped is scanned too.
    void LaunchedLate(float seconds);

    static void describe(engine::Schema<Projectile>& s);

private:
    /// The timed parts of the subtree (IAgeable), found with the root users.
    std::vector<engine::Ref<engine::Component>> ageables_;
};

}  // namespace Halden::Skirmish
