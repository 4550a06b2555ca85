#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// The key and controller button hints, shown once a run: the first time a fight starts without
/// the on-screen touch controls, for `showSeconds`; a touch puts them away at once (its player
/// has the plates). Later fights start with a clear view.
class ControlHints : public engine::Component {
public:
    engine::Ref<engine::Node> hints;
    float showSeconds = 10.0f;

    void onStart() override;
    void update() override;

    /// Whether this run has shown the hints already.
    static bool HintsShown() { return shown_; }
    /// Back to a run that has not shown them (tests).
    static void ResetHintsShown() { shown_ = false; }

    static void describe(engine::Schema<ControlHints>& s);

private:
    void hide();

    float remaining_ = 0.0f;
    static inline bool shown_ = false;
};

}  // namespace Halden::Skirmish
