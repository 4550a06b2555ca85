#pragma once

#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Keeps one copy of a template under itself and switches it back on `respawnTime` seconds
/// after it was found switched off.
class Respawner : public engine::Component {
public:
    float respawnTime = 5.0f;
    engine::TemplateRef templateObject;
    engine::Ref<engine::Node> createdObject;
    bool respawning = false;
    float respawnWaitStartTime = 0.0f;

    void onStart() override;
    void update() override;

    static void describe(engine::Schema<Respawner>& s);
};

}  // namespace Halden::Skirmish
