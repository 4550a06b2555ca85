/*
 * Each enable starts a coroutine that waits, then deactivates its node.
 */
#include "services/ads/DisableAdUi.h"

void DisableAdUi::onEnable() {
    startSequence(hideLater());
}

engine::Sequence DisableAdUi::hideLater() {
    co_await engine::wait(kSeconds);
    node()->setActive(false);
}
