#pragma once
// The fittable parts of one robot model: feet (one set of alternative models per foot), back
// fins and decals, each indexed by option. Shows the previewed option, and on enable the options
// the store says are fitted.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Schema.h"
#include "engine/core/LiveList.h"
#include "engine/core/Node.h"

namespace engine {
class Runtime;
}  // namespace engine

/// One wheel (here: foot) position of a robot: its alternative models, indexed by option.
struct TyresModel {
    std::string name;
    std::vector<engine::Ref<engine::Node>> Models;

    static void describe(engine::Schema<TyresModel>& s);
};

class PlayerCustomization : public engine::Component {
public:
    /// Of `runtime`: the robot model most recently enabled: the one on show.
    static PlayerCustomization* instance(const engine::Runtime& runtime);

    int playerID = 0;
    glm::vec4 defaultColor{1.0f};
    std::vector<TyresModel> tyres;
    std::vector<engine::Ref<engine::Node>> spoilers;
    std::vector<engine::Ref<engine::Node>> decals;
    int activeTyresID = 0;
    int activeSpoilerID = 0;
    int activeDecalsID = 0;

    void onEnable() override;
    void onDestroy() override;

    /// Previews: show the active option of the kind, hide the others.
    void updateTyres();
    void updateSpoilers();
    void updateDecals();
    /// Show what the store says is fitted (feet default to option 0; no stored spoiler or decal
    /// shows none).
    void checkTyres();
    void checkSpoilers();
    void checkDecals();
    /// Fit the active option, store it as fitted and mark it owned.
    void buyTyres();
    void buySpoilers();
    void buyDecals();

    static void describe(engine::Schema<PlayerCustomization>& s);

private:
    void showTyres(int option);

private:
    engine::LiveEntry<PlayerCustomization> live_;
};
