#include "engine/core/Context.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace engine {
namespace {

struct Runtimes {
    std::vector<Runtime*> alive;    ///< in order of creation
    std::vector<Runtime*> entered;  ///< innermost last; may repeat a runtime
};

Runtimes& runtimes() {
    static Runtimes r;
    return r;
}

}  // namespace

Runtime* Context::runtime() {
    const Runtimes& r = runtimes();
    if (!r.entered.empty()) return r.entered.back();
    return r.alive.empty() ? nullptr : r.alive.back();
}

void Context::runtimeCreated(Runtime& runtime) {
    runtimes().alive.push_back(&runtime);
}

void Context::runtimeDestroyed(Runtime& runtime) {
    Runtimes& r = runtimes();
    std::erase(r.alive, &runtime);
    std::erase(r.entered, &runtime);
}

Context::Enter::Enter(Runtime& runtime) : runtime_(&runtime) {
    runtimes().entered.push_back(&runtime);
}

Context::Enter::~Enter() {
    // Its runtime may have been destroyed (and removed) meanwhile: remove only what is ours.
    auto& entered = runtimes().entered;
    const auto it = std::find(entered.rbegin(), entered.rend(), runtime_);
    if (it != entered.rend()) entered.erase(std::next(it).base());
}

}  // namespace engine
