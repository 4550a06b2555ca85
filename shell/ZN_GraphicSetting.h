#pragma once
// The graphics setting: three quality tiers mapped to the engine's quality presets by index,
// remembered in the store, applied at start-up and again every time the setting is shown.

#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

class ZN_GraphicSetting : public engine::Component {
public:
    /// Per tier: element 0 is the button's selected look, element 1 its unselected look.
    std::vector<engine::Ref<engine::Node>> lowGraphic;
    std::vector<engine::Ref<engine::Node>> mediumGraphic;
    std::vector<engine::Ref<engine::Node>> highGraphic;

    void onEnable() override;

    /// UI action: 0 Low, 1 Medium, 2 High; other values do nothing.
    void updateGraphics(int graphicID);
    /// Applies the stored tier without writing the store; stores High when there is none.
    void loadGraphic();
    void acticveLowGraphics();
    void acticveMediumGraphics();
    void acticveHighGraphics();

    /// Applies the stored tier to the renderer at start-up, before the settings are ever shown
    /// (stores High when there is none, as the dialogue does).
    static void applyStoredTier();

    /// The engine preset index of tier `graphicID` (0..2), or -1.
    static int presetIndexOf(int graphicID);

    static void describe(engine::Schema<ZN_GraphicSetting>& s);

private:
    /// The stored tier (0..2), or -1 for none or any other text.
    static int storedTier();
    void showLooks(int graphicID);
};
