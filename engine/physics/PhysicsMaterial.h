#pragma once
// Surface properties of a collider: friction and bounciness, and how two touching colliders combine them.

#include <cstdint>

namespace engine {

template <class T>
class Schema;

/// How the values of two touching materials become the value of their contact. When the two materials
/// ask for different modes, the one later in this order wins: Average, Minimum, Multiply, Maximum.
enum class CombineMode : std::uint8_t { Average, Minimum, Maximum, Multiply };

/// Friction coefficients (>= 0): `staticFriction` holds a contact whose surfaces do not slide,
/// `dynamicFriction` brakes sliding ones. `restitution` (0..1): 0 absorbs an impact, 1 bounces back at
/// the same speed.
struct PhysicsMaterial {
    float staticFriction = 0.6f;
    float dynamicFriction = 0.6f;
    float restitution = 0.0f;
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode restitutionCombine = CombineMode::Average;

    friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;

    /// A material that neither holds nor brakes (character capsules sliding along walls).
    static constexpr PhysicsMaterial frictionless() {
        return {0.0f, 0.0f, 0.0f, CombineMode::Minimum, CombineMode::Average};
    }

    static void describe(Schema<PhysicsMaterial>& s);
};

namespace physics {

/// The mode that governs a pair of materials (see CombineMode).
constexpr CombineMode governingMode(CombineMode a, CombineMode b) {
    auto rank = [](CombineMode m) {
        switch (m) {
            case CombineMode::Average:
                return 0;
            case CombineMode::Minimum:
                return 1;
            case CombineMode::Multiply:
                return 2;
            case CombineMode::Maximum:
                return 3;
        }
        return 0;
    };
    return rank(a) >= rank(b) ? a : b;
}

constexpr float combine(float a, float b, CombineMode mode) {
    switch (mode) {
        case CombineMode::Average:
            return (a + b) * 0.5f;
        case CombineMode::Minimum:
            return a < b ? a : b;
        case CombineMode::Maximum:
            return a > b ? a : b;
        case CombineMode::Multiply:
            return a * b;
    }
    return (a + b) * 0.5f;
}

/// Empty when the material is usable, else what is wrong ("staticFriction must be >= 0 and finite").
const char* materialProblem(const PhysicsMaterial& m);

}  // namespace physics
}  // namespace engine
