#pragma once
// The consent screen: asks once, before the game's own content, for acceptance of the privacy
// policy. Acceptance is stored ("PolicyAgreed" = 1), handed to the secondary ad network as its
// consent record and lets analytics report. Every later start accepts again at once, so the
// screen is never seen and the network gets its record each run. Declining means quitting.

#include <string>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

class PrivacyPolicy : public engine::Component {
public:
    /// The privacy-policy document ("https:" only; services.json may override it).
    std::string PrivacyPolicyLink;
    /// The content shown once consent is given.
    engine::Ref<engine::Node> Game;

    void onStart() override;

    /// UI action (and at start after an earlier acceptance).
    void OnClickContinueButton();
    /// UI action: opens the policy in the system browser.
    void OnClickPrivayButton();
    /// UI action: ends the run.
    void OnClickQuitButton();

    static void describe(engine::Schema<PrivacyPolicy>& s);
};
