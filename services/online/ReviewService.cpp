/*
 * Holds the one process-wide factory that review managers are made with; while none is installed,
 * creation returns null.
 */
#include "services/online/ReviewService.h"

namespace {

// A function-local static is built on first use, so installing a factory does not depend on
// initialization order between source files.
ReviewManagerFactory& factory() {
    static ReviewManagerFactory f;
    return f;
}

}  // namespace

void setReviewManagerFactory(ReviewManagerFactory f) {
    factory() = std::move(f);
}

std::unique_ptr<ReviewManager> createReviewManager(const engine::Runtime& runtime) {
    return factory() ? factory()(runtime) : nullptr;
}
