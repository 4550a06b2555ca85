#pragma once
// The run-wide remote status and cross-promotion manager: at start it fetches the remote ad-status
// number and banner switch (read by the ad orchestrator) and the pictures and links of the
// promoted apps (shown by the promotion tiles). Its object survives scene loads.

#include <string>
#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"

class cpManager : public engine::Component {
public:
    /// One promoted app.
    struct Links {
        std::string name;                 ///< a label for the configuration
        std::string TextUrl;              ///< address of a text whose content is the app's link
        std::string ImageUrl;             ///< address of the promotion picture
        std::string Link;                 ///< the link once received
        engine::render::Image CpTexture;  ///< the picture once received (empty until then)

        static void describe(engine::Schema<Links>& s);
    };

    /// The live manager (the first one created), or nullptr.
    static inline cpManager* instance = nullptr;

    std::vector<Links> _links;
    bool isAdBackendCall = false;
    std::string AdsStatusLink;
    std::string getAdsStatus;
    std::string bannerAdLink;
    std::string getBannerStatus;
    float AdsVersionID = 0.0f;
    float versionID = 0.0f;

    void onCreate() override;
    void onDestroy() override;

    static void describe(engine::Schema<cpManager>& s);

private:
    bool duplicate_ = false;  ///< a later manager, removing itself
};
