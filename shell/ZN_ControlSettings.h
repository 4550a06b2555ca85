#pragma once
// The settings dialogue's control and accessibility options: look sensitivity, inverted look
// and the colour-blind palette. The values live in the store; the gameplay input and HUD read
// them through the static readers below when they start.

#include "engine/content/Schema.h"
#include "engine/ui/Text.h"

class ZN_ControlSettings : public engine::Component {
public:
    static constexpr float kDefaultSensitivity = 1.0f;
    static constexpr float kMinSensitivity = 0.2f;
    static constexpr float kMaxSensitivity = 3.0f;
    static constexpr float kSensitivityStep = 0.2f;

    engine::Ref<engine::ui::Text> sensitivityText;
    engine::Ref<engine::ui::Text> invertYText;
    engine::Ref<engine::ui::Text> colorBlindText;

    void onEnable() override;

    // UI actions.
    void increaseSensitivity();
    void decreaseSensitivity();
    void toggleInvertY();
    void toggleColorBlind();

    /// The stored look sensitivity, kept inside its range (a damaged value reads as the default).
    static float lookSensitivity();
    static bool invertY();
    static bool colorBlindPalette();

    static void describe(engine::Schema<ZN_ControlSettings>& s);

private:
    void changeSensitivity(float delta);
    void refreshLabels();
};
