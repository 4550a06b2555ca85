/*
 * Keeps a single list of raw listener pointers for the whole program and passes each report to
 * them synchronously, before the reporting call returns. The list owns nothing and takes no lock,
 * so a listener has to unregister before it is destroyed.
 */
#include "combat/effects/CombatFeedback.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"

namespace Halden::Skirmish::CombatFeedback {
namespace {

struct Listeners {
    std::array<ICombatFeedbackListener*, kMaxListeners> list{};
    int count = 0;
};

Listeners& listeners() {
    static Listeners l;
    return l;
}

template <class Call>
void forEach(Call call) {
    // A listener may unregister while it is told (its object switched off): walk a copy.
    Listeners& l = listeners();
    // A listener removed during a report can still get that report from this copy, so it has to
    // outlive the loop. One added meanwhile hears only the next report.
    const std::array<ICombatFeedbackListener*, kMaxListeners> now = l.list;
    const int n = l.count;
    for (int i = 0; i < n; ++i)
        call(*now[static_cast<std::size_t>(i)]);
}

}  // namespace

void AddListener(ICombatFeedbackListener& listener) {
    Listeners& l = listeners();
    auto end = l.list.begin() + l.count;
    // Registering twice changes nothing, so one RemoveListener is enough to undo it.
    if (std::find(l.list.begin(), end, &listener) != end) return;
    if (l.count == kMaxListeners) {
        engine::log::warn("CombatFeedback: more than {} listeners; this one sees no hits", kMaxListeners);
        return;
    }
    l.list[static_cast<std::size_t>(l.count++)] = &listener;
}

void RemoveListener(ICombatFeedbackListener& listener) {
    Listeners& l = listeners();
    auto end = l.list.begin() + l.count;
    auto it = std::find(l.list.begin(), end, &listener);
    if (it == end) return;
    // Closing the gap keeps the registration order: removing B from A, B, C leaves A, C and a
    // cleared last slot.
    std::copy(it + 1, end, it);
    l.list[static_cast<std::size_t>(--l.count)] = nullptr;
}

void ReportHit(engine::Node* victim, engine::Node* source, glm::vec3 point) {
    forEach([&](ICombatFeedbackListener& c) { c.OnVehicleHit(victim, source, point); });
}

void ReportKill(engine::Node* victim, engine::Node* source) {
    forEach([&](ICombatFeedbackListener& c) { c.OnVehicleKilled(victim, source); });
}

}  // namespace Halden::Skirmish::CombatFeedback
