/*
 * Looks up the node's Image when the delay ends and enables it, if there is one.
 */
#include "services/ads/ACtive_Image.h"

#include "engine/ui/Image.h"

void ACtive_Image::onStart() {
    callLater(time, [this] {
        if (auto* image = node()->getComponent<engine::ui::Image>()) image->setEnabled(true);
    });
}

void ACtive_Image::describe(engine::Schema<ACtive_Image>& s) {
    s.field("time", &ACtive_Image::time);
}
