#pragma once
// Splits measured frames into the game's parts: the physics world step (with contact dispatch)
// and physics components, the AI and its pilot input, weapons and projectiles, radar, animation,
// the mechs' own motors and rigs, and the rest of the engine. A component type counts where it
// was registered (its folder: "radar/RadarTypes.cpp" is radar).

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/HookTimes.h"
#include "engine/core/Runtime.h"

namespace battle {

enum class Part : std::size_t { Physics, Ai, Weapons, Radar, Animation, Mechs, EngineRest };
inline constexpr std::size_t kPartCount = 7;
std::string_view partName(Part part);

/// The part a component type registered at `registeredAt` ("combat/ShotTypes.cpp:40") counts to.
Part partOfFolder(std::string_view registeredAt);

class FrameBreakdown {
public:
    /// Starts measuring `runtime`'s frames (phases and hooks); stops when destroyed.
    explicit FrameBreakdown(engine::Runtime& runtime);
    ~FrameBreakdown();
    FrameBreakdown(const FrameBreakdown&) = delete;
    FrameBreakdown& operator=(const FrameBreakdown&) = delete;

    /// Adds the frame just run, which took `seconds` in all.
    void addFrame(double seconds);
    /// Seconds per part over the frames added.
    std::array<double, kPartCount> seconds() const;
    std::size_t frames() const { return frames_; }

private:
    engine::Runtime& runtime_;
    engine::FramePhaseTimes phase_;
    engine::HookTimes hooks_;
    double physicsPhase_ = 0.0;
    double total_ = 0.0;
    std::size_t frames_ = 0;
};

}  // namespace battle
