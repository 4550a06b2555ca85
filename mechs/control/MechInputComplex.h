#pragma once

#include "engine/core/Ref.h"
#include "mechs/control/LookSmoothing.h"
#include "mechs/control/MechInput.h"

namespace Halden::Skirmish {

class MechController;

/// The tank scheme: the stick turns the body and drives it forwards and back; the smoothed look
/// sample aims the torso, whose gimbal turns within its arc and with the body.
class MechInputComplex : public MechInput, public LookSmoothing {
public:
    engine::Ref<MechController> mechController;
    bool invertMouseVertical = false;

    bool InvertMouseVertical() const { return invertMouseVertical; }
    void SetInvertMouseVertical(bool invert) { invertMouseVertical = invert; }

    void onCreate() override;
    /// Also constrains the gimbal's horizontal rotation and stops the torso keeping its heading.
    bool Initialize(Vehicle* vehicle) override;
    void InputUpdate() override;
    void DisableInput() override;

    static void describe(engine::Schema<MechInputComplex>& s);
};

}  // namespace Halden::Skirmish
