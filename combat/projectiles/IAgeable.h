#pragma once

namespace Halden::Skirmish {

/// Implemented by the timed parts of a shot (lifetimes, timed detonation). A shot that fell due
/// earlier in a long frame is launched as of its due time: its timers are moved on by the time
/// since then, as if it had been flying that long.
class IAgeable {
public:
    virtual ~IAgeable() = default;
    virtual void Age(float seconds) = 0;
};

}  // namespace Halden::Skirmish
