#pragma once
// The loading screen's loader. A scene change is: show the loading screen, and in the same step
// set LoadScene::SceneName; the loader starts when its component starts (after the showing code
// has returned), loads that scene in the background and fills its bar. It waits on frames, not
// on scaled time, so it also runs while the game is paused.

#include <memory>
#include <string>

#include "engine/content/Schema.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"

class LoadScene : public engine::Component {
public:
    /// Name of the scene to load next; survives scene changes.
    static inline std::string SceneName;

    engine::Ref<engine::ui::Image> loadingslider;  ///< optional progress bar
    engine::Ref<engine::Node> ContinueButton;
    engine::Ref<engine::Node> Loadingtext;
    std::shared_ptr<engine::SceneLoadOperation> asyncLoad;

    void onStart() override;
    /// UI action: an interstitial when the orchestrator exists, then lets a running load activate.
    void ContinueLoadScene();

    static void describe(engine::Schema<LoadScene>& s);

private:
    engine::Sequence load();
};
