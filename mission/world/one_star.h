#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}

/// Sits on a wanted-star indicator: each time the star is shown, it brings `police_cr` in.
class one_star : public engine::Component {
public:
    engine::Ref<engine::Node> police_cr;

    void onEnable() override;

    static void describe(engine::Schema<one_star>& s);
};
