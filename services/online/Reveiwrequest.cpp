/*
 * Offers the shell a review prompt that lasts for the run. The first instance registers itself as
 * the provider; each request then creates a fresh manager, asks for the flow and launches it on
 * success.
 */
#include "services/online/Reveiwrequest.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "services/online/ReviewService.h"
#include "shell/ShellServices.h"

Reveiwrequest* Reveiwrequest::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<Reveiwrequest>();
}

void Reveiwrequest::onCreate() {
    // The lookup must come before the join, or the component would find itself and never install.
    if (!instance(*runtime())) {
        live_.join(*this);
        ShellServices::reviewProvider().install(*this, *this);
    } else {
        node()->destroy();
    }
    runtime()->keepAcrossLoads(*node());
}

void Reveiwrequest::onDestroy() {
    live_.leave();
    ShellServices::reviewProvider().remove(*this);
}

void Reveiwrequest::RequestReview() {
    // Shared rather than unique, because a std::function can only hold a copyable callback.
    std::shared_ptr<ReviewManager> manager = createReviewManager(*runtime());
    // Null means that no review service is installed.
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
