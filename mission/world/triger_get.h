#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

/// A debugging aid: logs (at debug level) the name of every object that enters its trigger or
/// starts colliding with it.
class triger_get : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::Schema<triger_get>& s);
};
