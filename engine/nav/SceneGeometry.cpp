/*
 * Turns the colliders that belong to no body into input for the mesh builder.
 * collectStaticColliders picks them, geometrySignature boils them down to one number so that a
 * caller can tell whether a rebuild is due, and addColliders writes out their world-space boxes
 * and triangles. The last two both get their shapes from shapeOf, so the number describes the same
 * shapes that are built, and a collider whose shape fails adds no geometry.
 */
#include "engine/nav/SceneGeometry.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/physics/scene/Collider.h"

namespace engine::nav {

namespace {

bool shapeOf(const Collider& collider, physics::ColliderShape& shape) {
    std::string error;
    return collider.buildShape(collider.node()->lossyScale(), shape, error);
}

/// The local bounding box of a sphere or capsule before scaling (scale already folded into size).
glm::vec3 roundShapeSize(const physics::ColliderShape& s) {
    const glm::vec3 a = glm::abs(s.scale);
    // A sphere grows with its largest axis scale: radius 0.5 at scale (1, 2, 3) gives a cube of
    // side 3.
    if (s.type == physics::ShapeType::Sphere) return glm::vec3(2.0f * s.radius * std::max({a.x, a.y, a.z}));
    const int axis = std::clamp(s.axis, 0, 2);
    // The radius follows the larger scale of the two cross axes, and the length is never less than
    // the diameter. Radius 0.5 and height 2 along y at scale (1, 3, 2) give radius 1 and a box of
    // (2, 6, 2).
    const float radius = s.radius * std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    glm::vec3 size(2.0f * radius);
    size[axis] = std::max(s.height * a[axis], 2.0f * radius);
    return size;
}

void mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
}

void mixFloats(std::uint64_t& h, const float* values, int count) {
    for (int i = 0; i < count; ++i)
        mix(h, std::bit_cast<std::uint32_t>(values[i]));
}

}  // namespace

void collectStaticColliders(const Runtime& runtime, std::vector<Collider*>& out) {
    out.clear();
    runtime.findAll<Collider>(out);
    std::erase_if(out, [](const Collider* c) {
        return !c->isActiveAndEnabled() || c->isTrigger() || c->attachedRigidbody() != nullptr;
    });
}

std::uint64_t geometrySignature(std::span<Collider* const> colliders) {
    std::uint64_t h = 14695981039346656037ull;
    mix(h, colliders.size());
    for (const Collider* c : colliders) {
        physics::ColliderShape s;
        if (!shapeOf(*c, s)) {
            // The marker holds the failed collider's place, so the signature changes once its
            // shape can be built.
            mix(h, 0xffu);
            continue;
        }
        const glm::vec3 p = c->node()->position();
        const glm::quat q = c->node()->rotation();
        const float values[] = {p.x,      p.y,        p.z,        q.w,        q.x,      q.y,
                                q.z,      s.center.x, s.center.y, s.center.z, s.size.x, s.size.y,
                                s.size.z, s.scale.x,  s.scale.y,  s.scale.z,  s.radius, s.height};
        mix(h, static_cast<std::uint64_t>(s.type));
        mixFloats(h, values, static_cast<int>(std::size(values)));
        if (s.mesh) {
            // A mesh enters by its triangle count and bounds; its vertices are not read here,
            // which keeps the check short for large meshes.
            mix(h, s.mesh->triangleCount());
            const physics::Aabb& b = s.mesh->bounds();
            mixFloats(h, &b.min.x, 3);
            mixFloats(h, &b.max.x, 3);
        }
    }
    return h;
}

void addColliders(std::span<Collider* const> colliders, NavGeometry& out) {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (const Collider* c : colliders) {
        physics::ColliderShape s;
        if (!shapeOf(*c, s)) continue;
        const Node& node = *c->node();
        const glm::vec3 position = node.position();
        const glm::quat rotation = node.rotation();
        // The shape's offset is scaled, turned and then moved: offset (0, 1, 0) at scale 2 on an
        // unrotated node at (5, 0, 0) lands at (5, 2, 0).
        const glm::vec3 center = position + rotation * (s.center * s.scale);
        switch (s.type) {
            case physics::ShapeType::Box:
                // A negative scale would give a negative edge length; a box looks the same
                // mirrored, so the absolute value is enough.
                out.addBox(center, glm::abs(s.size * s.scale), rotation);
                break;
            case physics::ShapeType::Sphere:
            case physics::ShapeType::Capsule:
                out.addBox(center, roundShapeSize(s), rotation);
                break;
            case physics::ShapeType::TriangleMesh: {
                if (!s.mesh) break;
                vertices.clear();
                for (const glm::vec3& v : s.mesh->vertices())
                    vertices.push_back(center + rotation * (v * s.scale));
                indices.assign(s.mesh->indices().begin(), s.mesh->indices().end());
                // A mirroring scale turns the faces inside out: wind them back.
                if (s.scale.x * s.scale.y * s.scale.z < 0.0f) {
                    // Scale (-1, 1, 1) turns triangle 0, 1, 2 into 0, 2, 1. Two negative axes have
                    // a positive product and are left alone, as together they amount to a
                    // rotation.
                    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
                        std::swap(indices[i + 1], indices[i + 2]);
                }
                out.addTriangles(vertices, indices);
                break;
            }
        }
    }
}

// Takes the first collider's chain from root to node and cuts it to the prefix that each later one
// shares: Levels/Level3/Wall and Levels/Level3/Props/Crate leave Levels/Level3. Nodes are compared
// by address, so different nodes with equal names do not merge. A single collider gives the path
// of its own node.
std::string commonNodePath(std::span<Collider* const> colliders) {
    std::vector<const Node*> common;
    bool first = true;
    std::vector<const Node*> chain;
    for (const Collider* c : colliders) {
        chain.clear();
        for (const Node* n = c->node(); n; n = n->parent())
            chain.push_back(n);
        std::reverse(chain.begin(), chain.end());
        if (first) {
            common = chain;
            first = false;
            continue;
        }
        std::size_t keep = 0;
        while (keep < common.size() && keep < chain.size() && common[keep] == chain[keep])
            ++keep;
        common.resize(keep);
    }
    if (common.empty()) return "scene";
    std::string path;
    for (const Node* n : common) {
        if (!path.empty()) path += '/';
        path += n->name();
    }
    return path;
}

}  // namespace engine::nav
