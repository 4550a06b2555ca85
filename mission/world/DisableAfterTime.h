#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

/// Hides its object `time` seconds after each enabling (a banner, a flash). Disabling it earlier
/// drops the pending hide.
class DisableAfterTime : public engine::Component {
public:
    float time = 0.0f;

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::Schema<DisableAfterTime>& s);

private:
    engine::TimerId pending_ = 0;
};
