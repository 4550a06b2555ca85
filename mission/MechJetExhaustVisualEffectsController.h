#pragma once
#include "engine/core/Ref.h"
#include "mission/JetExhaustVisualEffectsController.h"

class IJetpackMotor;

/// The jet exhaust of a mech: fades in while its motor jetpacks and out when it stops.
class MechJetExhaustVisualEffectsController : public Halden::Skirmish::JetExhaustVisualEffectsController {
public:
    /// The mech's character motor (a component implementing IJetpackMotor).
    engine::Ref<engine::Component> characterController;
    float cruisingEffectsAmount = 0.0f;

    IJetpackMotor* Motor() const;
    void update() override;
    static void describe(engine::Schema<MechJetExhaustVisualEffectsController>& s);
};
