#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

namespace Halden::Skirmish::Radar {

/// Lays its active children out top-down in sibling order, each below the one before it by its
/// height and `spacing` (canvas units), so rows that come and go close up (the weapon list).
/// Children are expected to anchor and pivot at their top.
class HUDVerticalStack : public engine::Component {
public:
    float spacing = 6.0f;

    void afterUpdate() override;

    static void describe(engine::Schema<HUDVerticalStack>& s);
};

}  // namespace Halden::Skirmish::Radar
