#pragma once
#include <algorithm>
#include <vector>

#include "radar/TrackableType.h"
#include "hud/ComponentContainer.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish::Radar {

class HUDTargetBox;
class HUDRadarWidget;

/// A pool of target boxes for some trackable types.
struct HUDTargetBoxContainer : ComponentContainer<HUDTargetBox> {
    std::vector<Radar::TrackableType> trackableTypes;
    bool holds(Radar::TrackableType t) const {
        return std::find(trackableTypes.begin(), trackableTypes.end(), t) != trackableTypes.end();
    }
    static void describe(engine::Schema<HUDTargetBoxContainer>& s);
};

/// A pool of radar widgets for some trackable types.
struct HUDRadarWidgetContainer : ComponentContainer<HUDRadarWidget> {
    std::vector<Radar::TrackableType> trackableTypes;
    bool holds(Radar::TrackableType t) const {
        return std::find(trackableTypes.begin(), trackableTypes.end(), t) != trackableTypes.end();
    }
    static void describe(engine::Schema<HUDRadarWidgetContainer>& s);
};

}  // namespace Halden::Skirmish::Radar
