#pragma once
#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

/// A count of rounds that content draws from (bound to a weapon's fire events).
class AmmoContainer : public engine::Component {
public:
    int numAmmo = 0;

    /// One round fewer, never below 0.
    void DrawAmmo();
    bool HasAmmo() const { return numAmmo > 0; }
    static void describe(engine::Schema<AmmoContainer>& s);
};
