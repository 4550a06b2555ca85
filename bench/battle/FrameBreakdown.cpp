/*
 * Attributes measured frame time to parts of the game. The runtime writes phase and hook times
 * into this object's members while it lives; addFrame collects the totals, and seconds() sorts the
 * hook times by the folder where each component type was registered. The remainder goes to the
 * engine, so the parts add up to the total time.
 */
#include "bench/battle/FrameBreakdown.h"

#include <typeindex>

#include "engine/content/TypeRegistry.h"

namespace battle {

std::string_view partName(Part part) {
    // Indexed by the enum's value, so the order must match Part.
    constexpr std::string_view names[kPartCount] = {"physics",   "ai",    "weapons",    "radar",
                                                    "animation", "mechs", "engine_rest"};
    return names[static_cast<std::size_t>(part)];
}

Part partOfFolder(std::string_view at) {
    // Registration sites are the compiler's file names: absolute, or relative to the build
    // folder ("../../combat/ShotTypes.cpp:81").
    constexpr std::string_view root = IRONSTRIDE_SOURCE_DIR "/";
    if (at.starts_with(root)) at.remove_prefix(root.size());
    while (at.starts_with("../") || at.starts_with("./"))
        at.remove_prefix(at.starts_with("./") ? 2 : 3);
    const auto under = [at](std::string_view folder) { return at.starts_with(folder); };
    if (under("engine/physics/")) return Part::Physics;
    // Must come before the plain "mechs/" test below, which would otherwise claim these two
    // folders.
    if (under("mechs/ai/") || under("mechs/control/")) return Part::Ai;
    if (under("combat/") || under("weapons/")) return Part::Weapons;
    if (under("radar/")) return Part::Radar;
    if (under("engine/anim/")) return Part::Animation;
    if (under("mechs/")) return Part::Mechs;
    return Part::EngineRest;
}

FrameBreakdown::FrameBreakdown(engine::Runtime& runtime) : runtime_(runtime) {
    runtime_.measurePhases(&phase_);
    runtime_.measureHooks(&hooks_);
}

FrameBreakdown::~FrameBreakdown() {
    // The runtime holds pointers to this object's members, so they are withdrawn before the
    // members die. The runtime must therefore outlive this object.
    runtime_.measurePhases(nullptr);
    runtime_.measureHooks(nullptr);
}

void FrameBreakdown::addFrame(double seconds) {
    physicsPhase_ += phase_.physics;
    total_ += seconds;
    ++frames_;
}

std::array<double, kPartCount> FrameBreakdown::seconds() const {
    std::array<double, kPartCount> parts{};
    const auto& registry = engine::TypeRegistry::instance();
    double inHooks = 0.0;
    for (const engine::HookTimes::Entry& e : hooks_.entries()) {
        double sum = 0.0;
        for (double s : e.seconds)
            sum += s;
        const engine::TypeInfo* info = registry.find(std::type_index(*e.type));
        // A type the registry does not know counts to the rest of the engine.
        parts[static_cast<std::size_t>(info ? partOfFolder(info->registeredAt) : Part::EngineRest)] += sum;
        inHooks += sum;
    }
    // The physics phase is the components' physics step hooks plus the world step itself.
    const double worldStep = physicsPhase_ - hooks_.total(engine::StepHook::PhysicsStep) -
                             hooks_.total(engine::StepHook::AfterPhysicsStep);
    parts[static_cast<std::size_t>(Part::Physics)] += worldStep;
    // What neither the hooks nor the world step explain. With 10 ms in total, 6 ms in hooks and a
    // 3 ms physics phase of which 1 ms is hooks, the world step is 2 ms and 10 - 6 - 2 = 2 ms is
    // added here.
    parts[static_cast<std::size_t>(Part::EngineRest)] += total_ - inHooks - worldStep;
    return parts;
}

}  // namespace battle
