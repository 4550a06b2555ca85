/*
 * Points a transform slightly off its rest direction whenever a level arrives, and brings it back
 * when levels stop. Shake sets the rotation and raises the shaken flag; afterUpdate consumes that
 * flag and, in local mode, resets the rotation in a frame that had no shake. Shake therefore has
 * to run before afterUpdate within a frame.
 */
#include "camera/effects/Shaker.h"

#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Halden::Effects {

namespace {
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

glm::vec3 normalizedOrZero(const glm::vec3& v) {
    const float len = glm::length(v);
    // A zero vector, as when all axes are off, stays zero; dividing by its length would give NaN.
    return len > 0.0f ? v / len : glm::vec3(0.0f);
}
}  // namespace

engine::Node* Shaker::target() const {
    return shakenTransform ? shakenTransform.get() : node();
}

void Shaker::Shake(float level) {
    engine::Node* t = target();
    // With time practically stopped no new tilt is drawn: local mode rests at once, while world
    // mode keeps its current rotation.
    if (engine::Time::timeScale() < 0.0001f) {
        if (localSpace) t->setLocalRotation(kIdentity);
        return;
    }
    // A shake only shows: it draws from the effects stream, never shifting the gameplay numbers.
    // One axis per statement, x first: the order of a call's arguments is up to the compiler.
    engine::RandomStream& random = engine::Random::effects();
    glm::vec3 draw(0.0f);
    if (shakeXAxis) draw.x = random.range(-1.0f, 1.0f);
    if (shakeYAxis) draw.y = random.range(-1.0f, 1.0f);
    if (shakeZAxis) draw.z = random.range(-1.0f, 1.0f);
    // The draw sets only the direction. At level 0.5 and the default length 0.01 the offset is
    // 0.005 long, which tilts a unit forward vector by at most about 0.3 degrees.
    const glm::vec3 offset = normalizedOrZero(draw) * maxShakeVectorLength * level;

    glm::vec3 forward;
    glm::vec3 up;
    if (localSpace) {
        // Starting from the parent's rotation rather than the transform's own keeps successive
        // local shakes from accumulating.
        const glm::quat parent = t->parent() ? t->parent()->rotation() : kIdentity;
        forward = glm::normalize(parent * glm::vec3(0, 0, 1) + offset);
        up = parent * glm::vec3(0, 1, 0);
    } else {
        // World mode starts from the current rotation, so tilts build up unless something else
        // sets the rotation between shakes.
        forward = glm::normalize(t->forward() + offset);
        up = t->up();
    }
    t->setRotation(engine::lookRotation(forward, up));
    shaken = true;
}

void Shaker::afterUpdate() {
    if (!localSpace) return;
    if (shaken) {
        shaken = false;
        return;
    }
    target()->setLocalRotation(kIdentity);
}

void Shaker::describe(engine::Schema<Shaker>& s) {
    s.field("shakenTransform", &Shaker::shakenTransform)
        .field("localSpace", &Shaker::localSpace)
        .field("shakeXAxis", &Shaker::shakeXAxis)
        .field("shakeYAxis", &Shaker::shakeYAxis)
        .field("shakeZAxis", &Shaker::shakeZAxis)
        .field("maxShakeVectorLength", &Shaker::maxShakeVectorLength)
        .operation("Shake", &Shaker::Shake);
}

}  // namespace Halden::Effects
