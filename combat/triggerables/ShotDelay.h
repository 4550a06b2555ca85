#pragma once

namespace Halden::Skirmish {

/// How long ago the shot being fired right now fell due. A repeater runs on game time, so a long
/// frame may owe several shots; it fires each within a Scope holding its delay, and the launcher
/// reading it places the shot where it would be had it left on time.
class ShotDelay {
public:
    /// Seconds; 0 outside a repeater's shot.
    static float current() { return current_; }

    class Scope {
    public:
        explicit Scope(float seconds) : previous_(current_) { current_ = seconds > 0.0f ? seconds : 0.0f; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        float previous_;
    };

private:
    static inline float current_ = 0.0f;
};

}  // namespace Halden::Skirmish
