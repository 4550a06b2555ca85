#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class ModuleManager;
}

namespace Halden::Skirmish::Radar {

/// Hands a vehicle's module mounts to module managers that sit outside the mounts' tree (the
/// HUD's weapon list), so they hear what each mount shows now and later. The mounts are found
/// below the vehicle when the HUD starts, so one HUD template serves robots with any mounts.
class HUDVehicleMounts : public engine::Component {
public:
    /// The vehicle's root.
    engine::Ref<engine::Node> vehicle;
    std::vector<engine::Ref<ModuleManager>> moduleManagers;

    void onStart() override;

    static void describe(engine::Schema<HUDVehicleMounts>& s);
};

}  // namespace Halden::Skirmish::Radar
