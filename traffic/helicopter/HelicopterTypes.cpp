/*
 * Enters HelicopterController in the type registry on the first call; a static flag makes later
 * calls return early.
 */
#include "traffic/helicopter/HelicopterTypes.h"

#include "engine/content/Schema.h"
#include "engine/content/TypeRegistry.h"
#include "traffic/helicopter/HelicopterController.h"

void registerHelicopterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::TypeRegistry::instance().registerComponent<HelicopterController>("HelicopterController");
}
