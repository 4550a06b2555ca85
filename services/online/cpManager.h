#pragma once
// The run-wide remote status and cross-promotion manager: at start it fetches the remote ad-status
// number and banner switch (read by the ad orchestrator) and the pictures and links of the
// promoted apps (shown by the promotion tiles). Its object survives scene loads.
//
// Every fetched text, picture and link lives in memory for this run only. Requests go through
// the runtime's web-request service; without one nothing is fetched and the scene values stay.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/LiveList.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"

namespace engine {
class Runtime;
}  // namespace engine

struct OnlineSettings;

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

    /// Of `runtime`: the live manager (the first one created), or nullptr.
    static cpManager* instance(const engine::Runtime& runtime);
    /// The app's version string, set by the app before the first scene starts.
    static inline std::string appVersion;

    std::vector<Links> _links;
    bool isAdBackendCall = false;
    std::string AdsStatusLink;
    std::string getAdsStatus;
    std::string bannerAdLink;
    std::string getBannerStatus;
    float AdsVersionID = 0.0f;
    float versionID = 0.0f;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    /// Puts the tester's overrides from services.json over the scene settings.
    void applySettings(const OnlineSettings& settings);

    /// The entry `id` of `_links`, or nullptr when `id` is out of range.
    Links* entry(int id);

    /// `text` read as a number with surrounding white space allowed; false (and `out` unchanged)
    /// for anything else, including infinities and NaN.
    static bool parseNumber(std::string_view text, float& out);
    /// `text` read as a plain decimal number ("1", "1.4"); false for anything else ("0.1.0", "1e3").
    static bool parsePlainDecimal(std::string_view text, float& out);

    static void describe(engine::Schema<cpManager>& s);

private:
    void fetchPicture(std::size_t index);
    void fetchLink(std::size_t index);
    void fetchAdStatus();
    void fetchBannerSwitch();

    bool duplicate_ = false;  ///< a later manager, removing itself

private:
    engine::LiveEntry<cpManager> live_;
};
