#pragma once

#include <vector>

#include "combat/Module.h"
#include "engine/core/Node.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"

namespace Halden::Skirmish::Radar {

/// Calls `onLocker` for every target locker and `onLeader` for every target leader in a
/// module's subtree (switched-off ones too): the parts of a weapon that follow a target.
template <class OnLocker, class OnLeader>
void forEachLockerAndLeader(Module& module, OnLocker&& onLocker, OnLeader&& onLeader) {
    std::vector<TargetLocker*> lockers;
    module.node()->getComponentsInChildren(lockers, true);
    for (TargetLocker* l : lockers)
        onLocker(l);
    std::vector<TargetLeader*> leaders;
    module.node()->getComponentsInChildren(leaders, true);
    for (TargetLeader* l : leaders)
        onLeader(l);
}

}  // namespace Halden::Skirmish::Radar
