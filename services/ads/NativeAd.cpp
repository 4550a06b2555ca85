/*
 * Hands over its node before requesting, so the icon's place is known whenever the ad arrives.
 */
#include "services/ads/NativeAd.h"

#include "services/ads/AdCalls.h"

void NativeAd::onStart() {
    _ads = AdCalls::instance(*runtime());
    if (!_ads) return;
    _ads->RawImg = engine::Ref<engine::Node>(node());
    _ads->RequestNativeAd();
}

void NativeAd::describe(engine::Schema<NativeAd>& s) {
    s.field("AdsText", &NativeAd::AdsText);
}
