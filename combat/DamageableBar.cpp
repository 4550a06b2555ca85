/*
 * Copies a pool's health fraction to the x scale and x position of a fill node.
 */
#include "combat/DamageableBar.h"

#include <algorithm>

#include "combat/Damageable.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void DamageableBar::afterUpdate() {
    if (!damageable || !fill) return;
    // The fraction can exceed 1 when the capacity is above the starting health.
    const float fraction = std::clamp(damageable->CurrentHealthFraction(), 0.0f, 1.0f);
    glm::vec3 scale = fill->localScale();
    // The small floor keeps the scale above zero. With fullWidth 2 at half health, the width is 1
    // and x becomes -0.5.
    const float width = std::max(fraction * fullWidth, 1e-4f);
    if (scale.x == width) return;
    scale.x = width;
    fill->setLocalScale(scale);
    // Shrinks towards the bar's left end.
    fill->setLocalPosition({(width - fullWidth) * 0.5f, fill->localPosition().y, fill->localPosition().z});
}

void DamageableBar::describe(engine::Schema<DamageableBar>& s) {
    s.field("damageable", &DamageableBar::damageable)
        .field("fill", &DamageableBar::fill)
        .field("fullWidth", &DamageableBar::fullWidth);
}

}  // namespace Halden::Skirmish
