#pragma once

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}

/// A gun on a vehicle (a police car, say) that fires at the player when close: from its start,
/// every 0.2 s it measures the distance between `one` and `two` into `distance` and, at 20 m or
/// less, spawns a copy of `shotTemplate` at `fireslot`. Disabling the gun removes its whole
/// object. Levels place it as vehicle_fire or vehicle_fire_new, which behave the same.
class VehicleGun : public engine::Component {
public:
    static constexpr float kFireInterval = 0.2f;
    static constexpr float kRange = 20.0f;

    engine::TemplateRef shotTemplate;
    engine::Ref<engine::Node> fireslot;
    /// The distance measured last.
    float distance = 0.0f;
    engine::Ref<engine::Node> one;
    engine::Ref<engine::Node> two;

    void onStart() override;
    void onDisable() override;

    /// One shot decision: measures, stores `distance`, fires when in range.
    void fire();

protected:
    /// The fields both guns describe.
    template <class T>
    static void describeGun(engine::Schema<T>& s);
};

class vehicle_fire : public VehicleGun {
public:
    static void describe(engine::Schema<vehicle_fire>& s);
};

class vehicle_fire_new : public VehicleGun {
public:
    static void describe(engine::Schema<vehicle_fire_new>& s);
};
