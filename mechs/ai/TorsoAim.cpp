/*
 * Finds which of two controllers turns the torso under a node, and passes rotation inputs on to
 * it. bind() keeps at most one reference, preferring the gimballed vehicle, and the other methods
 * choose their path by testing that reference first. The pivots are reached through the bound
 * controller's gimbal, which is looked up again on each call.
 */
#include "mechs/ai/TorsoAim.h"

#include "engine/core/Node.h"
#include "mechs/GimbalController.h"
#include "mechs/GimballedVehicleController.h"
#include "mechs/MechController.h"

namespace Halden::Skirmish {

bool TorsoAim::bind(engine::Node& root) {
    // Both references are dropped first, so binding again cannot leave a mech and a gimballed
    // vehicle set together.
    clear();
    // A gimballed vehicle without a gimbal controller fails this test, and the search goes on to a
    // mech.
    if (auto* g = root.getComponentInChildren<GimballedVehicleController>(true);
        g && g->GimbalControllerRef()) {
        gimballed_ = engine::Ref<GimballedVehicleController>(g);
    } else if (auto* m = root.getComponentInChildren<MechController>(true); m && m->lookController) {
        mech_ = engine::Ref<MechController>(m);
    }
    return static_cast<bool>(*this);
}

void TorsoAim::clear() {
    gimballed_ = {};
    mech_ = {};
}

GimbalController* TorsoAim::gimbal() const {
    if (gimballed_) return gimballed_->GimbalControllerRef();
    if (mech_) return mech_->lookController.get();
    return nullptr;
}

TorsoAim::operator bool() const {
    const GimbalController* g = gimbal();
    return g && g->HorizontalPivot() && g->VerticalPivot();
}

engine::Node* TorsoAim::horizontalPivot() const {
    const GimbalController* g = gimbal();
    return g ? g->HorizontalPivot() : nullptr;
}

engine::Node* TorsoAim::verticalPivot() const {
    const GimbalController* g = gimbal();
    return g ? g->VerticalPivot() : nullptr;
}

void TorsoAim::SetRotationInputs(float horizontal, float vertical) {
    if (gimballed_) {
        gimballed_->SetRotationInputs(horizontal, vertical);
    } else if (mech_) {
        // The mech controller tilts by the negated second amount.
        mech_->LookRotationAmounts({horizontal, -vertical, 0.0f});
    }
}

}  // namespace Halden::Skirmish
