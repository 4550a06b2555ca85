#pragma once
// The physics settings file, content/settings/physics.json (optional; every key is optional):
//   {
//     "gravity": [0, -9.81, 0],
//     "queriesHitTriggers": true,
//     "solverIterations": 10,
//     "sleepLinearVelocity": 0.1,
//     "sleepAngularVelocity": 0.1,
//     "ignoreLayerCollisions": [[8, 9], [9, 9]],
//     "defaultMaterial": {"staticFriction": 0.6, "dynamicFriction": 0.6, "restitution": 0,
//                         "frictionCombine": "Average", "restitutionCombine": "Average"},
//     "threadCount": 0
//   }
// `ignoreLayerCollisions` lists the layer pairs (0..31) that neither collide nor raise trigger events.
// `defaultMaterial` is the material of colliders that name none; `threadCount` the threads of batched
// queries (0: the processors the process may run on, its CPU affinity, at most 4).

#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/WorldSettings.h"

namespace engine {

template <class T>
class Schema;
class ContentLibrary;

struct PhysicsSettings {
    static constexpr const char* kFile = "settings/physics.json";

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    int solverIterations = 10;
    float sleepLinearVelocity = 0.1f;
    float sleepAngularVelocity = 0.1f;
    std::vector<std::vector<int>> ignoreLayerCollisions;
    PhysicsMaterial defaultMaterial;
    int threadCount = 0;

    /// The world settings these describe.
    physics::WorldSettings toWorldSettings() const;

    /// Reads kFile under `content`'s root into `out` when the file exists (a missing file keeps the
    /// defaults and is no error). Returns false with every problem in `errors`, each naming the file and
    /// the key ("content/settings/physics.json /solverIterations: must be at least 1, got 0"); `out` is
    /// then left unchanged.
    static bool load(const ContentLibrary& content, PhysicsSettings& out, std::vector<std::string>& errors);

    static void describe(Schema<PhysicsSettings>& s);

    /// The world settings of the game's content: kFile when it is valid, the defaults otherwise
    /// (each problem logged as an error).
    static physics::WorldSettings worldSettingsOf(const ContentLibrary& content);
};

}  // namespace engine
