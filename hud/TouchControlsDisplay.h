#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

namespace Halden::Skirmish {

/// On the node holding the drawn touch controls (plates for the buttons, the stick and the
/// aiming area): its children show only where the on-screen controls apply, on a touch device
/// or from the first touch on. The node itself stays active to watch for that touch.
class TouchControlsDisplay : public engine::Component {
public:
    void onEnable() override { apply(); }
    void update() override;

    static void describe(engine::Schema<TouchControlsDisplay>& s);

private:
    void apply();
};

}  // namespace Halden::Skirmish
