/*
 * Provides the review service with an in-game dialog. The manager answers a request at once from
 * the dialog's state and its quota, and a launch then shows the panel and counts the showing. The
 * buttons close the panel again, and a good rating also opens the store address.
 */
#include "services/online/RatingPrompt.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/OpenAddress.h"
#include "services/online/OnlineSettings.h"

namespace {

class RatingPromptManager final : public ReviewManager {
public:
    /// Talks to the prompt of `runtime` that exists now.
    explicit RatingPromptManager(const engine::Runtime& runtime) : prompt_(RatingPrompt::instance(runtime)) {}

    void RequestReviewFlow(std::function<void(ReviewErrorCode, const ReviewInfo&)> done) override {
        RatingPrompt* prompt = prompt_.get();
        if (!prompt) return done(ReviewErrorCode::NoDialog, {});
        // A dialog already on screen is refused like a spent quota, so one showing is not counted
        // twice.
        if (prompt->showing() || !prompt->quota().allows()) return done(ReviewErrorCode::QuotaReached, {});
        done(ReviewErrorCode::NoError, ReviewInfo{1});
    }
    void LaunchReviewFlow(const ReviewInfo&) override {
        if (RatingPrompt* prompt = prompt_.get()) prompt->show();
    }

private:
    // Looked up once at construction and tested for null at each use, since the dialog may go away
    // between request and launch.
    engine::Ref<RatingPrompt> prompt_;
};

}  // namespace

RatingPrompt* RatingPrompt::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<RatingPrompt>();
}

void RatingPrompt::onCreate() {
    // A second prompt stays off the live list, so lookups keep finding the first.
    if (!instance(*runtime())) live_.join(*this);
    if (dialog) dialog->setActive(false);
}

void RatingPrompt::onDestroy() {
    live_.leave();
}

ReviewQuota& RatingPrompt::quota() {
    // Created on first use. Joining the file name to an empty directory would give a path relative
    // to the working directory, so an empty path is passed instead and the count stays in memory.
    if (!quota_) {
        const auto dir = onlineDataDirectory();
        quota_ = std::make_unique<ReviewQuota>(dir.empty() ? std::filesystem::path()
                                                           : dir / ReviewQuota::kFileName);
    }
    return *quota_;
}

void RatingPrompt::show() {
    // Without a panel nothing appears, so nothing is charged to the quota.
    if (!dialog) return;
    dialog->setActive(true);
    quota().recordShown();
}

void RatingPrompt::Rate(int stars) {
    if (dialog) dialog->setActive(false);
    engine::log::info("Rating prompt: {} stars", stars);
    // With an address set, 4 stars opens it and 3 stars only closes the dialog.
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

std::unique_ptr<ReviewManager> makeRatingPromptManager(const engine::Runtime& runtime) {
    return std::make_unique<RatingPromptManager>(runtime);
}
