#include "services/online/RatingPrompt.h"

#include "engine/core/Log.h"
#include "engine/platform/OpenAddress.h"
#include "services/online/OnlineSettings.h"

namespace {

class RatingPromptManager final : public ReviewManager {
public:
    void RequestReviewFlow(std::function<void(ReviewErrorCode, const ReviewInfo&)> done) override {
        RatingPrompt* prompt = RatingPrompt::instance;
        if (!prompt) return done(ReviewErrorCode::NoDialog, {});
        if (prompt->showing() || !prompt->quota().allows()) return done(ReviewErrorCode::QuotaReached, {});
        done(ReviewErrorCode::NoError, ReviewInfo{1});
    }
    void LaunchReviewFlow(const ReviewInfo&) override {
        if (RatingPrompt::instance) RatingPrompt::instance->show();
    }
};

}  // namespace

void RatingPrompt::onCreate() {
    if (!instance) instance = this;
    if (dialog) dialog->setActive(false);
}

void RatingPrompt::onDestroy() {
    if (instance == this) instance = nullptr;
}

ReviewQuota& RatingPrompt::quota() {
    if (!quota_) {
        const auto dir = onlineDataDirectory();
        quota_ = std::make_unique<ReviewQuota>(dir.empty() ? std::filesystem::path()
                                                           : dir / ReviewQuota::kFileName);
    }
    return *quota_;
}

void RatingPrompt::show() {
    if (!dialog) return;
    dialog->setActive(true);
    quota().recordShown();
}

void RatingPrompt::Rate(int stars) {
    if (dialog) dialog->setActive(false);
    engine::log::info("Rating prompt: {} stars", stars);
    if (stars >= 4 && !storeAddress.empty()) engine::platform::openAddress(storeAddress);
}

void RatingPrompt::NotNow() {
    if (dialog) dialog->setActive(false);
}

void RatingPrompt::describe(engine::Schema<RatingPrompt>& s) {
    s.field("dialog", &RatingPrompt::dialog)
        .field("storeAddress", &RatingPrompt::storeAddress)
        .operation("Rate", &RatingPrompt::Rate)
        .operation("NotNow", &RatingPrompt::NotNow);
}

std::unique_ptr<ReviewManager> makeRatingPromptManager() {
    return std::make_unique<RatingPromptManager>();
}
