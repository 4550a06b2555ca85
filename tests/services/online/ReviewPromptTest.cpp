/*
 * Checks how a review request travels from the prompt component through a replaceable manager
 * factory to a launch, and how the desktop dialog and its quota limit that. Most of the fixture's
 * work is swapping the factory for a scripted one that answers immediately and counts calls. One
 * test puts the rating dialog's factory back to go the whole way to the store address. The quota
 * is also tested alone, with a clock the test moves by hand and a file it reads again and damages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/Registration.h"
#include "engine/platform/OpenAddress.h"
#include "engine/testing/Harness.h"
#include "services/online/RatingPrompt.h"
#include "services/online/Reveiwrequest.h"
#include "services/online/ReviewQuota.h"
#include "services/online/ReviewService.h"
#include "shell/ShellServices.h"

namespace {

/// A review service that answers with a set code and counts what it is asked.
struct ScriptedReviews {
    // Read when a request arrives, so a test can change it between two requests on the same
    // prompt.
    ReviewErrorCode answer = ReviewErrorCode::NoError;
    int managers = 0;
    int requests = 0;
    int launches = 0;

    void install() {
        // The factory keeps a pointer to this object, which must therefore stay alive until
        // another factory is set.
        setReviewManagerFactory([this](const engine::Runtime&) -> std::unique_ptr<ReviewManager> {
            ++managers;
            return std::make_unique<Manager>(*this);
        });
    }

    // Holds only a reference to the script, so the counts survive the short life of a single
    // manager.
    struct Manager final : ReviewManager {
        explicit Manager(ScriptedReviews& s) : s(s) {}
        void RequestReviewFlow(std::function<void(ReviewErrorCode, const ReviewInfo&)> done) override {
            ++s.requests;
            // Answers before the call returns, so tests can check the counts without stepping
            // frames. The token 42 must come back unchanged in the launch.
            done(s.answer, ReviewInfo{42});
        }
        void LaunchReviewFlow(const ReviewInfo& info) override {
            EXPECT_EQ(info.token, 42);
            ++s.launches;
        }
        ScriptedReviews& s;
    };
};

class ReviewPromptTest : public ::testing::Test {
protected:
    ReviewPromptTest() {
        app::registerAllTypes();
        ShellServices::clear();
        reviews.install();
    }
    ~ReviewPromptTest() override {
        ShellServices::clear();
        // Replaces the factory that points into this fixture before its members are destroyed.
        setReviewManagerFactory(makeRatingPromptManager);
    }
    engine::Scene& freshScene(const char* name) {
        return h.runtime().activate(std::make_unique<engine::Scene>(name));
    }

    engine::testing::Harness h;
    ScriptedReviews reviews;
};

TEST_F(ReviewPromptTest, ASecondPromptRemovesItselfAndTheFirstKeepsServingAcrossLoads) {
    auto* first = freshScene("First").createRoot("Review")->addComponent<Reveiwrequest>();
    EXPECT_EQ(Reveiwrequest::instance(h.runtime()), first);

    engine::Scene& second = freshScene("Second");
    EXPECT_EQ(Reveiwrequest::instance(h.runtime()), first) << "kept across the load";
    engine::Node* copy = second.createRoot("Review");
    copy->addComponent<Reveiwrequest>();
    h.step();
    h.runtime().flushDestroys();
    std::vector<Reveiwrequest*> prompts;
    h.runtime().findAll(prompts, true);
    EXPECT_EQ(prompts, std::vector<Reveiwrequest*>{first}) << "the copy is gone";
    EXPECT_EQ(Reveiwrequest::instance(h.runtime()), first);

    ASSERT_TRUE(ShellServices::reviewProvider().installed());
    ShellServices::review().RequestReview();
    // Still one although two prompts were created: a manager is made by the request, not by adding
    // the component.
    EXPECT_EQ(reviews.managers, 1) << "one manager per request";
    EXPECT_EQ(reviews.launches, 1);
}

TEST_F(ReviewPromptTest, ARequestLaunchesOnlyWhenNoErrorCameBack) {
    auto* prompt = freshScene("Review").createRoot("Review")->addComponent<Reveiwrequest>();
    // Each error code still costs a request, giving 3 requests and 0 launches. The later success
    // makes it 4 and 1.
    for (ReviewErrorCode code :
         {ReviewErrorCode::QuotaReached, ReviewErrorCode::NoDialog, ReviewErrorCode::Internal}) {
        reviews.answer = code;
        prompt->RequestReview();
    }
    EXPECT_EQ(reviews.requests, 3);
    EXPECT_EQ(reviews.launches, 0);
    reviews.answer = ReviewErrorCode::NoError;
    prompt->RequestReview();
    EXPECT_EQ(reviews.launches, 1);

    // With an empty factory no manager can be made, so the request count stays at 4.
    setReviewManagerFactory({});
    prompt->RequestReview();  // no review service at all: nothing happens
    EXPECT_EQ(reviews.requests, 4);
}

TEST_F(ReviewPromptTest, TheDesktopDialogShowsWithinItsQuotaAndAGoodRatingOpensTheStore) {
    setReviewManagerFactory(makeRatingPromptManager);
    engine::Scene& scene = freshScene("Review");
    engine::Node* root = scene.createRoot("Review");
    engine::Node* dialog = root->createChild("Dialog");
    dialog->setActive(false);
    auto* rating = root->addComponent<RatingPrompt>();
    rating->dialog = dialog;
    rating->storeAddress = "https://store.test/ironstride";
    auto* prompt = root->addComponent<Reveiwrequest>();
    std::vector<std::string> opened;
    engine::platform::setAddressLauncher([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });

    prompt->RequestReview();
    EXPECT_TRUE(dialog->activeSelf());
    rating->Rate(5);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/ironstride"});

    // Asked again on the same day, right after the first showing, so the quota keeps the dialog
    // closed.
    prompt->RequestReview();
    EXPECT_FALSE(dialog->activeSelf()) << "not twice within the quota's days";
    EXPECT_TRUE(std::filesystem::exists(h.dataDirectory() / ReviewQuota::kFileName));
    engine::platform::setAddressLauncher({});
}

TEST(ReviewQuota, CountsDaysAndShowingsAndKeepsThemInItsOwnFile) {
    engine::testing::Harness h;  // for its private data directory
    const auto file = h.dataDirectory() / ReviewQuota::kFileName;
    long today = 20000;
    // Captures the day by reference, so changing it moves the clock of every quota built here.
    const ReviewQuota::Today clock = [&] { return today; };
    {
        // Limited to this block, so that the next quota has to learn of the showing from the file.
        ReviewQuota quota(file, clock);
        EXPECT_TRUE(quota.allows());
        EXPECT_TRUE(quota.recordShown());
        EXPECT_FALSE(quota.allows());
        today += ReviewQuota::kMinDaysBetween - 1;
        EXPECT_FALSE(quota.allows());
    }
    // Now exactly kMinDaysBetween days have passed since day 20000. One day fewer was refused
    // above, so the limit itself is the first allowed day.
    today += 1;
    ReviewQuota reread(file, clock);
    EXPECT_EQ(reread.shown(), 1);
    EXPECT_TRUE(reread.allows());
    // Starts at 1 because one showing is already recorded, which brings the total to kMaxShows.
    // The last pass moves the day on as well, so the refusal below can only come from the count.
    for (int i = 1; i < ReviewQuota::kMaxShows; ++i) {
        reread.recordShown();
        today += ReviewQuota::kMinDaysBetween;
    }
    EXPECT_FALSE(reread.allows()) << "never more than the most showings";

    // The object is never closed and the count is text. Such a file reads as no showings at all
    // instead of raising an error.
    std::ofstream(file, std::ios::trunc) << "{\"shown\": \"many\"";
    ReviewQuota damaged(file, clock);
    EXPECT_EQ(damaged.shown(), 0);
    EXPECT_TRUE(damaged.allows());
}

}  // namespace
