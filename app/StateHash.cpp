/*
 * Folds the name, shape, activity and pose of the scene nodes, then the clock, into one 64-bit
 * FNV-1a hash. Each byte is mixed into the result of those before it, so the visiting order and
 * the order of the fields are part of the result.
 */
#include "app/StateHash.h"

#include <bit>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "traffic/TrafficManager.h"

namespace app {
namespace {

class Hasher {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    void number(float v) { word(std::bit_cast<std::uint32_t>(v)); }
    void word(std::uint64_t v) { bytes(&v, sizeof v); }
    void text(const std::string& s) {
        // The length goes first, so "ab" then "c" does not feed the same bytes as "a" then "bc".
        word(s.size());
        bytes(s.data(), s.size());
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t stateHash(const engine::Runtime& runtime) {
    Hasher h;
    runtime.forEachSceneNode([&](engine::Node& n) {
        h.text(n.name());
        // The child count tells apart trees that list the same nodes in the same order but nest
        // them differently.
        h.word(n.childCount());
        h.word(n.activeInHierarchy() ? 1 : 0);
        const glm::vec3 p = n.position();
        const glm::quat r = n.rotation();
        for (float v : {p.x, p.y, p.z, r.w, r.x, r.y, r.z})
            h.number(v);
        // The traffic's speeds and held cars show in the poses only a step later.
        if (const auto* traffic = n.getComponent<traffic::TrafficManager>(); traffic && traffic->flow())
            h.word(traffic->flow()->stateHash());
    });
    h.word(engine::Time::frameCount());
    h.word(std::bit_cast<std::uint64_t>(engine::Time::time()));
    return h.value();
}

}  // namespace app
