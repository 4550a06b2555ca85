#pragma once
// One pole of a junction's lights: three lamps (red, amber, green) facing one approach, lit as
// the traffic's light cycle says for that approach's lane. The lamps are model renderers whose
// colour and glow are switched; a level without traffic leaves them dark.
//
// Content: {"type": "TrafficLight", "traffic": "/City/Traffic#TrafficManager", "lane": "E1_m84_0",
//           "red": "Red#ModelRenderer", "amber": "Amber#ModelRenderer", "green": "Green#ModelRenderer"}

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "traffic/SignalCycle.h"

namespace engine {
template <class T>
class Schema;
namespace render {
class ModelRenderer;
}
}  // namespace engine

namespace traffic {

class TrafficManager;

class TrafficLight : public engine::Component {
public:
    engine::Ref<TrafficManager> traffic;  ///< unset: the level's manager, found beside the pole
    std::string lane;                     ///< id of the lane in the road file whose light this pole shows
    engine::Ref<engine::render::ModelRenderer> red;
    engine::Ref<engine::render::ModelRenderer> amber;
    engine::Ref<engine::render::ModelRenderer> green;
    glm::vec4 redLit{1.0f, 0.12f, 0.08f, 1.0f};
    glm::vec4 amberLit{1.0f, 0.62f, 0.08f, 1.0f};
    glm::vec4 greenLit{0.15f, 1.0f, 0.4f, 1.0f};
    /// An unlit lamp's glass.
    glm::vec4 dark{0.07f, 0.07f, 0.075f, 1.0f};

    void onEnable() override;
    void update() override;

    /// The light shown now, or -1 while dark (no traffic, unknown lane).
    int shown() const { return shown_; }

    static void describe(engine::Schema<TrafficLight>& s);

private:
    void show(int signal);

    int laneIndex_ = -2;  ///< -2 until looked up, -1 when the road file has no such lane
    int shown_ = -2;
    bool searched_ = false;
};

}  // namespace traffic
