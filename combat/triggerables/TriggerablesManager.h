#pragma once

#include <vector>

#include "combat/ModuleManager.h"
#include "engine/core/Ref.h"

namespace Halden::Skirmish {

class Triggerable;

/// A registered triggerable with its trigger index in each trigger group.
struct MountedTriggerable {
    engine::Ref<Triggerable> triggerable;
    std::vector<int> triggerValuesByGroup;

    explicit MountedTriggerable(Triggerable* t = nullptr);
    static void describe(engine::Schema<MountedTriggerable>& s);
};

/// Alternate fire on one trigger index: one triggerable after another at a fixed interval.
struct Trigger {
    int triggerIndex = 0;
    float triggerInterval = 0.25f;
    int lastTriggeredIndex = -1;
    float lastTriggeredTime = 0.0f;
    bool isTriggering = false;

    static void describe(engine::Schema<Trigger>& s);
};

/// The vehicle's fire control: keeps the triggerables of its mounted modules and maps numbered
/// trigger indexes to them, per trigger group. Inputs and AI start and stop indexes, never
/// weapons directly.
class TriggerablesManager : public ModuleManager {
public:
    std::vector<Trigger> triggers;
    std::vector<engine::Ref<Triggerable>> startingTriggerables;
    std::vector<MountedTriggerable> mountedTriggerables;
    std::vector<int> triggeredIndexes;
    bool triggeringEnabled = true;
    int numGroups = 0;
    int selectedTriggerGroupIndex = -1;

    bool TriggeringEnabled() const { return triggeringEnabled; }
    /// Switching off stops everything.
    void TriggeringEnabled(bool enabled);
    int NumGroups() const { return numGroups; }
    int SelectedTriggerGroupIndex() const { return selectedTriggerGroupIndex; }

    void onStart() override;
    void OnModuleMounted(Module* module) override;
    void OnModuleUnmounted(Module* module) override;
    void DeactivateModuleManager() override;
    virtual void CreateMountedTriggerable(Triggerable* triggerable);
    virtual void TriggerOnce(int triggerIndex);
    /// Alternate fire of the trigger records.
    void update() override;

    void StartTriggeringAtIndex(int triggerIndex);
    void StopTriggeringAtIndex(int triggerIndex);
    void StopTriggeringAll();
    bool IsTriggering(int triggerIndex) const;

    void AddTriggerGroup();
    void RemoveTriggerGroup(int removeIndex);
    void SetSelectedTriggerGroup(int index);
    void SetTriggerValue(int groupIndex, int mountedTriggerableIndex, int newTriggerValue);
    int GetTriggerValue(int groupIndex, int mountedTriggerableIndex) const;
    std::vector<int> GetTriggerValues(int groupIndex) const;
    /// The first record holding `triggerable`, or nullptr.
    MountedTriggerable* GetMountedTriggerable(const Triggerable* triggerable);

    static void describe(engine::Schema<TriggerablesManager>& s);

private:
    /// The selected group's value of record `m`.
    bool hasIndex(const MountedTriggerable& m, int triggerIndex) const;
    void fireNextAlternate(Trigger& trigger, float now);
};

}  // namespace Halden::Skirmish
