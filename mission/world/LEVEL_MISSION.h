#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

/// Marks a level's mission root; it has no behaviour.
class LEVEL_MISSION : public engine::Component {
public:
    static void describe(engine::Schema<LEVEL_MISSION>&) {}
};
