/*
 * Turns overlapping timed rumbles and momentary levels into one level per update and announces it
 * through onRumble. AddRumble queues an envelope stamped with the scene time, and update ages the
 * queued entries by the same clock, drops the finished ones and keeps the strongest contribution.
 * Single-frame levels gather between updates and are cleared once used. Creation checks for an
 * existing manager before this one joins the live list on enable.
 */
#include "camera/effects/RumbleManager.h"

#include <algorithm>

#include "engine/content/CodecJson.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Halden::Effects {

float Rumble::Envelope(float t) const {
    if (t < attackTime) return t / attackTime;
    if (t < attackTime + sustainTime) return 1.0f;
    return std::clamp(1.0f - (t - attackTime - sustainTime) / decayTime, 0.0f, 1.0f);
}

void RumbleManager::SetListener(engine::Node* transform) {
    listener = engine::Ref<engine::Node>(transform);
}

void RumbleManager::AddRumble(bool distanceBased, const glm::vec3& position, float maxLevel, float attackTime,
                              float sustainTime, float decayTime) {
    Rumble r;
    r.distanceBased = distanceBased;
    r.position = position;
    r.maxLevel = maxLevel;
    r.attackTime = attackTime;
    r.sustainTime = sustainTime;
    r.decayTime = decayTime;
    r.startTime = static_cast<float>(engine::Time::time());
    rumbles.push_back(r);
}

void RumbleManager::AddSingleFrameRumble(float level) {
    // Levels do not add up: 0.3 and 0.5 in the same frame give 0.5, and a negative level changes
    // nothing.
    currentSingleFrameRumbleStrength = std::max(currentSingleFrameRumbleStrength, level);
}

void RumbleManager::onCreate() {
    if (runtime()->singleIfAny<RumbleManager>()) {
        // The flag keeps onEnable from joining live_ if it still runs on the object being
        // destroyed.
        duplicate_ = true;
        node()->destroy();
        return;
    }
    rumbles.reserve(64);  // a burst of impacts should not allocate mid-fight
}

void RumbleManager::onEnable() {
    if (!duplicate_) live_.join(*this);
}

void RumbleManager::onDisable() {
    live_.leave();
}

float RumbleManager::contribution(const Rumble& r, float age) const {
    const float d = (r.distanceBased && listener) ? glm::distance(listener->position(), r.position) : 0.0f;
    // The zero check avoids a division by zero; a maxEffectDistance of 0 silences the timed
    // rumbles.
    const float falloff =
        maxEffectDistance != 0.0f ? rumbleDistanceFalloff.evaluate(d / maxEffectDistance) : 0.0f;
    return falloff * r.Envelope(age) * r.maxLevel;
}

void RumbleManager::update() {
    const float now = static_cast<float>(engine::Time::time());
    currentLevel = 0.0f;
    for (std::size_t i = 0; i < rumbles.size();) {
        const float age = now - rumbles[i].startTime;
        if (age > rumbles[i].Duration()) {
            // Erasing moves the next rumble into slot i, so i must not advance here or that rumble
            // would be skipped.
            rumbles.erase(rumbles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        currentLevel = std::max(currentLevel, contribution(rumbles[i], age));
        ++i;
    }
    currentLevel = std::max(currentLevel, currentSingleFrameRumbleStrength);
    if (currentLevel > kLevelFloor) onRumble.invoke(currentLevel);
    // Cleared only after the level was taken and announced, so a single-frame level lasts for one
    // update.
    currentSingleFrameRumbleStrength = 0.0f;
}

void RumbleManager::describe(engine::Schema<RumbleManager>& s) {
    s.field("listener", &RumbleManager::listener)
        .field("maxEffectDistance", &RumbleManager::maxEffectDistance)
        .field("rumbleDistanceFalloff", &RumbleManager::rumbleDistanceFalloff)
        .field("currentLevel", &RumbleManager::currentLevel)
        .event("onRumble", &RumbleManager::onRumble)
        .operation("AddSingleFrameRumble", &RumbleManager::AddSingleFrameRumble);
}

}  // namespace Halden::Effects
