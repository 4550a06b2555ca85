#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

/// Removes its object 0.1 s after being enabled (a wreck, a spent effect).
class vehicle_destruct : public engine::Component {
public:
    static constexpr float kDelay = 0.1f;

    void onEnable() override;

    static void describe(engine::Schema<vehicle_destruct>& s);
};
