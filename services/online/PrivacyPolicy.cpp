/*
 * Runs the consent screen. At start it takes the address override, then looks for a stored
 * acceptance and, if there is one, goes through the same steps as a press of the continue button.
 * That shared path shows the game's content, passes on the consent, stores it and hides the
 * screen.
 */
#include "services/online/PrivacyPolicy.h"

#include "engine/platform/OpenAddress.h"
#include "engine/platform/QuitRequest.h"
#include "engine/store/Store.h"
#include "services/online/Analytics.h"
#include "services/online/MetaData.h"
#include "services/online/OnlineSettings.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"

void PrivacyPolicy::onStart() {
    if (const auto& link = onlineSettings().PrivacyPolicyLink) PrivacyPolicyLink = *link;
    // An absent key reads as 0, so a first run leaves the screen up and waits for a button.
    if (storedData().getInt(keys::kPolicyAgreed, 0) == 1) OnClickContinueButton();
}

void PrivacyPolicy::OnClickContinueButton() {
    if (Game) Game->setActive(true);
    MetaData consent("gdpr");
    consent.Set("consent", "true");
    SecondaryNetworkConsent::hand(consent);
    storedData().setInt(keys::kPolicyAgreed, 1);
    Analytics::setConsentGiven(true);
    // Hides the node that carries this component, so Game should not sit beneath it.
    node()->setActive(false);
}

void PrivacyPolicy::OnClickPrivayButton() {
    engine::platform::openAddress(PrivacyPolicyLink);
}

void PrivacyPolicy::OnClickQuitButton() {
    engine::platform::requestQuit();
}

void PrivacyPolicy::describe(engine::Schema<PrivacyPolicy>& s) {
    s.field("PrivacyPolicyLink", &PrivacyPolicy::PrivacyPolicyLink)
        .field("Game", &PrivacyPolicy::Game)
        .operation("OnClickContinueButton", &PrivacyPolicy::OnClickContinueButton)
        .operation("OnClickPrivayButton", &PrivacyPolicy::OnClickPrivayButton)
        .operation("OnClickQuitButton", &PrivacyPolicy::OnClickQuitButton);
}
