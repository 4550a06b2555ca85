#include "engine/physics/detail/MassProperties.h"

#include <LinearMath/btMatrix3x3.h>

#include "engine/physics/detail/BulletMath.h"

namespace engine::physics::detail {

namespace {

// Diagonalises the symmetric tensor; the rotation's columns are the principal axes.
void diagonalise(const glm::mat3& tensor, glm::quat& rotation, glm::vec3& moments) {
    btMatrix3x3 m(tensor[0][0], tensor[1][0], tensor[2][0], tensor[0][1], tensor[1][1], tensor[2][1],
                  tensor[0][2], tensor[1][2], tensor[2][2]);
    btMatrix3x3 axes;
    axes.setIdentity();
    m.diagonalize(axes, btScalar(1e-5), 20);
    moments = glm::vec3(m[0][0], m[1][1], m[2][2]);
    btQuaternion q;
    axes.getRotation(q);
    rotation = glm::normalize(toGlm(q));
}

}  // namespace

MassProperties computeMassProperties(std::span<const MassElement> elements, float mass,
                                     const std::optional<glm::vec3>& explicitCenter) {
    MassProperties out;
    float volume = 0.0f;
    glm::vec3 weighted(0.0f);
    for (const MassElement& e : elements) {
        volume += e.volume;
        weighted += e.position * e.volume;
    }
    if (volume <= 0.0f) {
        out.center = explicitCenter.value_or(glm::vec3(0.0f));
        out.inertia = glm::vec3(mass / 6.0f);
        return out;
    }
    out.center = explicitCenter.value_or(weighted / volume);
    if (elements.size() == 1 && !explicitCenter) {
        // One shape about its own centre: its axes are the principal axes, so the frame is the shape's
        // own (and the body needs no compound around it).
        out.center = elements[0].position;
        out.rotation = elements[0].rotation;
        out.inertia = glm::max(mass * elements[0].unitInertia, glm::vec3(1e-6f * mass));
        return out;
    }

    glm::mat3 tensor(0.0f);
    for (const MassElement& e : elements) {
        const float m = mass * e.volume / volume;
        const glm::mat3 r = glm::mat3_cast(e.rotation);
        const glm::mat3 own =
            r * glm::mat3(m * e.unitInertia.x, 0, 0, 0, m * e.unitInertia.y, 0, 0, 0, m * e.unitInertia.z) *
            glm::transpose(r);
        // Parallel axis theorem: move the element's tensor to the body's centre.
        const glm::vec3 d = e.position - out.center;
        const glm::mat3 shift = m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        tensor += own + shift;
    }
    diagonalise(tensor, out.rotation, out.inertia);
    // Bullet needs positive moments even for degenerate (flat) bodies.
    out.inertia = glm::max(out.inertia, glm::vec3(1e-6f * mass));
    return out;
}

}  // namespace engine::physics::detail
