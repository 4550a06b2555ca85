/*
 * Declares the manager that gathers targeting helpers from mounted modules, along with the events
 * and aiming settings around it. The mount and unmount overrides maintain the lists, and the
 * accessors give read-only references to them, so callers see later changes without asking again.
 */
#pragma once

#include <vector>

#include "combat/ModuleManager.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Halden::Skirmish {

class AimAssist;
class GimbalController;
namespace Radar {
class TargetLeader;
class TargetLocker;
class TargetSelector;
}  // namespace Radar

// A new mode needs its own case in Weapons::update and an entry in registerTargetingTypes.
enum class GimbaledWeaponsTargetingType { GimbalTargetTransform = 0, SelectedTarget = 1, NoTargeting = 2 };

using OnTargetLockerLoadedEventHandler = engine::Event<Radar::TargetLocker*>;
using OnTargetLockerUnloadedEventHandler = engine::Event<Radar::TargetLocker*>;
using OnTargetLeaderLoadedEventHandler = engine::Event<Radar::TargetLeader*>;
using OnTargetLeaderUnloadedEventHandler = engine::Event<Radar::TargetLeader*>;

/// The vehicle's weapon manager: collects the targeting helpers its mounted weapon modules bring
/// (lead calculators, lockers, aim assists, gimballed turrets) and points the gimballed weapons at
/// an aim point or the selected target every frame.
class Weapons : public ModuleManager {
public:
    // Read only in SelectedTarget mode; when empty, that mode leaves the gimbals alone.
    engine::Ref<Radar::TargetSelector> weaponsTargetSelector;
    // Change it through SetAimAssistEnabled, because writing the field directly does not reach
    // assists that are already mounted.
    bool aimAssistEnabled = false;
    // Entries are references that may be empty, so test each one before use, as the loops in the
    // source file do.
    std::vector<engine::Ref<Radar::TargetLeader>> targetLeaders;
    std::vector<engine::Ref<Radar::TargetLocker>> targetLockers;
    std::vector<engine::Ref<AimAssist>> aimAssists;
    std::vector<engine::Ref<GimbalController>> gimbaledWeapons;
    GimbaledWeaponsTargetingType gimbaledWeaponsTargetingType =
        GimbaledWeaponsTargetingType::GimbalTargetTransform;
    // Supplies the aim point in GimbalTargetTransform mode, the default; until it is set, update
    // does nothing.
    engine::Ref<engine::Node> gimbalTargetTransform;
    bool snapToTarget = false;
    OnTargetLockerLoadedEventHandler onTargetLockerLoaded;
    OnTargetLockerUnloadedEventHandler onTargetLockerUnloaded;
    OnTargetLeaderLoadedEventHandler onTargetLeaderLoaded;
    OnTargetLeaderUnloadedEventHandler onTargetLeaderUnloaded;

    Radar::TargetSelector* WeaponsTargetSelector() const;
    // The reference is to the live list, so do not mount or unmount modules while iterating over
    // it.
    const std::vector<engine::Ref<Radar::TargetLeader>>& TargetLeaders() const { return targetLeaders; }
    const std::vector<engine::Ref<Radar::TargetLocker>>& TargetLockers() const { return targetLockers; }
    const std::vector<engine::Ref<AimAssist>>& AimAssists() const { return aimAssists; }
    const std::vector<engine::Ref<GimbalController>>& GimbaledWeapons() const { return gimbaledWeapons; }

    void OnModuleMounted(Module* module) override;
    void OnModuleUnmounted(Module* module) override;
    virtual void SetAimAssistEnabled(bool isEnabled);
    /// Aims the gimballed weapons.
    void update() override;

    static void describe(engine::Schema<Weapons>& s);
};

}  // namespace Halden::Skirmish
