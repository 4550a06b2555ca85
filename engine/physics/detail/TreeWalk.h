#pragma once
// Read-only walks of the broadphase trees with a caller-owned stack, so queries allocate nothing and
// can run on several threads at once (Bullet's own walks share one stack per broadphase or allocate
// one per call). Internal to engine/physics.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace engine::physics::detail {

/// A node waiting to be walked, with the segment's entry parameter into it (0 for box walks).
struct TreeEntry {
    const btDbvtNode* node;
    float t;
};

/// A walk's stack, and the work its walks did: one unit per tree node visited (leaves included), the
/// measure batched queries use to decide whether sharing a batch between threads pays.
struct TreeStack {
    std::vector<TreeEntry> entries;
    std::uint64_t work = 0;
};

inline const btCollisionObject& objectOf(const btDbvtNode& leaf) {
    return *static_cast<const btCollisionObject*>(static_cast<const btDbvtProxy*>(leaf.data)->m_clientObject);
}

/// Visits every object whose bounds overlap [lo, hi].
template <class Visit>
void walkBox(const btDbvtBroadphase& broadphase, const glm::vec3& lo, const glm::vec3& hi, TreeStack& stack,
             Visit&& visit) {
    const btDbvtVolume box = btDbvtVolume::FromMM(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        std::vector<TreeEntry>& entries = stack.entries;
        entries.clear();
        entries.push_back({tree.m_root, 0.0f});
        while (!entries.empty()) {
            const btDbvtNode* node = entries.back().node;
            entries.pop_back();
            ++stack.work;
            if (!Intersect(node->volume, box)) continue;
            if (node->isleaf()) {
                visit(objectOf(*node));
            } else {
                entries.push_back({node->childs[0], 0.0f});
                entries.push_back({node->childs[1], 0.0f});
            }
        }
    }
}

/// Entry parameter of the segment origin + dir * [0, limit] into a box grown by `radius`, or -1 when
/// it misses. `inverse` holds 1 / dir per axis (infinite for a zero component).
inline float segmentEntry(const btDbvtVolume& v, const glm::vec3& origin, const glm::vec3& inverse,
                          float limit, float radius) {
    float tMin = 0.0f;
    float tMax = limit;
    for (int i = 0; i < 3; ++i) {
        const float lo = v.Mins()[i] - radius;
        const float hi = v.Maxs()[i] + radius;
        if (std::isinf(inverse[i])) {
            if (origin[i] < lo || origin[i] > hi) return -1.0f;
            continue;
        }
        float t0 = (lo - origin[i]) * inverse[i];
        float t1 = (hi - origin[i]) * inverse[i];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return -1.0f;
    }
    return tMin;
}

/// Visits every object whose bounds, grown by `radius`, the segment origin + dir * [0, limit] crosses.
/// Nearer children are walked first and `limit` is read again at every node, so a nearest-hit
/// visitor that shortens it skips whatever lies beyond its hit.
template <class Visit>
void walkSegment(const btDbvtBroadphase& broadphase, const glm::vec3& origin, const glm::vec3& dir,
                 const float& limit, float radius, TreeStack& stack, Visit&& visit) {
    glm::vec3 inverse;
    for (int i = 0; i < 3; ++i)
        inverse[i] = dir[i] == 0.0f ? std::numeric_limits<float>::infinity() : 1.0f / dir[i];
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        const float rootEntry = segmentEntry(tree.m_root->volume, origin, inverse, limit, radius);
        if (rootEntry < 0.0f) continue;
        std::vector<TreeEntry>& entries = stack.entries;
        entries.clear();
        entries.push_back({tree.m_root, rootEntry});
        while (!entries.empty()) {
            const TreeEntry e = entries.back();
            entries.pop_back();
            if (e.t > limit) continue;  // the walk found something nearer since
            ++stack.work;
            if (e.node->isleaf()) {
                visit(objectOf(*e.node));
                continue;
            }
            const btDbvtNode* a = e.node->childs[0];
            const btDbvtNode* b = e.node->childs[1];
            float ta = segmentEntry(a->volume, origin, inverse, limit, radius);
            float tb = segmentEntry(b->volume, origin, inverse, limit, radius);
            if (ta >= 0.0f && tb >= 0.0f && tb < ta) {
                std::swap(a, b);
                std::swap(ta, tb);
            }
            // The farther goes first on the stack, so the nearer comes off first.
            if (tb >= 0.0f) entries.push_back({b, tb});
            if (ta >= 0.0f) entries.push_back({a, ta});
        }
    }
}

}  // namespace engine::physics::detail
