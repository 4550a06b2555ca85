/*
 * Makes the ad enums and components known to the engine's type registry under the names listed
 * here, in one pass that is guarded against repetition.
 */
#include "services/ads/AdTypes.h"

#include "engine/content/TypeRegistry.h"
#include "services/ads/ACtive_Image.h"
#include "services/ads/AdCalls.h"
#include "services/ads/DisableAdUi.h"
#include "services/ads/HouseAdNetwork.h"
#include "services/ads/NativeAd.h"
#include "services/ads/VideoAd.h"

void registerAdTypes() {
    auto& r = engine::TypeRegistry::instance();
    // AdCalls stands for the whole group: once it is found, the enums and the other components are
    // taken as registered too, and a repeated call changes nothing. A new type belongs after this
    // check, and AdCalls must not be registered elsewhere first, or the rest would be skipped.
    if (r.find("AdCalls")) return;
    r.registerEnum<AdSizes>("AdSizes", {{"Banner", AdSizes::Banner}, {"SmartBanner", AdSizes::SmartBanner}});
    r.registerEnum<AdPosition>("AdPosition", {{"Custom", AdPosition::Custom},
                                              {"Top", AdPosition::Top},
                                              {"Bottom", AdPosition::Bottom},
                                              {"TopLeft", AdPosition::TopLeft},
                                              {"TopRight", AdPosition::TopRight},
                                              {"BottomLeft", AdPosition::BottomLeft},
                                              {"BottomRight", AdPosition::BottomRight},
                                              {"Center", AdPosition::Center}});
    r.registerComponent<AdCalls>("AdCalls");
    r.registerComponent<HouseAdNetwork>("HouseAdNetwork");
    r.registerComponent<VideoAd>("VideoAd");
    r.registerComponent<NativeAd>("NativeAd");
    r.registerComponent<DisableAdUi>("DisableAdUi");
    r.registerComponent<ACtive_Image>("ACtive_Image");
}
