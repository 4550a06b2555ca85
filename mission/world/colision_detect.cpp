/*
 * Turns trigger contacts into the shared wanted flag: the touched node's tag is logged in any
 * mode, then the stored mode and the tag decide whether the flag is set.
 */
#include "mission/world/colision_detect.h"

#include <array>
#include <string_view>

#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/store/Store.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"

namespace {

constexpr int kWantedLevelMode = 3;
constexpr std::array<std::string_view, 3> kTroubleTags = {"Untagged", "TrafficCar", "Pedestrians"};

bool causesTrouble(const engine::Node& other) {
    for (std::string_view tag : kTroubleTags) {
        if (other.compareTag(tag)) return true;
    }
    return false;
}

}  // namespace

void colision_detect::onTriggerEnter(engine::Collider& other) {
    const engine::Node& touched = *other.node();
    engine::log::debug("{}", touched.tag());
    // Read from the store at each contact; a missing entry counts as mode 0 and raises nothing.
    if (storedData().getInt(keys::kMode, 0) != kWantedLevelMode) return;
    if (causesTrouble(touched)) star_Active = true;
}

void colision_detect::describe(engine::Schema<colision_detect>&) {}
