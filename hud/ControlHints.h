#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Stored once the hints have been shown: a player sees them in the first fight only.
inline constexpr std::string_view kControlHintsShownKey = "ControlHintsShown";

/// The key and controller button hints, shown once: the first time a fight starts without the
/// on-screen touch controls, for `showSeconds`; a touch puts them away at once (its player has
/// the plates). The player's store remembers it, so later fights start with a clear view (without
/// a store they show every fight).
class ControlHints : public engine::Component {
public:
    engine::Ref<engine::Node> hints;
    float showSeconds = 10.0f;

    void onStart() override;
    void update() override;

    static void describe(engine::Schema<ControlHints>& s);

private:
    void hide();

    float remaining_ = 0.0f;
};

}  // namespace Halden::Skirmish
