#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

/// The scrolling mini-map: slides the level's map picture so the player stays at its centre and
/// turns it with the player's heading, after every frame.
class MapPosition : public engine::Component {
public:
    /// Metres of the level the map picture spans.
    float mapRealSize = 1000.0f;
    /// UI units the map picture spans.
    float mapUISize = 1000.0f;
    engine::Ref<engine::ui::RectTransform> map;
    engine::Ref<engine::ui::RectTransform> mapPivot;
    /// The world point at the map's centre; its forward is the map's up.
    engine::Ref<engine::Node> mapOrigin;
    engine::Ref<engine::Node> playerVehicle;

    void afterUpdate() override;
    static void describe(engine::Schema<MapPosition>& s);
};
