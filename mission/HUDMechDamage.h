#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "radar/TrackableType.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine
namespace Halden::Skirmish {
class Health;
}
namespace Halden::Skirmish::Radar {
class TargetSelector;
class Trackable;
}  // namespace Halden::Skirmish::Radar

class HUDDisplayedDamageable;

/// The damage diagram of the selected target: each item shows the target's part whose
/// damageable id it names, coloured by that part's health.
class HUDMechDamage : public engine::Component {
public:
    engine::Ref<Halden::Skirmish::Health> startingTargetHealth;
    engine::Ref<Halden::Skirmish::Health> targetHealth;
    bool defineDisplayableTypes = false;
    std::vector<Halden::Skirmish::Radar::TrackableType> displayableTypes;
    engine::Ref<engine::Node> visualElementsParent;
    std::vector<engine::Ref<HUDDisplayedDamageable>> damageableDisplayItems;

    /// The target's health (none: the diagram hides); a type outside the displayable ones
    /// leaves the current diagram as it is.
    void SetTarget(Halden::Skirmish::Radar::Trackable* t);
    void SetTarget(Halden::Skirmish::Health* h);

    /// Finds its items below it when none are listed, and follows its selector.
    void onCreate() override;
    void onStart() override;
    void update() override;
    static void describe(engine::Schema<HUDMechDamage>& s);

    /// When set, the diagram follows this selector's selection.
    engine::Ref<Halden::Skirmish::Radar::TargetSelector> targetSelector;
};
