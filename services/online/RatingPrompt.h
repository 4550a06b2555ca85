#pragma once
// The desktop review service: a small in-game rating dialog of the game's own. A request
// succeeds while the dialog is there and its quota (ReviewQuota.h) allows; the launch shows the
// dialog and counts the showing. Choosing four or five stars opens the configured store
// address (https only) when there is one; "Not now" and the other ratings just close it.

#include <memory>
#include <string>

#include "engine/content/Schema.h"
#include "engine/core/LiveList.h"
#include "engine/core/Node.h"
#include "services/online/ReviewQuota.h"
#include "services/online/ReviewService.h"

namespace engine {
class Runtime;
}  // namespace engine

class RatingPrompt : public engine::Component {
public:
    /// Of `runtime`: the live dialog, or nullptr.
    static RatingPrompt* instance(const engine::Runtime& runtime);

    /// The dialog's panel, hidden until launched.
    engine::Ref<engine::Node> dialog;
    /// Where a good rating sends the player; empty: nowhere.
    std::string storeAddress;

    void onCreate() override;
    void onDestroy() override;

    /// UI actions.
    void Rate(int stars);
    void NotNow();

    bool showing() const { return dialog && dialog->activeSelf(); }
    /// Shows the dialog and counts the showing.
    void show();
    ReviewQuota& quota();

    static void describe(engine::Schema<RatingPrompt>& s);

private:
    std::unique_ptr<ReviewQuota> quota_;

private:
    engine::LiveEntry<RatingPrompt> live_;
};

/// A review manager over the rating dialog.
std::unique_ptr<ReviewManager> makeRatingPromptManager(const engine::Runtime& runtime);
