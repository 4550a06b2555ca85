#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}

/// Turns its object every frame so that its forward axis points at `target`.
class look_at_player : public engine::Component {
public:
    engine::Ref<engine::Node> target;

    void update() override;

    static void describe(engine::Schema<look_at_player>& s);
};
