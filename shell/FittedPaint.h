#pragma once
// The body colour the player fitted on the selection podium, worn by the fielded robot.

#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Schema.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// On enable, reads the colour option the store says is fitted on robot `playerID` and gives it
/// to every model renderer below `body` that wears the robot's standard colour (its painted
/// parts; metal, glass and lights keep theirs). Option 0 is the standard colour itself.
class FittedPaint : public engine::Component {
public:
    int playerID = 0;
    glm::vec4 defaultColor{1.0f};
    /// The colour options, as the customisation screen lists them (element 0 unused).
    std::vector<glm::vec4> colors;
    engine::Ref<engine::Node> body;

    void onEnable() override;
    static void describe(engine::Schema<FittedPaint>& s);
};
