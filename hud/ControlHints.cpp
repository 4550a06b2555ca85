/*
 * Shows a hint node for showSeconds on the first start without on-screen touch controls, then
 * hides it. onStart() arms the countdown in remaining_ and update() runs it down; zero or less
 * means idle.
 */
#include "hud/ControlHints.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/TouchControls.h"
#include "engine/store/Store.h"

namespace Halden::Skirmish {

void ControlHints::onStart() {
    remaining_ = 0.0f;
    engine::Store* store = runtime()->ambient<engine::Store>();
    const bool shownBefore = store && store->getInt(kControlHintsShownKey, 0) == 1;
    if (!shownBefore && !engine::input::TouchControls::onScreenControlsShown()) {
        // Stored at once, so leaving before the countdown ends still counts as shown. Starts with
        // touch controls store nothing and leave the hints due.
        if (store) store->setInt(kControlHintsShownKey, 1);
        remaining_ = showSeconds;
    }
    if (hints) hints->setActive(remaining_ > 0.0f);
}

void ControlHints::update() {
    if (remaining_ <= 0.0f) return;
    remaining_ -= engine::Time::unscaledDeltaTime();
    if (remaining_ <= 0.0f || engine::input::TouchControls::onScreenControlsShown()) hide();
}

void ControlHints::hide() {
    remaining_ = 0.0f;
    if (hints) hints->setActive(false);
}

void ControlHints::describe(engine::Schema<ControlHints>& s) {
    s.field("hints", &ControlHints::hints).field("showSeconds", &ControlHints::showSeconds);
}

}  // namespace Halden::Skirmish
