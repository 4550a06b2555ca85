#pragma once
// A scene built a piece at a time, so a background load spreads its work over frames and a
// loading bar moves. The runtime steps it once per frame within the scene-load budget.

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class Scene;

/// When the current frame's share of building ends, on the runtime's load clock (seconds).
struct BuildBudget {
    const std::function<double()>* clock = nullptr;
    double deadline = 0.0;
    bool exhausted() const { return (*clock)() >= deadline; }
};

class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    /// Builds until the budget is spent (at least one piece per call, so every call moves on).
    /// Returns true once the build has finished or failed.
    virtual bool step(const BuildBudget& budget) = 0;
    /// Share of the work done, from 0 to 1.
    virtual float progress() const = 0;
    /// The finished scene (not yet live), or nullptr after its errors were logged: a scene with
    /// an error never half-loads. Call once, after step returned true.
    virtual std::unique_ptr<Scene> take() = 0;
};

/// Starts a piecewise build of a registered scene; nullptr when it cannot even start (the
/// errors are logged).
using SceneBuildFactory = std::function<std::unique_ptr<SceneBuild>(std::string_view name)>;

}  // namespace engine
