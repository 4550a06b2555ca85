#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

/// A pedestrian's panic timer, disabled while the person is calm. The panic sphere enables it;
/// 6 seconds later it switches the pedestrian controller on its node back on and disables itself.
/// Disabling it early drops the pending recovery.
class hana_On : public engine::Component {
public:
    static constexpr float kPanicSeconds = 6.0f;

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::Schema<hana_On>& s);

private:
    void calmDown();

    engine::TimerId recovery_ = 0;
};
