#pragma once
// The run-wide review prompt: asks the in-app review service to show its rating dialog (the
// gameplay controller asks at every third unlocked level). The first one created serves the
// whole run; copies arriving with later scene loads remove themselves. Review errors are
// ignored without a message.

#include "engine/content/Schema.h"
#include "engine/core/LiveList.h"
#include "engine/core/Node.h"
#include "shell/ReviewPromptService.h"

namespace engine {
class Runtime;
}  // namespace engine

class Reveiwrequest : public engine::Component, public ReviewPromptService {
public:
    /// The runtime's Reveiwrequest (listed from its creation to its destruction), or nullptr.
    static Reveiwrequest* instance(const engine::Runtime& runtime);

    void onCreate() override;
    void onDestroy() override;

    /// Creates a review manager, requests the flow and launches it when no error came back.
    void RequestReview() override;

    static void describe(engine::Schema<Reveiwrequest>& s);

private:
    engine::LiveEntry<Reveiwrequest> live_;
};
