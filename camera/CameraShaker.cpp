/*
 * Tilts a camera node towards a random point near its line of sight, then puts it back.
 * SingleFrameShake stamps the frame it ran in, and afterUpdate resets the rotation in frames
 * without that stamp.
 */
#include "camera/CameraShaker.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Halden::CameraSystem {

void CameraShaker::SingleFrameShake(float shakeStrength) {
    if (!cameraTransform) return;
    // Effects stream, x before y (the order of a call's arguments is up to the compiler).
    engine::RandomStream& random = engine::Random::effects();
    glm::vec2 draw;
    draw.x = random.range(-1.0f, 1.0f);
    draw.y = random.range(-1.0f, 1.0f);
    // Normalising leaves only the direction random; the length is always the maximum times the
    // strength, 0.05 at strength 1. A draw of exactly zero would divide by zero, so it gives no
    // offset.
    const float len = glm::length(draw);
    const glm::vec2 offset =
        (len > 0.0f ? draw / len : glm::vec2(0.0f)) * maxShakeVectorLength * shakeStrength;
    // The point lies one unit ahead in the camera's current frame, so a second shake in the same
    // frame adds to the first.
    const glm::vec3 aim = cameraTransform->transformPoint(glm::vec3(offset, 1.0f));
    cameraTransform->lookAt(aim, node()->up());
    shakeFrame_ = engine::Time::frameCount();
}

void CameraShaker::afterUpdate() {
    if (!cameraTransform || shakeFrame_ == engine::Time::frameCount()) return;
    cameraTransform->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CameraShaker::describe(engine::Schema<CameraShaker>& s) {
    s.field("cameraTransform", &CameraShaker::cameraTransform)
        .field("maxShakeVectorLength", &CameraShaker::maxShakeVectorLength)
        .operation("SingleFrameShake", &CameraShaker::SingleFrameShake);
}

}  // namespace Halden::CameraSystem
