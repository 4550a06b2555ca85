/*
 * Feeds each rigid body's state into one running hash during a single walk, so both the visiting
 * order and the order of the four adds shape the result.
 */
#include "tests/battle/support/BodyStateHash.h"

#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/Rigidbody.h"

namespace battle {
namespace {

/// FNV-1a over raw bytes.
class Fnv {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // The xor comes before the multiply; swapping them gives a different hash.
            value_ ^= bytes[i];
            value_ *= 0x100000001b3ull;
        }
    }
    void add(const glm::vec3& v) { add(&v[0], sizeof(float) * 3); }
    void add(const glm::quat& q) {
        // Copied out by name, so the hash does not depend on how glm orders a quaternion in
        // memory.
        const float xyzw[4] = {q.x, q.y, q.z, q.w};
        add(xyzw, sizeof(xyzw));
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace

BodyStateHash hashBodies(const engine::Runtime& runtime) {
    Fnv fnv;
    std::size_t bodies = 0;
    runtime.forEachSceneNode([&](engine::Node& node) {
        for (const auto& c : node.components()) {
            const auto* body = dynamic_cast<const engine::Rigidbody*>(c.get());
            if (!body) continue;
            // Raw bytes are compared, so 0.0 and -0.0 count as different states.
            fnv.add(body->position());
            fnv.add(body->rotation());
            fnv.add(body->velocity());
            fnv.add(body->angularVelocity());
            ++bodies;
        }
    });
    return {fnv.value(), bodies};
}

}  // namespace battle
