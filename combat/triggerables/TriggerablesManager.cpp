/*
 * Routes numbered triggers to the fire interfaces of the mounted modules. Each mounted record
 * holds one trigger index per group, and a call reaches the records whose index in the selected
 * group matches. Holding an index listed in `triggers` works differently: starting it sets a flag,
 * and update then fires one matching record at a time in turn. The values in the records and
 * numGroups have to change together, which the methods adding and removing groups take care of.
 * With no group selected (-1), starting, stopping and firing do nothing.
 */
#include "combat/triggerables/TriggerablesManager.h"

#include <algorithm>

#include "combat/Module.h"
#include "combat/triggerables/Triggerable.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Halden::Skirmish {

MountedTriggerable::MountedTriggerable(Triggerable* t) : triggerable(t) {}

void MountedTriggerable::describe(engine::Schema<MountedTriggerable>& s) {
    s.field("triggerable", &MountedTriggerable::triggerable)
        .field("triggerValuesByGroup", &MountedTriggerable::triggerValuesByGroup);
}

void Trigger::describe(engine::Schema<Trigger>& s) {
    s.field("triggerIndex", &Trigger::triggerIndex)
        .field("triggerInterval", &Trigger::triggerInterval)
        .field("lastTriggeredIndex", &Trigger::lastTriggeredIndex)
        .field("lastTriggeredTime", &Trigger::lastTriggeredTime)
        .field("isTriggering", &Trigger::isTriggering);
}

void TriggerablesManager::TriggeringEnabled(bool enabled) {
    // Cleared before stopping, so a start call made by a stop listener is refused.
    triggeringEnabled = enabled;
    if (!enabled) StopTriggeringAll();
}

void TriggerablesManager::onStart() {
    // Comes first so that records made from here on get a value for this group and a group is
    // selected.
    AddTriggerGroup();
    ModuleManager::onStart();
    for (const auto& t : startingTriggerables) {
        if (t) CreateMountedTriggerable(t.get());
    }
}

void TriggerablesManager::OnModuleMounted(Module* module) {
    if (!module) return;
    Triggerable* t = module->node()->getComponent<Triggerable>();
    if (t && !t->ManagedLocally() && !GetMountedTriggerable(t)) CreateMountedTriggerable(t);
}

void TriggerablesManager::OnModuleUnmounted(Module* module) {
    if (!module) return;
    const Triggerable* t = module->node()->getComponent<Triggerable>();
    if (!t) return;
    const auto it = std::find_if(mountedTriggerables.begin(), mountedTriggerables.end(),
                                 [&](const MountedTriggerable& m) { return m.triggerable.get() == t; });
    if (it != mountedTriggerables.end()) mountedTriggerables.erase(it);
}

void TriggerablesManager::DeactivateModuleManager() {
    StopTriggeringAll();
}

void TriggerablesManager::CreateMountedTriggerable(Triggerable* triggerable) {
    MountedTriggerable record(triggerable);
    // One value for each existing group, all starting at the triggerable's default: with 3 groups
    // and a default of 1, {1, 1, 1}.
    record.triggerValuesByGroup.assign(static_cast<std::size_t>(numGroups), triggerable->DefaultTrigger());
    if (mountedTriggerables.empty()) {
        mountedTriggerables.push_back(std::move(record));
        return;
    }
    // A large ordering index lands just before the last entry, never after it (and -1 at the front too).
    const int count = static_cast<int>(mountedTriggerables.size());
    // With three records, an ordering index of 7 clamps to 2 and the new record becomes the third
    // of four; -1 passes the clamp and max lifts it to 0.
    const int at = std::max(0, std::clamp(triggerable->OrderingIndex(), -1, count - 1));
    mountedTriggerables.insert(mountedTriggerables.begin() + at, std::move(record));
}

bool TriggerablesManager::hasIndex(const MountedTriggerable& m, int triggerIndex) const {
    // A selection of -1 becomes the largest size_t here, so it fails the size check and matches
    // nothing.
    const auto g = static_cast<std::size_t>(selectedTriggerGroupIndex);
    return m.triggerable && g < m.triggerValuesByGroup.size() && m.triggerValuesByGroup[g] == triggerIndex;
}

void TriggerablesManager::StartTriggeringAtIndex(int triggerIndex) {
    if (!triggeringEnabled || selectedTriggerGroupIndex < 0) return;
    bool alternate = false;
    // An index listed in `triggers` only gets its flag set here; its shots come from update.
    for (Trigger& t : triggers) {
        if (t.triggerIndex == triggerIndex) {
            t.isTriggering = true;
            alternate = true;
        }
    }
    if (!alternate) {
        for (std::size_t i = 0; i < mountedTriggerables.size(); ++i) {
            if (hasIndex(mountedTriggerables[i], triggerIndex))
                mountedTriggerables[i].triggerable->StartTriggering();
        }
    }
    // Kept once per index, so IsTriggering turns false after a single stop however often start was
    // called.
    if (!IsTriggering(triggerIndex)) triggeredIndexes.push_back(triggerIndex);
}

// Not gated by triggeringEnabled, so a release still goes through while firing is disabled.
void TriggerablesManager::StopTriggeringAtIndex(int triggerIndex) {
    if (selectedTriggerGroupIndex < 0) return;
    for (std::size_t i = 0; i < mountedTriggerables.size(); ++i) {
        if (hasIndex(mountedTriggerables[i], triggerIndex))
            mountedTriggerables[i].triggerable->StopTriggering();
    }
    for (Trigger& t : triggers) {
        if (t.triggerIndex == triggerIndex) t.isTriggering = false;
    }
    std::erase(triggeredIndexes, triggerIndex);
}

void TriggerablesManager::StopTriggeringAll() {
    if (selectedTriggerGroupIndex < 0) return;
    for (std::size_t i = 0; i < mountedTriggerables.size(); ++i) {
        if (mountedTriggerables[i].triggerable) mountedTriggerables[i].triggerable->StopTriggering();
    }
    for (Trigger& t : triggers)
        t.isTriggering = false;
    triggeredIndexes.clear();
}

bool TriggerablesManager::IsTriggering(int triggerIndex) const {
    return std::find(triggeredIndexes.begin(), triggeredIndexes.end(), triggerIndex) !=
           triggeredIndexes.end();
}

// Fires all matching records together, even for an index listed in `triggers`, and stores no held
// state, so it needs no stop call.
void TriggerablesManager::TriggerOnce(int triggerIndex) {
    if (!triggeringEnabled || selectedTriggerGroupIndex < 0) return;
    for (std::size_t i = 0; i < mountedTriggerables.size(); ++i) {
        if (hasIndex(mountedTriggerables[i], triggerIndex)) mountedTriggerables[i].triggerable->TriggerOnce();
    }
}

void TriggerablesManager::update() {
    const float now = static_cast<float>(engine::Time::time());
    for (Trigger& t : triggers) {
        // At most one shot per trigger per update, timed from the frame of the last shot: with an
        // interval of 0.1 and frames every 0.03, shots come 0.12 apart.
        if (t.isTriggering && now - t.lastTriggeredTime > t.triggerInterval) fireNextAlternate(t, now);
    }
}

void TriggerablesManager::fireNextAlternate(Trigger& trigger, float now) {
    const int count = static_cast<int>(mountedTriggerables.size());
    for (int step = 1; step <= count; ++step) {
        // Starts after the last record fired and wraps: with 3 records and a last index of 2, the
        // order tried is 0, 1, 2. The final step comes back to the same record, so a lone match
        // keeps firing. An empty list never enters the loop, so count is not 0 here.
        const int i = (trigger.lastTriggeredIndex + step) % count;
        // The % operator keeps the sign in C++: a last index of -3 with 3 records gives -2,
        // brought back to 1.
        const int index = i < 0 ? i + count : i;
        MountedTriggerable& m = mountedTriggerables[static_cast<std::size_t>(index)];
        if (!hasIndex(m, trigger.triggerIndex)) continue;
        m.triggerable->TriggerOnce();
        trigger.lastTriggeredIndex = index;
        // Set only when a record was fired, so with no match the search runs again at the next
        // update.
        trigger.lastTriggeredTime = now;
        return;
    }
}

void TriggerablesManager::AddTriggerGroup() {
    for (MountedTriggerable& m : mountedTriggerables) {
        // Keeps each record's value count in step with numGroups; a record with an empty reference
        // gets 0 to hold the place.
        m.triggerValuesByGroup.push_back(m.triggerable ? m.triggerable->DefaultTrigger() : 0);
    }
    ++numGroups;
    if (selectedTriggerGroupIndex < 0) selectedTriggerGroupIndex = 0;
}

void TriggerablesManager::RemoveTriggerGroup(int removeIndex) {
    if (removeIndex < 0 || removeIndex >= numGroups) return;
    for (MountedTriggerable& m : mountedTriggerables) {
        if (static_cast<std::size_t>(removeIndex) < m.triggerValuesByGroup.size())
            m.triggerValuesByGroup.erase(m.triggerValuesByGroup.begin() + removeIndex);
    }
    --numGroups;
    // With three groups and 2 selected, removing one leaves 1; removing the only group leaves -1,
    // nothing selected.
    selectedTriggerGroupIndex = std::clamp(selectedTriggerGroupIndex, -1, numGroups - 1);
}

void TriggerablesManager::SetSelectedTriggerGroup(int index) {
    selectedTriggerGroupIndex = std::clamp(index, -1, numGroups - 1);
}

void TriggerablesManager::SetTriggerValue(int groupIndex, int mountedTriggerableIndex, int newTriggerValue) {
    if (mountedTriggerableIndex < 0 ||
        mountedTriggerableIndex >= static_cast<int>(mountedTriggerables.size()))
        return;
    auto& values =
        mountedTriggerables[static_cast<std::size_t>(mountedTriggerableIndex)].triggerValuesByGroup;
    if (groupIndex >= 0 && groupIndex < static_cast<int>(values.size()))
        values[static_cast<std::size_t>(groupIndex)] = newTriggerValue;
}

// Returns 0 for an unknown group or record, which cannot be told apart from a real trigger index
// of 0.
int TriggerablesManager::GetTriggerValue(int groupIndex, int mountedTriggerableIndex) const {
    if (mountedTriggerableIndex < 0 ||
        mountedTriggerableIndex >= static_cast<int>(mountedTriggerables.size()))
        return 0;
    const auto& values =
        mountedTriggerables[static_cast<std::size_t>(mountedTriggerableIndex)].triggerValuesByGroup;
    return groupIndex >= 0 && groupIndex < static_cast<int>(values.size())
               ? values[static_cast<std::size_t>(groupIndex)]
               : 0;
}

std::vector<int> TriggerablesManager::GetTriggerValues(int groupIndex) const {
    std::vector<int> out;
    out.reserve(mountedTriggerables.size());
    for (std::size_t i = 0; i < mountedTriggerables.size(); ++i)
        out.push_back(GetTriggerValue(groupIndex, static_cast<int>(i)));
    return out;
}

// The pointer leads into the vector and holds only until a record is next inserted or removed.
MountedTriggerable* TriggerablesManager::GetMountedTriggerable(const Triggerable* triggerable) {
    for (MountedTriggerable& m : mountedTriggerables) {
        if (m.triggerable.get() == triggerable) return &m;
    }
    return nullptr;
}

// The mounted records, group count and selection are not registered; they are built up at run time
// from onStart on.
void TriggerablesManager::describe(engine::Schema<TriggerablesManager>& s) {
    s.base<ModuleManager>()
        .field("triggers", &TriggerablesManager::triggers)
        .field("startingTriggerables", &TriggerablesManager::startingTriggerables)
        .field("triggeringEnabled", &TriggerablesManager::triggeringEnabled)
        .operation("StartTriggeringAtIndex", &TriggerablesManager::StartTriggeringAtIndex)
        .operation("StopTriggeringAtIndex", &TriggerablesManager::StopTriggeringAtIndex)
        .operation("StopTriggeringAll", &TriggerablesManager::StopTriggeringAll)
        .operation("TriggerOnce", &TriggerablesManager::TriggerOnce)
        .operation("SetSelectedTriggerGroup", &TriggerablesManager::SetSelectedTriggerGroup);
}

}  // namespace Halden::Skirmish
