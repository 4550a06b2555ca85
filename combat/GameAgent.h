#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// A pilot that occupies vehicles. Vehicles only keep agents by identity; what an agent does
/// (entering, dying, reviving) belongs to the agents and spawners, which extend this class.
class GameAgent : public engine::Component {
public:
    static void describe(engine::Schema<GameAgent>&) {}
};

}  // namespace Halden::Skirmish
