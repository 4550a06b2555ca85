#pragma once
// The platform's in-app review service: a review manager requests the review flow (an
// asynchronous answer of review info or an error code) and then launches it. Whether a dialog is
// shown is the service's own affair. The game installs the desktop service (RatingPrompt.h);
// tests install their own.

#include <functional>
#include <memory>

enum class ReviewErrorCode { NoError = 0, QuotaReached, NoDialog, Internal };

/// What a successful request hands to the launch.
struct ReviewInfo {
    int token = 0;
};

class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    /// Asks for the review flow; `done` is called once, possibly later on the frame loop, and let
    /// go of after that (it may hold the manager).
    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, const ReviewInfo&)> done) = 0;
    /// Launches the flow a successful request returned; its outcome is not reported.
    virtual void LaunchReviewFlow(const ReviewInfo& info) = 0;
};

namespace engine {
class Runtime;
}  // namespace engine

/// Makes a manager for a prompt of `runtime`.
using ReviewManagerFactory = std::function<std::unique_ptr<ReviewManager>(const engine::Runtime& runtime)>;

/// Installs the factory every review prompt creates its manager with (empty: no service, every
/// request fails quietly).
void setReviewManagerFactory(ReviewManagerFactory factory);
/// A new manager for `runtime` from the installed factory, or nullptr without one.
std::unique_ptr<ReviewManager> createReviewManager(const engine::Runtime& runtime);
