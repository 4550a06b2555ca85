/*
 * Makes the online components known to the type registry, so that scenes can name them, and
 * installs the rating dialog as the review service.
 */
#include "services/online/OnlineTypes.h"

#include "engine/content/Schema.h"
#include "services/online/CrossPromotion.h"
#include "services/online/LoadCp.h"
#include "services/online/PrivacyPolicy.h"
#include "services/online/PromotionPicture.h"
#include "services/online/RatingPrompt.h"
#include "services/online/Reveiwrequest.h"
#include "services/online/cpManager.h"

void registerOnlineTypes(std::string_view appVersion) {
    // This stands before the guard below, so a later call with a version still replaces the stored
    // text; an empty argument leaves it alone.
    if (!appVersion.empty()) cpManager::appVersion = std::string(appVersion);
    auto& r = engine::TypeRegistry::instance();
    // The one entry stands for the whole set, so a repeated call registers nothing twice.
    if (r.find("cpManager")) return;
    r.registerStruct<cpManager::Links>("Links");
    r.registerComponent<cpManager>("cpManager");
    r.registerComponent<PromotionPicture>("PromotionPicture");
    r.registerComponent<LoadCp>("LoadCp");
    r.registerComponent<CrossPromotion>("CrossPromotion");
    r.registerComponent<PrivacyPolicy>("PrivacyPolicy");
    r.registerComponent<Reveiwrequest>("Reveiwrequest");
    r.registerComponent<RatingPrompt>("RatingPrompt");
    setReviewManagerFactory(makeRatingPromptManager);
}
