#pragma once

/// What the jetpack fuel gauge and the jet exhaust read from, and write to, a mech's character
/// motor: whether the jetpack is thrusting this frame, and whether it may thrust at all.
class IJetpackMotor {
public:
    virtual ~IJetpackMotor() = default;
    /// The jetpack is thrusting.
    virtual bool Jetpacking() const = 0;
    /// Allows or forbids thrusting (the fuel gauge forbids it at zero fuel).
    virtual void SetJetpackingEnabled(bool enabled) = 0;
};
