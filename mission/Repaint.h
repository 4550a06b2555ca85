#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

/// On enable, every model renderer below `body` painted `from` is painted `to`: a robot template
/// switched to the enemy team wears the enemy's colour on its painted parts, while its metal,
/// glass and lights keep theirs.
class Repaint : public engine::Component {
public:
    engine::Ref<engine::Node> body;
    glm::vec4 from{1.0f};
    glm::vec4 to{1.0f};

    void onEnable() override;
    static void describe(engine::Schema<Repaint>& s);
};
