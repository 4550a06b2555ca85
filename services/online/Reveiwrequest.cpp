#include "services/online/Reveiwrequest.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "services/online/ReviewService.h"
#include "shell/ShellServices.h"

void Reveiwrequest::onCreate() {
    if (!instance) {
        instance = this;
        ShellServices::requestReview.install(*this, [this] { RequestReview(); });
    } else {
        node()->destroy();
    }
    runtime()->keepAcrossLoads(*node());
}

void Reveiwrequest::onDestroy() {
    if (instance == this) instance = nullptr;
}

void Reveiwrequest::RequestReview() {
    std::shared_ptr<ReviewManager> manager = createReviewManager();
    if (!manager) return;
    // The manager stays alive until its request has answered.
    manager->RequestReviewFlow([manager](ReviewErrorCode error, const ReviewInfo& info) {
        if (error != ReviewErrorCode::NoError) return;
        manager->LaunchReviewFlow(info);
    });
}

void Reveiwrequest::describe(engine::Schema<Reveiwrequest>& s) {
    s.operation("RequestReview", &Reveiwrequest::RequestReview);
}
