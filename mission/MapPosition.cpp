/*
 * Moves and turns the map picture from the player's offset and heading relative to the map origin.
 * It works in afterUpdate, so it uses the pose the player has once updates are done.
 */
#include "mission/MapPosition.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace {

/// The shortest rotation that turns direction `a` into direction `b`.
glm::quat fromToRotation(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 u = glm::normalize(a), v = glm::normalize(b);
    const float d = glm::dot(u, v);
    // For nearly opposite directions the cross product vanishes and leaves no axis, so a half turn
    // about the vertical is used.
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    const glm::vec3 axis = glm::cross(u, v);
    return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

}  // namespace

void MapPosition::afterUpdate() {
    if (!map || !mapPivot || !mapOrigin || !playerVehicle || mapRealSize == 0.0f) return;
    // With 1000 metres drawn on 500 units, a player 250 metres along x gives 125, and the picture
    // slides to -125.
    const glm::vec3 offset = (playerVehicle->position() - mapOrigin->position()) / mapRealSize * mapUISize;
    map->anchoredPosition = -glm::vec2(offset.x, offset.z);
    const glm::quat turn = fromToRotation(mapOrigin->forward(), playerVehicle->forward());
    const float yaw = engine::eulerFromQuat(turn).y;
    // The world yaw about y becomes a rotation about z, the axis pointing out of the screen.
    mapPivot->node()->setLocalEulerAngles(glm::vec3(0.0f, 0.0f, yaw));
}

void MapPosition::describe(engine::Schema<MapPosition>& s) {
    s.field("mapRealSize", &MapPosition::mapRealSize)
        .field("mapUISize", &MapPosition::mapUISize)
        .field("map", &MapPosition::map)
        .field("mapPivot", &MapPosition::mapPivot)
        .field("mapOrigin", &MapPosition::mapOrigin)
        .field("playerVehicle", &MapPosition::playerVehicle);
}
