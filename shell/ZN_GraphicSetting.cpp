/*
 * Turns a tier number from the settings buttons into an engine quality preset and keeps the choice
 * in the store as text. One table links the tier number, the stored text and the preset, and the
 * paths for choosing, showing and starting up all read it. updateGraphics applies, saves and
 * redraws the buttons; loadGraphic runs whenever the component is enabled and restores the saved
 * choice; applyStoredTier does the same without a component, so it touches no buttons.
 */
#include "shell/ZN_GraphicSetting.h"

#include <array>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/render/scene/RenderService.h"
#include "engine/store/Store.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"
#include "shell/ZN_SoundManager.h"

namespace {

struct Tier {
    std::string_view stored;
    int preset;
};
// The position in this table is the tier number used by the buttons. Presets are not consecutive,
// so tier 1 must be looked up to get preset 3. Changing a stored text would make choices already
// saved under it unrecognisable.
constexpr std::array<Tier, 3> kTiers = {{{"Low", 1}, {"Medium", 3}, {"High", 4}}};

// Without a render service the preset is skipped, while callers still save the choice.
void applyPreset(engine::render::RenderService* render, int index) {
    if (render) render->setQuality(index);
}

// Exactly one of the two looks is active after the call; missing or empty elements are skipped.
void setLook(const std::vector<engine::Ref<engine::Node>>& looks, bool selected) {
    if (looks.size() > 0 && looks[0]) looks[0]->setActive(selected);
    if (looks.size() > 1 && looks[1]) looks[1]->setActive(!selected);
}

}  // namespace

// The -1 result doubles as the validity check that updateGraphics makes before it indexes the
// table.
int ZN_GraphicSetting::presetIndexOf(int graphicID) {
    if (graphicID < 0 || graphicID >= static_cast<int>(kTiers.size())) return -1;
    return kTiers[static_cast<std::size_t>(graphicID)].preset;
}

void ZN_GraphicSetting::onEnable() {
    loadGraphic();
}

void ZN_GraphicSetting::updateGraphics(int graphicID) {
    if (presetIndexOf(graphicID) < 0) return;
    applyPreset(runtime()->service<engine::render::RenderService>(), presetIndexOf(graphicID));
    storedData().setString(keys::kQualityLevel, kTiers[static_cast<std::size_t>(graphicID)].stored);
    ZN_SoundManager::click(*runtime());
    showLooks(graphicID);
}

int ZN_GraphicSetting::storedTier() {
    // The comparison is exact, including case, so "high" does not match "High" and gives -1.
    const std::string stored = storedData().getString(keys::kQualityLevel, "");
    for (std::size_t i = 0; i < kTiers.size(); ++i)
        if (stored == kTiers[i].stored) return static_cast<int>(i);
    return -1;
}

void ZN_GraphicSetting::applyStoredTier() {
    // Called by the app before any scene, so there is no component to ask.
    engine::render::RenderService* render = engine::render::RenderService::current();
    if (!storedData().has(keys::kQualityLevel)) {
        // With nothing saved, tier 2 is applied and written, so later calls find a value.
        applyPreset(render, presetIndexOf(2));
        storedData().setString(keys::kQualityLevel, kTiers[2].stored);
        return;
    }
    if (const int tier = storedTier(); tier >= 0) applyPreset(render, presetIndexOf(tier));
}

void ZN_GraphicSetting::loadGraphic() {
    if (!storedData().has(keys::kQualityLevel)) {
        // Going through updateGraphics also writes the store, plays the click and selects the High
        // button.
        updateGraphics(2);
        return;
    }
    // Any text other than a tier's leaves the quality and the looks as they are.
    if (const int tier = storedTier(); tier >= 0) {
        applyPreset(runtime()->service<engine::render::RenderService>(), presetIndexOf(tier));
        showLooks(tier);
    }
}

// This and the next two change only which button looks selected; neither the quality nor the store
// is touched.
void ZN_GraphicSetting::acticveLowGraphics() {
    showLooks(0);
}
void ZN_GraphicSetting::acticveMediumGraphics() {
    showLooks(1);
}
void ZN_GraphicSetting::acticveHighGraphics() {
    showLooks(2);
}

// Each tier's buttons are set on every call, so selecting one also clears the other two.
void ZN_GraphicSetting::showLooks(int graphicID) {
    setLook(lowGraphic, graphicID == 0);
    setLook(mediumGraphic, graphicID == 1);
    setLook(highGraphic, graphicID == 2);
}

void ZN_GraphicSetting::describe(engine::Schema<ZN_GraphicSetting>& s) {
    s.field("lowGraphic", &ZN_GraphicSetting::lowGraphic)
        .field("mediumGraphic", &ZN_GraphicSetting::mediumGraphic)
        .field("highGraphic", &ZN_GraphicSetting::highGraphic)
        .operation("updateGraphics", &ZN_GraphicSetting::updateGraphics)
        .operation("loadGraphic", &ZN_GraphicSetting::loadGraphic)
        .operation("acticveLowGraphics", &ZN_GraphicSetting::acticveLowGraphics)
        .operation("acticveMediumGraphics", &ZN_GraphicSetting::acticveMediumGraphics)
        .operation("acticveHighGraphics", &ZN_GraphicSetting::acticveHighGraphics);
}
