#pragma once
// Hosts the native ad: on start it hands its own object to the orchestrator as the icon's place
// and asks for an ad; the orchestrator puts the icon in and shows the "Ad" label (AdsText).

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

class AdCalls;

class NativeAd : public engine::Component {
public:
    AdCalls* _ads = nullptr;
    engine::Ref<engine::Node> AdsText;

    void onStart() override;

    static void describe(engine::Schema<NativeAd>& s);
};
