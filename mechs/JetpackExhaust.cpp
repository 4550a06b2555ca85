/*
 * Polls the motor each update and starts or stops the exhaust particles when the thrusting state
 * changes. References set beforehand are kept, and onCreate searches the node tree only for those
 * left empty.
 */
#include "mechs/JetpackExhaust.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/render/scene/ParticleSystem.h"
#include "mechs/RigidbodyCharacterController.h"

namespace Halden::Skirmish {

void JetpackExhaust::onCreate() {
    if (!characterController)
        characterController = node()->getComponentInParent<RigidbodyCharacterController>();
    if (exhausts.empty()) {
        std::vector<engine::render::ParticleSystem*> found;
        node()->getComponentsInChildren(found, true);
        exhausts.assign(found.begin(), found.end());
    }
}

void JetpackExhaust::update() {
    if (!characterController) return;
    // Both are required, so forbidding thrust stops the exhaust even if the motor still reports
    // jetpacking.
    const bool thrusting = characterController->Jetpacking() && characterController->JetpackingEnabled();
    // Acts on changes only, so Play and Stop are not repeated every frame.
    if (thrusting == playing_) return;
    playing_ = thrusting;
    for (const auto& e : exhausts) {
        if (!e) continue;
        if (thrusting) {
            e->Play();
        } else {
            e->Stop();
        }
    }
}

void JetpackExhaust::describe(engine::Schema<JetpackExhaust>& s) {
    s.field("characterController", &JetpackExhaust::characterController)
        .field("exhausts", &JetpackExhaust::exhausts);
}

}  // namespace Halden::Skirmish
