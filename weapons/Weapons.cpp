/*
 * Keeps lists of the targeting helpers found on mounted modules and steers the gimballed ones.
 * Mounting adds each helper once and unmounting takes it out again, with events announcing lockers
 * and leaders. Each update picks one aim point according to the targeting mode and sends it to
 * every listed gimbal.
 */
#include "weapons/Weapons.h"

#include <algorithm>

#include "combat/Module.h"
#include "weapons/AimAssist.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "mechs/GimbalController.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish {

namespace {
template <class T>
bool listed(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.get() == item; });
}

// Reports whether an entry was really removed, which lets the caller raise an unloaded event only
// for a helper that was listed.
template <class T>
bool unlist(std::vector<engine::Ref<T>>& list, const T* item) {
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.get() == item; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

Radar::TargetSelector* Weapons::WeaponsTargetSelector() const {
    return weaponsTargetSelector.get();
}

void Weapons::OnModuleMounted(Module* module) {
    if (!module) return;
    engine::Node* n = module->node();
    // The listed check prevents both a duplicate entry and a second event if the same module is
    // reported again. The entry is added before the event, so listeners find it in the list.
    if (auto* leader = n->getComponent<Radar::TargetLeader>(); leader && !listed(targetLeaders, leader)) {
        targetLeaders.emplace_back(leader);
        onTargetLeaderLoaded.invoke(leader);
    }
    if (auto* locker = n->getComponent<Radar::TargetLocker>(); locker && !listed(targetLockers, locker)) {
        targetLockers.emplace_back(locker);
        onTargetLockerLoaded.invoke(locker);
    }
    if (auto* assist = n->getComponent<AimAssist>(); assist && !listed(aimAssists, assist)) {
        // A newly mounted assist takes on the current setting, whatever state it arrived in.
        assist->setEnabled(aimAssistEnabled);
        aimAssists.emplace_back(assist);
    }
    // Unlike the other helpers, the gimbal may sit below the module's own node, so the subtree is
    // searched. Unmounting has to search the same way to find it again.
    if (auto* gimbal = n->getComponentInChildren<GimbalController>(true);
        gimbal && !listed(gimbaledWeapons, gimbal))
        gimbaledWeapons.emplace_back(gimbal);
}

void Weapons::OnModuleUnmounted(Module* module) {
    if (!module) return;
    engine::Node* n = module->node();
    // Removal comes first, so listeners see a list that no longer holds the leader.
    if (auto* leader = n->getComponent<Radar::TargetLeader>(); leader && unlist(targetLeaders, leader))
        onTargetLeaderUnloaded.invoke(leader);
    if (auto* locker = n->getComponent<Radar::TargetLocker>(); locker && unlist(targetLockers, locker))
        onTargetLockerUnloaded.invoke(locker);
    if (auto* assist = n->getComponent<AimAssist>()) unlist(aimAssists, assist);
    if (auto* gimbal = n->getComponentInChildren<GimbalController>(true)) unlist(gimbaledWeapons, gimbal);
}

void Weapons::SetAimAssistEnabled(bool isEnabled) {
    for (const auto& a : aimAssists) {
        if (a) a->setEnabled(isEnabled);
    }
    // Remembered for assists mounted later, which read it in OnModuleMounted.
    aimAssistEnabled = isEnabled;
}

void Weapons::update() {
    glm::vec3 aimPoint(0.0f);
    switch (gimbaledWeaponsTargetingType) {
        case GimbaledWeaponsTargetingType::GimbalTargetTransform:
            // Returning here, as in the other cases without a target, leaves the gimbals untouched
            // instead of turning them towards the zero point set above.
            if (!gimbalTargetTransform) return;
            aimPoint = gimbalTargetTransform->position();
            break;
        case GimbaledWeaponsTargetingType::SelectedTarget: {
            Radar::Trackable* target =
                weaponsTargetSelector ? weaponsTargetSelector->SelectedTarget() : nullptr;
            if (!target) return;
            aimPoint = target->node()->position();
            break;
        }
        case GimbaledWeaponsTargetingType::NoTargeting:
            return;
    }
    // The call needs an angle argument, but its value is not used here afterwards.
    float angle = 0.0f;
    for (const auto& g : gimbaledWeapons) {
        if (g) g->TrackPosition(aimPoint, angle, snapToTarget);
    }
}

// The four helper lists are not exposed, since mounting modules fills them at run time.
void Weapons::describe(engine::Schema<Weapons>& s) {
    s.base<ModuleManager>()
        .field("weaponsTargetSelector", &Weapons::weaponsTargetSelector)
        .field("aimAssistEnabled", &Weapons::aimAssistEnabled)
        .field("gimbaledWeaponsTargetingType", &Weapons::gimbaledWeaponsTargetingType)
        .field("gimbalTargetTransform", &Weapons::gimbalTargetTransform)
        .field("snapToTarget", &Weapons::snapToTarget)
        .event("onTargetLockerLoaded", &Weapons::onTargetLockerLoaded)
        .event("onTargetLockerUnloaded", &Weapons::onTargetLockerUnloaded)
        .event("onTargetLeaderLoaded", &Weapons::onTargetLeaderLoaded)
        .event("onTargetLeaderUnloaded", &Weapons::onTargetLeaderUnloaded)
        .operation("SetAimAssistEnabled", &Weapons::SetAimAssistEnabled);
}

}  // namespace Halden::Skirmish
