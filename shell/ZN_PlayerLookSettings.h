#pragma once
// Applies the player's stored look settings (sensitivity, inverted look) to the mech's input.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class MechInputSimple;
}

class ZN_PlayerLookSettings : public engine::Component {
public:
    engine::Ref<Halden::Skirmish::MechInputSimple> mechInput;

    /// Scales the input's look speed by the stored sensitivity (once, from the speed it has
    /// then) and sets its inverted look.
    void onStart() override;

    static void describe(engine::Schema<ZN_PlayerLookSettings>& s);
};
