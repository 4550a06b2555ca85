#include "engine/core/StepHooks.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {

// Classes may be declared from a loading thread while the main thread looks one up.
struct Declared {
    std::mutex mutex;
    std::unordered_map<std::type_index, StepHookSet> hooks;
};

Declared& declared() {
    static Declared table;
    return table;
}

}  // namespace

void declareStepHooks(const std::type_info& type, StepHookSet hooks) {
    Declared& table = declared();
    std::lock_guard lock(table.mutex);
    table.hooks[type] = hooks;
}

StepHookSet stepHooksOf(const std::type_info& type) {
    Declared& table = declared();
    std::lock_guard lock(table.mutex);
    const auto it = table.hooks.find(type);
    return it == table.hooks.end() ? kAllStepHooks : it->second;
}

}  // namespace engine
