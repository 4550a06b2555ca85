#pragma once

#include "engine/core/Component.h"
#include "mechs/control/Conditions.h"

namespace Halden::Skirmish {

/// Base of every input component (player controls and the AI): reads its inputs every frame
/// while it is initialised, enabled and its update conditions hold.
class GeneralInput : public engine::Component {
public:
    bool initialized = false;
    bool activateInputAtStart = true;
    bool inputEnabled = true;
    Conditions inputUpdateConditions;
    bool debugInitialization = false;

    bool Initialized() const { return initialized; }
    virtual bool InputEnabled() const { return inputEnabled; }

    /// Prepares the update conditions.
    void onCreate() override;
    /// Initialises when asked to at start.
    void onStart() override;
    virtual void EnableInput();
    virtual void DisableInput();
    /// True for the base; derived inputs find what they drive.
    virtual bool Initialize();
    /// The per-frame reading of the inputs.
    virtual void InputUpdate() {}
    void update() override;

    static void describe(engine::Schema<GeneralInput>& s);
};

}  // namespace Halden::Skirmish
